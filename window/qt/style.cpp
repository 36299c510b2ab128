#include "window/qt/style.h"

#include <QApplication>
#include <QIconEngine>
#include <QPainter>
#include <QPointer>
#include <QProxyStyle>
#include <QStyleOptionMenuItem>

namespace makimakin {

namespace {

// The style's icon, asked for the first time it is needed.
class DeferredIconEngine final : public QIconEngine
{
public:
    DeferredIconEngine(const QStyle *style, QStyle::StandardPixmap which)
        : m_style(style), m_which(which)
    { }

    void paint(QPainter *painter, const QRect &rect, QIcon::Mode mode, QIcon::State state) override
    {
        Icon().paint(painter, rect, Qt::AlignCenter, mode, state);
    }
    QPixmap pixmap(const QSize &size, QIcon::Mode mode, QIcon::State state) override
    {
        return Icon().pixmap(size, mode, state);
    }
    QSize actualSize(const QSize &size, QIcon::Mode mode, QIcon::State state) override
    {
        return Icon().actualSize(size, mode, state);
    }
    QList<QSize> availableSizes(QIcon::Mode mode, QIcon::State state) override
    {
        return Icon().availableSizes(mode, state);
    }
    // Asked whenever a button is laid out; answered without loading anything.
    bool isNull() override { return false; }
    QString key() const override { return QStringLiteral("makimakin.deferred"); }
    QIconEngine *clone() const override { return new DeferredIconEngine(*this); }

private:
    const QIcon &Icon()
    {
        if (!m_loaded) {
            m_loaded = true;
            const QStyle *style = m_style != nullptr ? m_style.data() : QApplication::style();
            m_icon = style->standardIcon(m_which);
        }
        return m_icon;
    }

    QPointer<const QStyle> m_style;
    QStyle::StandardPixmap m_which;
    QIcon m_icon;
    bool m_loaded = false;
};

class FormStyle final : public QProxyStyle
{
public:
    explicit FormStyle(const QString &key) : QProxyStyle(key) { }

    QIcon standardIcon(StandardPixmap which, const QStyleOption *option,
                       const QWidget *widget) const override
    {
        if (which == SP_ToolBarHorizontalExtensionButton
            || which == SP_ToolBarVerticalExtensionButton)
            return QIcon(new DeferredIconEngine(baseStyle(), which));
        return QProxyStyle::standardIcon(which, option, widget);
    }

    // A menu bar holds the focus while the keyboard is in it; its current item is the one
    // the keys are on, drawn as the style draws an item whose menu is open.
    void drawControl(ControlElement element, const QStyleOption *option, QPainter *painter,
                     const QWidget *widget) const override
    {
        const auto *item = qstyleoption_cast<const QStyleOptionMenuItem *>(option);
        if (element == CE_MenuBarItem && item != nullptr && item->state.testFlag(State_Selected)
            && widget != nullptr && widget->hasFocus()) {
            QStyleOptionMenuItem keyboardItem(*item);
            keyboardItem.state |= State_Sunken;
            QProxyStyle::drawControl(element, &keyboardItem, painter, widget);
            return;
        }
        QProxyStyle::drawControl(element, option, painter, widget);
    }
};

} // namespace

void InstallFormStyle()
{
    QStyle *style = QApplication::style();
    if (style == nullptr || dynamic_cast<FormStyle *>(style) != nullptr)
        return;
    // A new instance of the same style: the application deletes its old one when it takes the
    // new. A style that was not made by name is left as it is.
    const QString name = style->name();
    if (name.isEmpty())
        return;
    QApplication::setStyle(new FormStyle(name));
}

} // namespace makimakin
