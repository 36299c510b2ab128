/*
 * Shows a photo that can be zoomed and panned, and turns clicks and the Space key into taps in
 * photo pixels. One mapping ties everything together: a view point is the photo point times
 * m_scale plus m_offset, and toPhoto() and toView() are its two directions. Wheel, pinch and key
 * zooms all pass through zoomAbout(), and whatever changes the scale or the offset ends in
 * keepInView(). A tap leaves through the tapped signal; the view adds no ring itself but draws
 * those given to setRings(). The crosshair and the rings are stored in photo pixels, so zooming
 * and panning leave them on the same spot.
 */
#include "window/qt/photoview.h"

#include "window/photopicks.h"

#include <QApplication>
#include <QGestureEvent>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QNativeGestureEvent>
#include <QPainter>
#include <QPainterPath>
#include <QPinchGesture>
#include <QWheelEvent>

#include <algorithm>
#include <cmath>

namespace {

// The closest view: a photo pixel this many screen pixels wide.
constexpr double MostScale = 32.0;
// In view pixels, so a ring keeps its size at every zoom.
constexpr double RingRadius = 7.0;

} // namespace

PhotoView::PhotoView(QWidget *parent) : QWidget(parent)
{
    setFocusPolicy(Qt::StrongFocus);
    // Touch events must be accepted for a pinch on a touch screen to be recognised; the grabbed
    // gesture then arrives in event().
    setAttribute(Qt::WA_AcceptTouchEvents);
    grabGesture(Qt::PinchGesture);
    setCursor(Qt::CrossCursor);
}

PhotoView::~PhotoView() = default;

void PhotoView::setPhoto(const QImage &photo)
{
    m_photo = photo;
    // The old rings are positions in the previous photo and would mean nothing on this one.
    m_rings.clear();
    m_crosshair = QPointF(photo.width() / 2.0, photo.height() / 2.0);
    m_fitted = true;
    fit();
    update();
}

void PhotoView::setRings(const std::vector<QPointF> &rings)
{
    m_rings = rings;
    update();
}

double PhotoView::fittedScale() const
{
    if (m_photo.isNull() || width() <= 0 || height() <= 0)
        return 1.0;
    // The tighter side decides: 4000 by 3000 in a view of 800 by 500 gives the smaller of 0.2 and
    // 0.167, so the height fills the view. A small photo is enlarged in the same way.
    return std::min(width() / static_cast<double>(m_photo.width()),
                    height() / static_cast<double>(m_photo.height()));
}

void PhotoView::fit()
{
    m_scale = fittedScale();
    keepInView();
}

// A photo smaller than the view is centred; a larger one covers it, with no margin to pan into.
void PhotoView::keepInView()
{
    // In a view 800 wide, a photo 600 wide is placed at 100, and one 1000 wide may lie anywhere
    // from -200 to 0. The early return also keeps the lower bound of the clamp below its upper
    // one.
    const auto place = [](double offset, double photoExtent, double viewExtent) {
        if (photoExtent <= viewExtent)
            return (viewExtent - photoExtent) / 2.0;
        return std::clamp(offset, viewExtent - photoExtent, 0.0);
    };
    m_offset = QPointF(place(m_offset.x(), m_photo.width() * m_scale, width()),
                       place(m_offset.y(), m_photo.height() * m_scale, height()));
}

QPointF PhotoView::toPhoto(QPointF viewPoint) const
{
    return (viewPoint - m_offset) / m_scale;
}

QPointF PhotoView::toView(QPointF photoPoint) const
{
    return photoPoint * m_scale + m_offset;
}

void PhotoView::zoomAbout(QPointF viewPoint, double factor)
{
    if (m_photo.isNull())
        return;
    const QPointF fixed = toPhoto(viewPoint);
    // The fitted scale is the smallest allowed. It can itself exceed MostScale, as 10 by 10 pixels
    // in a view of 800 by 500 fit at 50, so the upper limit is raised to it; a clamp needs its
    // bounds in order.
    m_scale = std::clamp(m_scale * factor, fittedScale(), std::max(MostScale, fittedScale()));
    // Solves the mapping for the offset that leaves the same photo point under viewPoint. From
    // scale 1 and offset 0, zooming by 1.25 about 100 gives an offset of -25, and 100 * 1.25 - 25
    // is 100 again. keepInView() may still shift it at the photo's edges.
    m_offset = viewPoint - fixed * m_scale;
    m_fitted = false;
    keepInView();
    update();
}

void PhotoView::zoomByKey(double factor)
{
    const QPointF pointer = mapFromGlobal(QCursor::pos());
    // The whole view counts as under the pointer, including the margins beside the photo.
    zoomAbout(rect().contains(pointer.toPoint()) ? pointer : toView(m_crosshair), factor);
}

void PhotoView::tapAt(QPointF photoPoint)
{
    // A click in the margin is dropped here. The far edges are excluded: in a photo 800 wide,
    // 799.9 is a tap and 800 is not.
    if (m_photo.isNull() || photoPoint.x() < 0 || photoPoint.y() < 0
        || photoPoint.x() >= m_photo.width() || photoPoint.y() >= m_photo.height())
        return;
    // A click moves the crosshair too, so the arrow keys carry on from the last tap.
    m_crosshair = photoPoint;
    update();
    // Dividing by the scale keeps the reach of a tap constant on screen: at scale 0.5 it covers
    // twice as many photo pixels as at 1.
    emit tapped(photoPoint, makimakin::TapRadius / m_scale);
}

void PhotoView::paintEvent(QPaintEvent * /*event*/)
{
    QPainter painter(this);
    painter.fillRect(rect(), palette().color(QPalette::Dark));
    if (m_photo.isNull())
        return;
    // Only the part in view is drawn: a 12-megapixel photo zoomed in is mostly outside.
    const QRectF visible = QRectF(toPhoto(QPointF(0, 0)), toPhoto(QPointF(width(), height())))
                                   .intersected(QRectF(m_photo.rect()));
    // Widened to whole photo pixels: a visible span from 10.4 to 20.2 becomes 10 to 21. The target
    // is computed from this same rectangle, so the photo does not shift or stretch, and the excess
    // falls outside the widget.
    const QRectF source(std::floor(visible.left()), std::floor(visible.top()),
                        std::ceil(visible.right()) - std::floor(visible.left()),
                        std::ceil(visible.bottom()) - std::floor(visible.top()));
    // Smoothed as it is fitted; zoomed well in, its pixels stay sharp to pick from.
    painter.setRenderHint(QPainter::SmoothPixmapTransform, m_scale < 3.0);
    painter.drawImage(QRectF(toView(source.topLeft()), source.size() * m_scale), m_photo, source);

    painter.setRenderHint(QPainter::Antialiasing);
    // Each pick's ring and number: white on black, seen on any photo.
    for (std::size_t i = 0; i < m_rings.size(); ++i) {
        const QPointF centre = toView(m_rings[i]);
        // The wider black stroke goes first and shows one pixel on either side of the white one.
        for (const auto &[colour, width] : { std::pair{ Qt::black, 4.0 }, { Qt::white, 2.0 } }) {
            painter.setPen(QPen(colour, width));
            painter.setBrush(Qt::NoBrush);
            painter.drawEllipse(centre, RingRadius, RingRadius);
        }
        QPainterPath number;
        number.addText(centre + QPointF(RingRadius + 3, -RingRadius), font(), QString::number(i + 1));
        painter.strokePath(number, QPen(Qt::black, 3));
        painter.fillPath(number, Qt::white);
    }
    if (hasFocus()) {
        // The arms run from 4 to 12 pixels off the centre, leaving the spot itself uncovered.
        const QPointF c = toView(m_crosshair);
        for (const auto &[colour, width] : { std::pair{ Qt::black, 3.0 }, { Qt::white, 1.0 } }) {
            painter.setPen(QPen(colour, width));
            painter.drawLine(c - QPointF(12, 0), c - QPointF(4, 0));
            painter.drawLine(c + QPointF(4, 0), c + QPointF(12, 0));
            painter.drawLine(c - QPointF(0, 12), c - QPointF(0, 4));
            painter.drawLine(c + QPointF(0, 4), c + QPointF(0, 12));
        }
    }
}

void PhotoView::resizeEvent(QResizeEvent * /*event*/)
{
    // Once the user has zoomed or panned, the scale is kept and just the offset is corrected.
    if (m_fitted)
        fit();
    else
        keepInView();
}

void PhotoView::mousePressEvent(QMouseEvent *event)
{
    if (event->button() != Qt::LeftButton)
        return;
    // A press alone does nothing yet: the release taps, unless the pointer has moved far enough to
    // pan.
    m_pressed = event->position();
    m_pressing = true;
    m_panning = false;
}

void PhotoView::mouseMoveEvent(QMouseEvent *event)
{
    if (!m_pressing)
        return;
    // Until panning starts, m_pressed stays put, so slow movement adds up to the drag distance.
    // After that it follows the pointer, and each move adds its own small step to the offset.
    const QPointF moved = event->position() - m_pressed;
    if (!m_panning && moved.manhattanLength() < QApplication::startDragDistance())
        return;
    m_panning = true;
    m_offset += moved;
    m_pressed = event->position();
    m_fitted = false;
    keepInView();
    update();
}

void PhotoView::mouseReleaseEvent(QMouseEvent *event)
{
    if (event->button() != Qt::LeftButton || !m_pressing)
        return;
    m_pressing = false;
    if (!m_panning)
        tapAt(toPhoto(event->position()));
}

void PhotoView::wheelEvent(QWheelEvent *event)
{
    // One notch (120) is one step; a touchpad's finer steps zoom by as much in proportion.
    const double notches = event->angleDelta().y() / 120.0;
    // Half a notch zooms by the square root of 1.25, about 1.12, and a notch back by 0.8, which
    // undoes a notch forward. A purely sideways scroll gives 0 and is swallowed.
    if (notches != 0)
        zoomAbout(event->position(), std::pow(ZoomStep, notches));
    event->accept();
}

void PhotoView::keyPressEvent(QKeyEvent *event)
{
    // A step is one screen pixel, ten with Shift: at scale 0.25 an arrow key moves the crosshair 4
    // photo pixels.
    const double step = (event->modifiers().testFlag(Qt::ShiftModifier) ? 10.0 : 1.0) / m_scale;
    QPointF move;
    switch (event->key()) {
    case Qt::Key_Left: move = { -step, 0 }; break;
    case Qt::Key_Right: move = { step, 0 }; break;
    case Qt::Key_Up: move = { 0, -step }; break;
    case Qt::Key_Down: move = { 0, step }; break;
    case Qt::Key_Space:
        tapAt(m_crosshair);
        return;
    default:
        // The base class leaves the key unaccepted, so it travels up to the dialog, which handles
        // paste, Backspace and the zoom keys.
        QWidget::keyPressEvent(event);
        return;
    }
    // Without a photo the upper bounds below would be negative, which a clamp from 0 does not
    // allow.
    if (m_photo.isNull())
        return;
    // Stopping 0.001 short of the far edge keeps the crosshair where tapAt() still accepts it.
    m_crosshair = QPointF(std::clamp(m_crosshair.x() + move.x(), 0.0, m_photo.width() - 0.001),
                          std::clamp(m_crosshair.y() + move.y(), 0.0, m_photo.height() - 0.001));
    // The crosshair stays in view: the photo follows it when it reaches an edge.
    const QPointF seen = toView(m_crosshair);
    // The correction is zero while the crosshair is in view; at 805 in a view 800 wide, the photo
    // moves by -5.
    m_offset += QPointF(std::clamp(seen.x(), 0.0, static_cast<double>(width())) - seen.x(),
                        std::clamp(seen.y(), 0.0, static_cast<double>(height())) - seen.y());
    keepInView();
    update();
}

bool PhotoView::event(QEvent *event)
{
    switch (event->type()) {
    case QEvent::Gesture: {
        auto *gestures = static_cast<QGestureEvent *>(event);
        if (auto *pinch = static_cast<QPinchGesture *>(gestures->gesture(Qt::PinchGesture))) {
            // The factor is the change since the previous pinch event, not since the start, so it
            // can multiply the current scale.
            if (pinch->changeFlags().testFlag(QPinchGesture::ScaleFactorChanged))
                zoomAbout(mapFromGlobal(pinch->centerPoint()), pinch->scaleFactor());
            gestures->accept(pinch);
        }
        return true;
    }
    case QEvent::NativeGesture: {
        auto *gesture = static_cast<QNativeGestureEvent *>(event);
        if (gesture->gestureType() == Qt::ZoomNativeGesture) {
            // The value is a relative change: 0.1 zooms by 1.1, and -0.1 by 0.9.
            zoomAbout(gesture->position(), 1.0 + gesture->value());
            return true;
        }
        break;
    }
    case QEvent::FocusIn:
    case QEvent::FocusOut:
        update(); // the crosshair shows while the photo has the focus
        break;
    default:
        break;
    }
    return QWidget::event(event);
}
