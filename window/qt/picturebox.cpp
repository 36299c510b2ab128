#include "window/qt/picturebox.h"

#include "window/qt/colours.h"

#include <QPainter>

#include <utility>

PictureBox::PictureBox(QPixmap picture, QWidget *parent)
    : QFrame(parent), m_picture(std::move(picture))
{
    // The sunken two-pixel border of a classic picture box.
    setFrameStyle(QFrame::WinPanel | QFrame::Sunken);
}

void PictureBox::addLine(const QLine &line)
{
    m_lines.append(line);
    update();
}

void PictureBox::placeChild(QWidget *child, const QRect &clientRect)
{
    child->setParent(this);
    child->setGeometry(clientRect.translated(clientOrigin()));
}

QPoint PictureBox::clientOrigin() const
{
    return contentsRect().topLeft();
}

void PictureBox::paintEvent(QPaintEvent *event)
{
    QFrame::paintEvent(event);

    QPainter painter(this);
    painter.setClipRect(contentsRect());
    painter.translate(clientOrigin());
    // Pixel art: on a high-DPI screen it is scaled by whole pixels, never smoothed.
    painter.setRenderHint(QPainter::SmoothPixmapTransform, false);
    painter.drawPixmap(0, 0, m_picture);
    painter.setPen(QPen(makimakin::LeaderLineColour(), 1));
    painter.drawLines(m_lines);
}
