#include "window/qt/placement.h"

#include <QEvent>
#include <QScreen>
#include <QWidget>
#include <QWindow>

#include <algorithm>

namespace makimakin {

namespace {

QPoint CentredFramePosition(const QRect &available, QSize frameSize)
{
    QRect frame(QPoint(), frameSize);
    frame.moveCenter(available.center());
    return { std::max(frame.left(), available.left()), std::max(frame.top(), available.top()) };
}

// An X window manager adds the frame only once the window is mapped, and may then put the
// title bar above the position asked for; once the frame is known, a frame that sticks out
// above or left of the work area is moved inside it. Anything else the window manager chose
// is left alone.
class FrameKeeper final : public QObject
{
public:
    explicit FrameKeeper(QWidget *window) : QObject(window), m_window(window)
    {
        window->windowHandle()->installEventFilter(this);
    }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (event->type() == QEvent::Expose && m_window->windowHandle()->isExposed()) {
            const QRect frame = m_window->frameGeometry();
            const QRect available = m_window->screen()->availableGeometry();
            if (frame.top() < available.top() || frame.left() < available.left())
                m_window->move(std::max(frame.left(), available.left()),
                               std::max(frame.top(), available.top()));
            deleteLater();
        }
        return QObject::eventFilter(watched, event);
    }

private:
    QWidget *m_window;
};

} // namespace

void CentreOnScreen(QWidget *window)
{
    // The frame as far as the platform knows it before the window is mapped.
    const QSize frameSize = QRect(QPoint(), window->size())
                                    .marginsAdded(window->windowHandle()->frameMargins())
                                    .size();
    window->move(CentredFramePosition(window->screen()->availableGeometry(), frameSize));
    new FrameKeeper(window);
}

} // namespace makimakin
