#include "window/qt/clientarea.h"

#include <QEvent>
#include <QGuiApplication>
#include <QMenuBar>
#include <QResizeEvent>
#include <QTimer>
#include <QWindow>

#include <algorithm>

namespace makimakin {

namespace {

bool OnWayland()
{
    return QGuiApplication::platformName().startsWith(QLatin1String("wayland"));
}

class ClientAreaKeeper final : public QObject
{
public:
    ClientAreaKeeper(QWidget *window, QMenuBar *menuBar, QSize clientSize)
        : QObject(window), m_window(window), m_clientSize(clientSize)
    {
        m_menuHeight = menuBar->sizeHint().height();
        SetSize({ clientSize.width(), m_menuHeight + clientSize.height() });
        menuBar->installEventFilter(this);
        if (OnWayland())
            window->installEventFilter(this);
    }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (watched == m_window) {
            RefuseMaximising(event);
        } else if (event->type() == QEvent::Resize) {
            const int menuHeight = static_cast<QResizeEvent *>(event)->size().height();
            if (menuHeight != m_menuHeight) {
                // The window grows or shrinks by as much as the menu bar did, so that a
                // width or height the user gave it on X11 is kept.
                const int change = menuHeight - m_menuHeight;
                m_menuHeight = menuHeight;
                SetSize({ m_window->width(),
                          std::max(m_window->height() + change,
                                   m_menuHeight + m_clientSize.height()) });
            }
        }
        return QObject::eventFilter(watched, event);
    }

private:
    // Qt's own title bar on Wayland has a maximise button even on a window of fixed size, and
    // a compositor may maximise such a window all the same (Weston does), and then end the
    // program when it keeps its size. So the size is set free as soon as the button asks,
    // the window is asked back to its normal state once the compositor has answered, and the
    // size is fixed again when the window has it back.
    void RefuseMaximising(QEvent *event)
    {
        switch (event->type()) {
        case QEvent::Show:
            if (QWindow *handle = m_window->windowHandle(); handle != m_watched) {
                m_watched = handle;
                connect(handle, &QWindow::windowStateChanged, this, [this](Qt::WindowState state) {
                    if (state == Qt::WindowMaximized && !m_sizeFree) {
                        m_sizeFree = true;
                        m_window->setMaximumSize(QWIDGETSIZE_MAX, QWIDGETSIZE_MAX);
                    }
                });
            }
            break;
        case QEvent::Paint:
            // Asked back only once the maximised frame is on its way, after this paint:
            // asked earlier, the compositor does not yet count the window as maximised and
            // ignores the request.
            if (m_sizeFree && m_window->isMaximized())
                QTimer::singleShot(0, this, [this] {
                    if (m_window->isMaximized())
                        m_window->setWindowState(m_window->windowState() & ~Qt::WindowMaximized);
                });
            break;
        case QEvent::Resize:
            if (m_sizeFree && !m_window->isMaximized()
                && m_window->size() == m_window->minimumSize()) {
                m_sizeFree = false;
                m_window->setMaximumSize(m_window->minimumSize());
            }
            break;
        default:
            break;
        }
    }

    void SetSize(QSize size)
    {
        if (OnWayland())
            m_window->setFixedSize(size);
        else
            m_window->resize(size);
    }

    QWidget *m_window;
    QSize m_clientSize;
    int m_menuHeight = 0;
    QWindow *m_watched = nullptr;
    bool m_sizeFree = false;
};

} // namespace

void KeepClientArea(QWidget *window, QMenuBar *menuBar, QSize clientSize)
{
    new ClientAreaKeeper(window, menuBar, clientSize);
}

} // namespace makimakin
