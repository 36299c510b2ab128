#pragma once

#include "window/layout.h"

#include <QColor>

class QWidget;

namespace makimakin {

// The form's fixed colours, kept whatever palette the desktop applies, before or after
// start; everything else follows the desktop's palette.

// The result field: dark text on its light yellow.
void SetResultFieldColours(QWidget *field);

// The leader lines on the drawing.
QColor LeaderLineColour();

// A colour of the shared description.
QColor ToColor(const layout::Rgb &rgb);

} // namespace makimakin
