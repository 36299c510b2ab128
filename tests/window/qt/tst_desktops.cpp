/*
 * Checks how the form stands up to a desktop that changes around it, and the helpers that pick a
 * font size and judge a platform. The palette and menu-font tests show a real form, change the
 * setting afterwards and poll until the change has arrived, because Qt delivers it through events.
 * The other tests call the helpers directly, without a form. Each form lives inside its own test
 * function, so the one thing shared is the application's palette, which is put back.
 */
#include "window/qt/fonts.h"
#include "window/qt/form1.h"
#include "window/qt/platform.h"

#include <QApplication>
#include <QFontInfo>
#include <QLabel>
#include <QMainWindow>
#include <QMenuBar>
#include <QTest>

// What the desktop may change under the form, before or after start: the palette and the
// font, and which Japanese face there is.
class TestDesktops : public QObject
{
    Q_OBJECT

private slots:
    void fixedColoursUnderDarkPalette();
    void clientAreaKeptWhenMenuBarGrows();
    void formFontFitsTheBox_data();
    void formFontFitsTheBox();
    void platformChoice_data();
    void platformChoice();
    void platformArgument();
};

void TestDesktops::fixedColoursUnderDarkPalette()
{
    Form1 form;
    form.show();
    QVERIFY(QTest::qWaitForWindowExposed(&form));
    // Kept to be put back at the end: the palette belongs to the application, and forms built by
    // later tests would otherwise start dark.
    const QPalette original = QApplication::palette();
    QPalette dark;
    for (const auto role : { QPalette::Window, QPalette::Button, QPalette::Base })
        dark.setColor(role, QColor(40, 40, 40));
    for (const auto role : { QPalette::WindowText, QPalette::ButtonText, QPalette::Text })
        dark.setColor(role, QColor(240, 240, 240));
    QApplication::setPalette(dark); // after start, as a desktop switching to dark mode does

    // The rest of the form follows the desktop, once the change has reached it.
    auto *client = form.findChild<QWidget *>(QStringLiteral("Form1Client"));
    // This wait also orders the test: once the client area is dark, the fixed colours below are
    // read after the change and not before it.
    QTRY_COMPARE(client->palette().color(client->backgroundRole()), QColor(40, 40, 40));

    auto *result = form.findChild<QLabel *>(QStringLiteral("Label1"));
    QVERIFY(result);
    // Both groups, since the result's colours must not depend on whether the window is active.
    for (const auto group : { QPalette::Active, QPalette::Inactive }) {
        QCOMPARE(result->palette().color(group, result->foregroundRole()), QColor(0, 0, 0));
        QCOMPARE(result->palette().color(group, result->backgroundRole()), QColor(255, 255, 192));
    }
    // The middle of the first leader line, (36, 44) in the drawing, inside the 2-pixel border.
    auto *picture = form.findChild<QWidget *>(QStringLiteral("Picture1"));
    const QImage drawn = picture->grab().toImage();
    QCOMPARE(drawn.pixelColor(2 + 36, 2 + 44), QColor(0, 0, 0));
    QApplication::setPalette(original);
}

void TestDesktops::clientAreaKeptWhenMenuBarGrows()
{
    Form1 form;
    form.show();
    QVERIFY(QTest::qWaitForWindowExposed(&form));
    QWidget *client = form.centralWidget();
    QCOMPARE(client->size(), QSize(183, 221));
    const int menuHeight = form.menuBar()->height();

    QFont bigger = form.menuBar()->font();
    bigger.setPointSizeF(bigger.pointSizeF() * 2);
    form.menuBar()->setFont(bigger); // as a font set by the desktop after start
    // The wait for the taller bar comes first. The client area has its right size before the
    // change too, so its comparison alone could pass at once.
    QTRY_VERIFY(form.menuBar()->height() > menuHeight);
    QTRY_COMPARE(client->size(), QSize(183, 221));
    QCOMPARE(form.height(), form.menuBar()->height() + 221);
}

void TestDesktops::formFontFitsTheBox_data()
{
    // The instruction in IPAPGothic, two lines: 12 pixels a line at 11 pixels (8.25 point),
    // 11 at 10, 10 at 9.
    QTest::addColumn<int>("height");
    QTest::addColumn<double>("pointSize");
    // Two lines of 12 pixels need 24, which 25 hold. In 23 the next size needs 22, so 10 pixels
    // (7.5 point); in 20 two lines of 10 fit exactly, so 9 pixels (6.75 point). In 5 nothing fits,
    // and 6 point is the floor.
    QTest::newRow("its box") << 25 << 8.25;
    QTest::newRow("one pixel less") << 23 << 7.5;
    QTest::newRow("for 9 pixels") << 20 << 6.75;
    QTest::newRow("too small for any: the smallest") << 5 << 6.0;
}

void TestDesktops::formFontFitsTheBox()
{
    QFETCH(int, height);
    QFETCH(double, pointSize);
    if (QFontInfo(makimakin::GothicFont(8.25)).family() != QStringLiteral("IPAPGothic"))
        QSKIP("needs IPAPGothic, the face of the package fonts-ipafont-gothic");
    const QString instruction
            = QString::fromUtf8("下のコンボボックスより色を選択して、「計算」を押して下さい。");
    // The width stays that of the instruction's box on the form, so that the height alone decides.
    QCOMPARE(makimakin::FormFont(instruction, QSize(161, height)).pointSizeF(), pointSize);
}

void TestDesktops::platformChoice_data()
{
    QTest::addColumn<QStringList>("globals");
    QTest::addColumn<bool>("decorates");

    const QStringList shell{ "wl_compositor", "wl_shm", "xdg_wm_base", "wl_seat" };
    QTest::newRow("mutter: no decorations") << shell << false;
    QTest::newRow("KWin: xdg-decoration")
            << (shell
                + QStringList{ "org_kde_kwin_server_decoration_manager",
                               "zxdg_decoration_manager_v1" })
            << true;
    // Qt asks for decorations only through xdg-decoration.
    QTest::newRow("KDE's older protocol alone")
            << (shell + QStringList{ "org_kde_kwin_server_decoration_manager" }) << false;
}

void TestDesktops::platformChoice()
{
    QFETCH(QStringList, globals);
    QFETCH(bool, decorates);
    std::vector<std::string> names;
    for (const QString &global : globals)
        names.push_back(global.toStdString());
    QCOMPARE(makimakin::CompositorDecorates({ names.begin(), names.end() }), decorates);
}

void TestDesktops::platformArgument()
{
    const char *const named[] = { "makimakin", "-platform", "wayland" };
    const char *const doubleDash[] = { "makimakin", "--platform", "xcb" };
    const char *const plain[] = { "makimakin", "wayland" };
    const char *const noValue[] = { "makimakin", "-platform" };
    const char *const display[] = { "makimakin", "-display", ":1" };
    // An option counts with one dash or two, but needs a value after it: the bare word and the
    // lone last -platform are both refused. The first argument is the length of the list.
    QVERIFY(makimakin::QtOptionGiven(3, named, "platform"));
    QVERIFY(makimakin::QtOptionGiven(3, doubleDash, "platform"));
    QVERIFY(!makimakin::QtOptionGiven(2, plain, "platform"));
    QVERIFY(!makimakin::QtOptionGiven(2, noValue, "platform"));
    QVERIFY(makimakin::QtOptionGiven(3, display, "display"));
    QVERIFY(!makimakin::QtOptionGiven(3, display, "platform"));
}

QTEST_MAIN(TestDesktops)
#include "tst_desktops.moc"
