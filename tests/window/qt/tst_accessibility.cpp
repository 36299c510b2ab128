#include "window/qt/accessibility.h"
#include "window/qt/form1.h"

#include <QAbstractItemView>
#include <QAccessible>
#include <QComboBox>
#include <QTest>

#include <memory>

// What the form puts on the accessibility bus beyond names: the picture as a group, the
// lists' colour as their text, and an announcement of each colour and each result.
class TestAccessibility : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();

    void pictureIsAGroup();
    void listsOfferTheirColourAsText();
    void announcements_data();
    void announcements();

private:
    QComboBox *combo(const char *name) const
    {
        auto *list = m_form->findChild<QComboBox *>(QString::fromLatin1(name));
        if (!list)
            qFatal("no list %s", name);
        return list;
    }

    bool eventFilter(QObject *watched, QEvent *event) override;
    QStringList m_announced; // the announcer's name each time it is shown

    std::unique_ptr<Form1> m_form;
};

// Qt tells screen readers of each showing of a widget; a notification is spoken then.
bool TestAccessibility::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() == QEvent::Show) {
        QAccessibleInterface *announcer = QAccessible::queryAccessibleInterface(watched);
        m_announced.append(announcer->text(QAccessible::Name));
    }
    return false;
}

void TestAccessibility::init()
{
    m_announced.clear();
    m_form = std::make_unique<Form1>();
    m_form->show();
    QVERIFY(QTest::qWaitForWindowExposed(m_form.get()));
    auto *announcer = m_form->findChild<Announcer *>();
    QVERIFY(announcer != nullptr);
    QVERIFY(announcer->isVisible());
    QCOMPARE(announcer->size(), QSize(0, 0)); // nothing to see
    QAccessibleInterface *accessible = QAccessible::queryAccessibleInterface(announcer);
    QCOMPARE(accessible->role(), QAccessible::Notification);
    // Inside a status bar it is spoken as its text alone, without "notification" first.
    QCOMPARE(accessible->parent()->role(), QAccessible::StatusBar);
    announcer->installEventFilter(this);
}

void TestAccessibility::cleanup()
{
    m_form.reset();
}

void TestAccessibility::pictureIsAGroup()
{
    QAccessibleInterface *picture
            = QAccessible::queryAccessibleInterface(m_form->findChild<QWidget *>("Picture1"));
    QCOMPARE(picture->role(), QAccessible::Grouping);
    QCOMPARE(picture->text(QAccessible::Name), QStringLiteral("コイルの図"));

    // The group is in the window, which screen readers announce by its title.
    QAccessibleInterface *window = QAccessible::queryAccessibleInterface(m_form.get());
    QCOMPARE(window->role(), QAccessible::Window);
    QCOMPARE(window->text(QAccessible::Name), QStringLiteral("まきまきん"));
}

void TestAccessibility::listsOfferTheirColourAsText()
{
    QAccessibleInterface *list = QAccessible::queryAccessibleInterface(combo("Combo3"));
    QCOMPARE(list->role(), QAccessible::ComboBox);
    QAccessibleTextInterface *text = list->textInterface();
    QVERIFY(text != nullptr);
    QCOMPARE(text->text(0, text->characterCount()), QStringLiteral("未選択"));
    QCOMPARE(list->text(QAccessible::Name), QStringLiteral("3番目の印の色（乗数）"));

    combo("Combo3")->setCurrentIndex(10);
    QCOMPARE(text->text(0, text->characterCount()), QStringLiteral("金"));
    QCOMPARE(list->text(QAccessible::Name), QStringLiteral("金"));
    // The pop-up stays the list's one child, as Qt has it.
    QCOMPARE(list->childCount(), 1);
    QCOMPARE(list->child(0)->object(), static_cast<QObject *>(combo("Combo3")->view()));
}

void TestAccessibility::announcements_data()
{
    QTest::addColumn<QList<int>>("first");
    QTest::addColumn<QList<int>>("second");
    QTest::addColumn<QStringList>("announced");

    QTest::newRow("the same result twice")
            << QList<int>{ 4, 7, 10 } << QList<int>{ 4, 7, 10 }
            << QStringList{ "黄", "紫", "金", "4.7μＨです。", "4.7μＨです。" };
    QTest::newRow("one colour changed")
            << QList<int>{ 4, 7, 10 } << QList<int>{ 4, 7, 9 }
            << QStringList{ "黄", "紫", "金", "4.7μＨです。", "白", "47,000Ｈです。" };
}

void TestAccessibility::announcements()
{
    QFETCH(QList<int>, first);
    QFETCH(QList<int>, second);
    QFETCH(QStringList, announced);

    for (const QList<int> &choice : { first, second }) {
        int number = 0;
        for (const char *name : { "Combo1", "Combo2", "Combo3" })
            combo(name)->setCurrentIndex(choice.at(number++));
        m_form->Command1_Click();
    }
    QCOMPARE(m_announced, announced);
}

QTEST_MAIN(TestAccessibility)
#include "tst_accessibility.moc"
