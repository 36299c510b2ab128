#include "window/qt/colours.h"

#include "window/layout.h"

#include <QPalette>
#include <QWidget>

namespace makimakin {

void SetResultFieldColours(QWidget *field)
{
    // Roles set on the widget itself outlive a later change of the application's palette.
    // Every colour group: the window is inactive while a message box is open.
    QPalette palette = field->palette();
    palette.setColor(QPalette::Window, ToColor(layout::ResultBackground));
    palette.setColor(QPalette::WindowText, ToColor(layout::ResultText));
    field->setPalette(palette);
    field->setBackgroundRole(QPalette::Window); // not the form's button face it would inherit
    field->setForegroundRole(QPalette::WindowText);
    field->setAutoFillBackground(true);
}

QColor ToColor(const layout::Rgb &rgb)
{
    return { rgb.red, rgb.green, rgb.blue };
}

QColor LeaderLineColour()
{
    return ToColor(layout::LeaderLineColour);
}

} // namespace makimakin
