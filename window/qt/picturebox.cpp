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

// The shapes of the drawing, in the drawing's pixels, anti-aliased: all of them, or those
// that show the lists' choices.
void PaintShapes(QPainter &painter, const drawing::MarkChoices &choices, bool choicesOnly)
{
    painter.setRenderHint(QPainter::Antialiasing, true);
    for (const drawing::Shape &shape : drawing::Shapes) {
        if (choicesOnly && !drawing::ShowsChoice(shape))
            continue;
        const QColor colour = ToColor(drawing::ColourOf(shape, choices));
        if (shape.cornerRadius > 0) {
            QPainterPath path;
            path.addRoundedRect(ToRectF(shape.rect), shape.cornerRadius, shape.cornerRadius);
            painter.fillPath(path, colour);
        } else {
            painter.fillRect(ToRectF(shape.rect), colour);
        }
    }
    painter.setRenderHint(QPainter::Antialiasing, false);
}

} // namespace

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

void PictureBox::setMarkChoice(std::size_t mark, std::optional<layout::Rgb> chosen)
{
    if (m_choices.at(mark) == chosen)
        return;
    m_choices.at(mark) = chosen;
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
    const bool oneToOne = qFuzzyCompare(target->devicePixelRatioF(), 1.0);
    if (oneToOne)
        painter.drawPixmap(0, 0, m_picture);
    PaintShapes(painter, m_choices, oneToOne);
    painter.setPen(QPen(LeaderLineColour(), 1));
    painter.drawLines(m_lines);
}
