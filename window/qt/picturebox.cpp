#include "window/qt/picturebox.h"

#include "window/drawing.h"
#include "window/qt/colours.h"

#include <QPaintEngine>
#include <QPainter>
#include <QPainterPath>

#include <utility>

using namespace makimakin;

namespace {

QRectF ToRectF(const drawing::PixelRect &rect)
{
    return { qreal(rect.left), qreal(rect.top), qreal(rect.width), qreal(rect.height) };
}

// The drawing from its shapes, in the drawing's pixels, anti-aliased.
void PaintShapes(QPainter &painter, const std::array<QColor, PictureBox::MarkCount> &marks)
{
    painter.setRenderHint(QPainter::Antialiasing, true);
    painter.fillRect(QRectF(0, 0, drawing::Width, drawing::Height), ToColor(drawing::Background));

    const QRectF body = ToRectF(drawing::Body);
    const qreal inset = drawing::BodyOutlineWidth;
    QPainterPath outline;
    outline.addRoundedRect(body, drawing::BodyCornerRadius, drawing::BodyCornerRadius);
    painter.fillPath(outline, ToColor(drawing::Outline));
    QPainterPath inside;
    inside.addRoundedRect(body.adjusted(inset, inset, -inset, -inset),
                          drawing::BodyCornerRadius - inset, drawing::BodyCornerRadius - inset);
    painter.fillPath(inside, ToColor(drawing::BodyFill));

    for (std::size_t mark = 0; mark < marks.size(); ++mark) {
        painter.fillRect(ToRectF(drawing::Marks.at(mark)), ToColor(drawing::Outline));
        painter.fillRect(ToRectF(drawing::MarkFace(mark)), marks.at(mark));
    }
    for (const drawing::PixelRect &lead : drawing::Leads)
        painter.fillRect(ToRectF(lead), ToColor(drawing::Outline));
    painter.setRenderHint(QPainter::Antialiasing, false);
}

} // namespace

PictureBox::PictureBox(QPixmap picture, QWidget *parent)
    : QFrame(parent), m_picture(std::move(picture))
{
    // The sunken two-pixel border of a classic picture box.
    setFrameStyle(QFrame::WinPanel | QFrame::Sunken);
    m_markColours.fill(ToColor(drawing::BlankMark));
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

void PictureBox::setMarkColour(std::size_t mark, const QColor &colour)
{
    if (m_markColours.at(mark) == colour)
        return;
    m_markColours.at(mark) = colour;
    update(ToRectF(drawing::Marks.at(mark)).toRect().translated(clientOrigin()));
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
    // The ratio of what is painted on, which a grab or a print may set apart from the screen's.
    const QPaintEngine *engine = painter.paintEngine();
    const QPaintDevice *target = engine != nullptr ? engine->paintDevice() : this;
    if (qFuzzyCompare(target->devicePixelRatioF(), 1.0)) {
        painter.drawPixmap(0, 0, m_picture);
        for (std::size_t mark = 0; mark < m_markColours.size(); ++mark)
            painter.fillRect(ToRectF(drawing::MarkFace(mark)), m_markColours.at(mark));
    } else {
        PaintShapes(painter, m_markColours);
    }
    painter.setPen(QPen(LeaderLineColour(), 1));
    painter.drawLines(m_lines);
}
