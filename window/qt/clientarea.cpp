#include "window/qt/clientarea.h"

#include <QEvent>
#include <QGuiApplication>
#include <QMainWindow>
#include <QMenuBar>
#include <QResizeEvent>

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
    ClientAreaKeeper(QMainWindow *window, QSize clientSize)
        : QObject(window), m_window(window), m_clientSize(clientSize)
    {
        QMenuBar *menuBar = window->menuBar();
        m_menuHeight = menuBar->sizeHint().height();
        SetSize({ clientSize.width(), m_menuHeight + clientSize.height() });
        menuBar->installEventFilter(this);
    }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (event->type() == QEvent::Resize) {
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
    void SetSize(QSize size)
    {
        if (OnWayland())
            m_window->setFixedSize(size);
        else
            m_window->resize(size);
    }

    QMainWindow *m_window;
    QSize m_clientSize;
    int m_menuHeight = 0;
};

} // namespace

void KeepClientArea(QMainWindow *window, QSize clientSize)
{
    new ClientAreaKeeper(window, clientSize);
}

} // namespace makimakin
