#include "window/qt/accessibility.h"

#include "window/qt/unicode.h"
#include "window/texts.h"

#include <QAbstractItemView>
#include <QAccessibleWidget>
#include <QComboBox>

using namespace makimakin;

namespace {

// The bar that holds the announcer. A notification inside a status bar is spoken as its
// text alone; elsewhere Orca puts the word "notification" before every colour.
class AnnouncementBar final : public QWidget
{
public:
    explicit AnnouncementBar(QWidget *parent) : QWidget(parent)
    {
        setFocusPolicy(Qt::NoFocus);
        setAttribute(Qt::WA_TransparentForMouseEvents);
        setGeometry(0, 0, 0, 0); // takes no room and draws nothing
    }
};

class AnnouncementBarAccessible final : public QAccessibleWidget
{
public:
    explicit AnnouncementBarAccessible(QWidget *widget)
        : QAccessibleWidget(widget, QAccessible::StatusBar)
    { }
};

class AnnouncerAccessible final : public QAccessibleWidget
{
public:
    explicit AnnouncerAccessible(Announcer *announcer)
        : QAccessibleWidget(announcer, QAccessible::Notification)
    { }

    QString text(QAccessible::Text t) const override
    {
        if (t == QAccessible::Name)
            return static_cast<const Announcer *>(widget())->text();
        return QAccessibleWidget::text(t);
    }
};

// A selection-only colour list as Qt presents it (its pop-up as its one child, its colour
// as its name), and besides that its colour, or that none is chosen, as its text: the
// text is what Orca reads as the value of a closed list when the list takes the focus.
class ColourListAccessible final : public QAccessibleWidget, public QAccessibleTextInterface
{
public:
    explicit ColourListAccessible(QComboBox *list) : QAccessibleWidget(list, QAccessible::ComboBox)
    { }

    QComboBox *list() const { return static_cast<QComboBox *>(widget()); }

    void *interface_cast(QAccessible::InterfaceType type) override
    {
        if (type == QAccessible::TextInterface)
            return static_cast<QAccessibleTextInterface *>(this);
        return QAccessibleWidget::interface_cast(type);
    }

    int childCount() const override { return 1; }
    QAccessibleInterface *child(int index) const override
    {
        return index == 0 ? QAccessible::queryAccessibleInterface(list()->view()) : nullptr;
    }
    int indexOfChild(const QAccessibleInterface *child) const override
    {
        return child != nullptr && child->object() == list()->view() ? 0 : -1;
    }
    QAccessibleInterface *childAt(int /*x*/, int /*y*/) const override { return nullptr; }
    QAccessibleInterface *focusChild() const override
    {
        return list()->view()->hasFocus() ? child(0) : nullptr;
    }

    QAccessible::State state() const override
    {
        QAccessible::State s = QAccessibleWidget::state();
        s.expandable = true;
        s.expanded = list()->view()->isVisible();
        return s;
    }

    QString text(QAccessible::Text t) const override
    {
        // The name is the colour, and without one the label's text, as Qt has it on Linux.
        if ((t == QAccessible::Name || t == QAccessible::Value) && !list()->currentText().isEmpty())
            return list()->currentText();
        return QAccessibleWidget::text(t);
    }

    QStringList actionNames() const override { return { showMenuAction(), pressAction() }; }
    void doAction(const QString &action) override
    {
        if (action != showMenuAction() && action != pressAction())
            return;
        if (list()->view()->isVisible())
            list()->hidePopup();
        else
            list()->showPopup();
    }
    QStringList keyBindingsForAction(const QString & /*action*/) const override { return {}; }

    // The text: the colour, or that none is chosen.
    QString shownText() const
    {
        const QString colour = list()->currentText();
        return colour.isEmpty() ? FromUtf8(texts::NoColourChosen) : colour;
    }
    int characterCount() const override { return static_cast<int>(shownText().size()); }
    QString text(int startOffset, int endOffset) const override
    {
        const QString all = shownText();
        startOffset = qBound(0, startOffset, static_cast<int>(all.size()));
        endOffset = endOffset < 0 ? static_cast<int>(all.size())
                                  : qBound(startOffset, endOffset, static_cast<int>(all.size()));
        return all.mid(startOffset, endOffset - startOffset);
    }
    void selection(int /*selectionIndex*/, int *startOffset, int *endOffset) const override
    {
        *startOffset = 0;
        *endOffset = 0;
    }
    int selectionCount() const override { return 0; }
    void addSelection(int /*startOffset*/, int /*endOffset*/) override { }
    void removeSelection(int /*selectionIndex*/) override { }
    void setSelection(int /*selectionIndex*/, int /*startOffset*/, int /*endOffset*/) override { }
    int cursorPosition() const override { return 0; }
    void setCursorPosition(int /*position*/) override { }
    QRect characterRect(int /*offset*/) const override { return {}; }
    int offsetAtPoint(const QPoint & /*point*/) const override { return -1; }
    void scrollToSubstring(int /*startIndex*/, int /*endIndex*/) override { }
    QString attributes(int /*offset*/, int *startOffset, int *endOffset) const override
    {
        *startOffset = 0;
        *endOffset = characterCount();
        return {};
    }
};

QAccessibleInterface *FormAccessibleFactory(const QString &className, QObject *object)
{
    if (className == QLatin1String("Form1"))
        // A window, as a main window is to screen readers, though the form is a plain widget.
        return new QAccessibleWidget(static_cast<QWidget *>(object), QAccessible::Window);
    if (className == QLatin1String("PictureBox"))
        // A picture with controls on it: a group inside the window, not a window of its own.
        return new QAccessibleWidget(static_cast<QWidget *>(object), QAccessible::Grouping);
    if (className == QLatin1String("PhotoView"))
        // The photo one taps: a drawing area that takes the focus, which screen readers then
        // name (a plain widget's focus they pass over in silence).
        return new QAccessibleWidget(static_cast<QWidget *>(object), QAccessible::Canvas);
    if (className == QLatin1String("ColourList"))
        return new ColourListAccessible(static_cast<QComboBox *>(object));
    if (className == QLatin1String("Announcer"))
        return new AnnouncerAccessible(static_cast<Announcer *>(object));
    if (className == QLatin1String("QWidget") && dynamic_cast<AnnouncementBar *>(object) != nullptr)
        return new AnnouncementBarAccessible(static_cast<QWidget *>(object));
    return nullptr;
}

} // namespace

ColourList::~ColourList() = default;

void InstallAccessibleInterfaces()
{
    static bool installed = false;
    if (!installed) {
        QAccessible::installFactory(FormAccessibleFactory);
        installed = true;
    }
}

Announcer::Announcer(QWidget *parent) : QWidget(new AnnouncementBar(parent))
{
    setObjectName(QStringLiteral("Announcer"));
    setFocusPolicy(Qt::NoFocus);
    setAttribute(Qt::WA_TransparentForMouseEvents);
    setGeometry(0, 0, 0, 0);
}

void Announcer::announce(const QString &text)
{
    m_text = text;
    // Readers speak a notification as it is shown; showing it again repeats it.
    hide();
    show();
}

void Announcer::announceChoices(QComboBox *list)
{
    connect(list, &QComboBox::currentIndexChanged, this,
            [this, list](int /*index*/) { announce(list->currentText()); });
}
