/*
 * Drives the real form as a user would, through its lists, button, menu commands and keys, and
 * compares texts, geometry, fonts and single pixels with fixed expectations. A fresh form is built
 * and shown before each test and each data row, so no choice or result carries over. Modal boxes
 * block the code that opens them, so timers started beforehand read and close them from inside the
 * box's own event loop. Pixel checks work in the drawing's coordinates and add the picture's
 * client origin to reach the grabbed widget. The test of image plugins must stay first, because a
 * library once loaded stays visible in the process's memory map.
 */
#include "window/drawing.h"
#include "window/qt/form1.h"
#include "window/qt/picturebox.h"
#include "window/qt/reverselookupbox.h"

#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QFontDatabase>
#include <QFontInfo>
#include <QLabel>
#include <QLibraryInfo>
#include <QLineEdit>
#include <QMenuBar>
#include <QMessageBox>
#include <QPointer>
#include <QPushButton>
#include <QTest>
#include <QTimer>
#include <QToolButton>

#include <functional>
#include <memory>

namespace {

// A name's position is both its row in the list and the digit it stands for: 黄 is row 4 and digit
// 4. The tests pass these rows as plain numbers.
const QStringList DigitNames{ "黒", "茶", "赤", "橙", "黄", "緑", "青", "紫", "灰", "白" };
// Gold and silver follow the digits as rows 10 and 11, and only the third list has them.
const QStringList MultiplierNames = DigitNames + QStringList{ "金", "銀" };

// What a message box showed, read while it was open and then closed with its OK button.
struct SeenBox
{
    // Stays false when the action opened no box; the other fields then keep their defaults and say
    // nothing.
    bool shown = false;
    bool modalToForm = false;
    QString title;
    QString text;
    QMessageBox::Icon icon = QMessageBox::NoIcon;
    QMessageBox::StandardButtons buttons;
    // Lines as laid out, not as counted in the text, so it shows whether a lone carriage return
    // really breaks the line.
    int textLines = 0;
    QFont textFont;
};

// Runs the action and returns what the message box it opened showed. The box holds the action up
// until it is closed, so the reading and the click on OK happen in a timer that fires in the box's
// event loop. If no box opens, the action simply returns and the result says so.
SeenBox RunAndCloseBox(QWidget *form, const std::function<void()> &action)
{
    SeenBox seen;
    QTimer poll;
    int tries = 0;
    // Capturing by reference is sound here because the timer is a local too and goes away with the
    // variables it uses.
    QObject::connect(&poll, &QTimer::timeout, [&] {
        auto *box = qobject_cast<QMessageBox *>(QApplication::activeModalWidget());
        if (!box || !box->isVisible()) {
            // Gives up after about 500 ticks of 10 ms, some five seconds in which events are
            // handled without a box in sight.
            if (++tries > 500)
                poll.stop();
            return;
        }
        // Stopped before the box is touched, so that no later tick handles the same box again.
        poll.stop();
        seen.shown = true;
        seen.modalToForm = box->isModal() && box->parentWidget() == form;
        seen.title = box->windowTitle();
        seen.text = box->text();
        seen.icon = box->icon();
        seen.buttons = box->standardButtons();
        // Qt's own object name for the label that holds the text. Without such a label the line
        // count stays 0 and a test that expects two lines fails.
        if (auto *label = box->findChild<QLabel *>(QStringLiteral("qt_msgbox_label"))) {
            seen.textFont = label->font();
            // The label's wanted height is a little more than its lines, so the quotient is
            // rounded: 34 pixels at a spacing of 16 give 2.1, hence 2 lines.
            seen.textLines = qRound(double(label->sizeHint().height())
                                    / label->fontMetrics().lineSpacing());
        }
        // The click comes last, since the box must still be open for everything read above.
        QTest::mouseClick(box->button(QMessageBox::Ok), Qt::LeftButton);
    });
    // Must run before the action, which does not come back while a box is open.
    poll.start(10);
    action();
    poll.stop();
    return seen;
}

// Judges the face Qt really draws with, not the one asked for: QFontInfo resolves a family that is
// not installed to its substitute, and that one must cover Japanese and be proportional.
bool IsJapaneseProportional(const QFont &font)
{
    const QFontInfo info(font);
    return QFontDatabase::writingSystems(info.family()).contains(QFontDatabase::Japanese)
            && !info.fixedPitch();
}

} // namespace

// Qt Test runs the private slots in the order declared, each with the rows of its _data function
// if it has one, and calls init and cleanup around every row.
class TestForm1 : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();

    // First: it asks what the start-up has loaded so far.
    void startLoadsNoImagePlugins();
    void menuBarExtension();
    void startState();
    void listEntries();
    void geometry_data();
    void geometry();
    void resizingMovesNothing();
    void frameAndMenu();
    void fonts_data();
    void fonts();
    void instructionFits();
    void colours();
    void drawingAndLines();
    void marks_data();
    void marks();
    void drawingScaled();
    void icon();
    void tabOrder();

    void calculate_data();
    void calculate();
    void resultWaitsForButton();
    void missingSelection_data();
    void missingSelection();
    void aboutBox();
    void reverseLookup_data();
    void reverseLookup();
    void reverseBoxReturnPressesTheFocusedButton_data();
    void reverseBoxReturnPressesTheFocusedButton();

private:
    // Finds a control by its object name and type. A missing one ends the program through qFatal,
    // so callers use the pointer without a check.
    template<typename T> T *control(const char *name) const
    {
        auto *widget = m_form->findChild<T *>(QString::fromLatin1(name));
        if (!widget)
            qFatal("no control %s", name);
        return widget;
    }
    // Numbers start at 1, as in the object names, while the lists of expected values start at 0;
    // hence the "- 1" in the loops. Any number but 1 and 2 means the third list.
    QComboBox *combo(int number) const
    {
        return control<QComboBox>(number == 1 ? "Combo1" : number == 2 ? "Combo2" : "Combo3");
    }

    // Empty between tests; controls fetched from it are owned by the form and die with it.
    std::unique_ptr<Form1> m_form;
};

// Waits until the window is on screen, because grabs, focus and geometry are not settled before
// that.
void TestForm1::init()
{
    m_form = std::make_unique<Form1>();
    m_form->show();
    QVERIFY(QTest::qWaitForWindowExposed(m_form.get()));
}

void TestForm1::cleanup()
{
    m_form.reset();
}

// The window's start reads no image files: loading one through Qt's image reader would load
// every installed image-format plugin first. The menu bar's extension button asks for one.
void TestForm1::startLoadsNoImagePlugins()
{
    // The folder of the Qt in use, asked at run time. With no plugin in it the check below would
    // pass without proving anything.
    const QDir installed(QLibraryInfo::path(QLibraryInfo::PluginsPath)
                         + QStringLiteral("/imageformats"));
    if (installed.entryList(QDir::Files).isEmpty())
        QSKIP("no image-format plugin is installed, so none could be loaded");
    // Linux lists here the files mapped into this process, so a plugin that had been loaded would
    // appear with its folder in the path.
    QFile maps(QStringLiteral("/proc/self/maps"));
    QVERIFY(maps.open(QIODevice::ReadOnly));
    const QByteArray mapped = maps.readAll();
    for (const char *folder : { "/imageformats/", "/iconengines/" })
        QVERIFY2(!mapped.contains(folder), folder);
}

// Its icon is there all the same, as soon as the button shows.
void TestForm1::menuBarExtension()
{
    // Qt's own object name for the button that a menu bar shows when its commands do not fit.
    auto *extension
            = m_form->menuBar()->findChild<QToolButton *>(QStringLiteral("qt_menubar_ext_button"));
    QVERIFY(extension);
    QVERIFY(!extension->isVisible()); // the one command fits

    // Leaves the bar room for little more than the button itself, so that the commands overflow
    // and Qt has to show it.
    m_form->menuBar()->setFixedWidth(extension->sizeHint().width() + 4);
    QTRY_VERIFY(extension->isVisible());
    const QImage icon = extension->icon().pixmap(extension->iconSize()).toImage();
    QVERIFY(!icon.isNull());
    // One pixel that is not fully transparent is enough; a pixmap can be valid and still have
    // nothing on it.
    bool drawn = false;
    for (int y = 0; y < icon.height() && !drawn; ++y) {
        for (int x = 0; x < icon.width() && !drawn; ++x)
            drawn = qAlpha(icon.pixel(x, y)) != 0;
    }
    QVERIFY2(drawn, "the extension button's icon is empty");
}

void TestForm1::startState()
{
    QCOMPARE(m_form->windowTitle(), QStringLiteral("まきまきん"));
    for (int i = 1; i <= 3; ++i) {
        QCOMPARE(combo(i)->currentIndex(), -1);
        QCOMPARE(combo(i)->currentText(), QString());
    }
    QCOMPARE(control<QLabel>("Label1")->text(), QString());
    // The application has a focus widget only while one of its windows is active, so the
    // comparison must wait for that.
    QVERIFY(QTest::qWaitForWindowActive(m_form.get()));
    QCOMPARE(QApplication::focusWidget(), control<QWidget>("Picture1"));
}

void TestForm1::listEntries()
{
    const QList<QStringList> expected{ DigitNames, DigitNames, MultiplierNames };
    for (int i = 1; i <= 3; ++i) {
        QComboBox *list = combo(i);
        QVERIFY(!list->isEditable());
        QStringList entries;
        for (int row = 0; row < list->count(); ++row)
            entries << list->itemText(row);
        QCOMPARE(entries, expected.at(i - 1));
    }
    // Orange is the one code point U+6A59 everywhere.
    QCOMPARE(combo(3)->itemText(3), QString(QChar(0x6A59)));
}

// Expected places in pixels. Those inside the picture are measured from within its border, so they
// can be compared with the coordinates of the drawing.
void TestForm1::geometry_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<bool>("inPicture"); // relative to the client area of Picture1
    QTest::addColumn<QRect>("expected");

    QTest::newRow("Label2") << "Label2" << false << QRect(8, 8, 161, 25);
    QTest::newRow("Picture1") << "Picture1" << false << QRect(8, 40, 169, 145);
    QTest::newRow("Label1") << "Label1" << false << QRect(8, 192, 169, 25);
    QTest::newRow("Combo1") << "Combo1" << true << QRect(16, 16, 49, 20);
    QTest::newRow("Combo2") << "Combo2" << true << QRect(96, 16, 49, 20);
    QTest::newRow("Combo3") << "Combo3" << true << QRect(104, 64, 49, 20);
    QTest::newRow("Command1") << "Command1" << true << QRect(104, 112, 57, 25);
}

void TestForm1::geometry()
{
    QFETCH(QString, name);
    QFETCH(bool, inPicture);
    QFETCH(QRect, expected);

    QCOMPARE(m_form->centralWidget()->size(), QSize(183, 221));
    QCOMPARE(m_form->centralWidget()->y(), m_form->menuBar()->height());

    auto *widget = m_form->findChild<QWidget *>(name);
    QVERIFY(widget);
    auto *picture = control<PictureBox>("Picture1");
    // The parent is checked too, because a widget's geometry is relative to it: the same numbers
    // under another parent would be another place.
    QCOMPARE(widget->parentWidget(), inPicture ? picture : m_form->centralWidget());
    const QPoint origin = inPicture ? picture->clientOrigin() : QPoint();
    // Takes the border off again. With a border of 2 pixels, Combo1 sits at (18, 18) in the widget
    // and (16, 16) in its client area.
    QCOMPARE(widget->geometry().translated(-origin), expected);
}

void TestForm1::resizingMovesNothing()
{
    QList<QRect> before;
    // The search goes down through the children's children, so the controls inside the picture are
    // covered as well.
    const auto widgets = m_form->centralWidget()->findChildren<QWidget *>();
    for (const QWidget *widget : widgets)
        before << widget->geometry();

    // One size larger than the form's own client area of 183 by 221 and one smaller, as a layout
    // could shift things either way.
    for (const QSize size : { QSize(400, 420), QSize(90, 80) }) {
        m_form->resize(size);
        QApplication::processEvents();
        QList<QRect> after;
        for (const QWidget *widget : widgets)
            after << widget->geometry();
        QCOMPARE(after, before);
    }
}

void TestForm1::frameAndMenu()
{
    const Qt::WindowFlags flags = m_form->windowFlags();
    QVERIFY(!(flags & Qt::WindowMaximizeButtonHint));
    QVERIFY(flags & Qt::WindowMinimizeButtonHint);
    QVERIFY(flags & Qt::WindowCloseButtonHint);
    QVERIFY(flags & Qt::WindowSystemMenuHint);
    QVERIFY(flags & Qt::WindowTitleHint);
    // This is Qt's value for no maximum at all. The form lacks the maximise button, yet its edges
    // may still be dragged.
    QCOMPARE(m_form->maximumSize(), QSize(QWIDGETSIZE_MAX, QWIDGETSIZE_MAX)); // resizable

    // Three commands on the bar itself, the About box first, in half-width katakana, so that
    // Alt then Return still opens it.
    const QList<QAction *> actions = m_form->menuBar()->actions();
    QCOMPARE(actions.size(), 3);
    QCOMPARE(actions.first()->objectName(), QStringLiteral("ver"));
    QCOMPARE(actions.first()->text(),
             QString::fromUtf16(u"\uFF8A\uFF9E\uFF70\uFF7C\uFF9E\uFF6E\uFF9D情報"));
    QCOMPARE(actions.at(1)->objectName(), QStringLiteral("reverse"));
    QCOMPARE(actions.at(1)->text(), QStringLiteral("逆引き"));
    QCOMPARE(actions.at(2)->objectName(), QStringLiteral("photo"));
    QCOMPARE(actions.at(2)->text(), QStringLiteral("写真"));
    // None of them opens a submenu, so choosing one on the bar runs it directly.
    for (const QAction *action : actions)
        QVERIFY(!action->menu());

    // Centred on the screen.
    const QPoint screenCentre = m_form->screen()->availableGeometry().center();
    const QPoint formCentre = m_form->frameGeometry().center();
    // A centre falls on a whole pixel, so sizes that differ in being odd or even can put it one
    // pixel off in each direction; hence 2 in sum.
    QVERIFY2((formCentre - screenCentre).manhattanLength() <= 2,
             qPrintable(
                     QStringLiteral("form centre %1,%2").arg(formCentre.x()).arg(formCentre.y())));
}

void TestForm1::fonts_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<double>("pointSize");
    QTest::addColumn<bool>("bold");

    QTest::newRow("Label1") << "Label1" << 12.0 << true;
    QTest::newRow("Command1") << "Command1" << 11.25 << false;
    QTest::newRow("Label2") << "Label2" << 8.25 << false;
    QTest::newRow("Combo1") << "Combo1" << 8.25 << false;
    QTest::newRow("Combo3") << "Combo3" << 8.25 << false;
}

void TestForm1::fonts()
{
    QFETCH(QString, name);
    QFETCH(double, pointSize);
    QFETCH(bool, bold);

    // This is the font as requested, so the family compares equal even where that face is not
    // installed. The last check looks at what is drawn instead.
    const QFont font = m_form->findChild<QWidget *>(name)->font();
    QCOMPARE(font.family(), QStringLiteral("ＭＳ Ｐゴシック"));
    QCOMPARE(font.pointSizeF(), pointSize);
    QCOMPARE(font.bold(), bold);
    QVERIFY2(IsJapaneseProportional(font), qPrintable(QFontInfo(font).family()));
}

void TestForm1::instructionFits()
{
    // Lay the instruction out in a box as wide as its own but taller, and see where the ink
    // ends: it must end inside the real box.
    auto *instruction = control<QLabel>("Label2");
    QLabel probe(instruction->text());
    probe.setFont(instruction->font());
    probe.setWordWrap(true);
    probe.setAlignment(instruction->alignment());
    // Three times the height leaves room for a line too many, whose ink then shows up below the
    // real box instead of being cut off.
    probe.resize(instruction->width(), instruction->height() * 3);
    const QImage image = probe.grab().toImage();
    // The far corner of the enlarged box stands for the background; the text starts at the other
    // end and does not reach it.
    const QRgb background = image.pixel(image.width() - 1, image.height() - 1);
    // Starts below any pixel row, so a label that drew nothing stays at -1 and fails the first
    // check instead of passing as one that fits.
    int lowestInk = -1;
    int rightmostInk = -1;
    for (int y = 0; y < image.height(); ++y) {
        for (int x = 0; x < image.width(); ++x) {
            if (image.pixel(x, y) != background) {
                lowestInk = std::max(lowestInk, y);
                rightmostInk = std::max(rightmostInk, x);
            }
        }
    }
    QVERIFY(lowestInk > 0);
    // Rows count from 0: in a box 25 pixels high the ink may reach row 24.
    QVERIFY2(lowestInk < instruction->height(), qPrintable(QString::number(lowestInk)));
    QVERIFY(rightmostInk < instruction->width());
}

void TestForm1::colours()
{
    // The result field is light yellow; the form around it is the button face.
    const QImage result = control<QLabel>("Label1")->grab().toImage();
    // Sampled near the right end at half height, inside the border; the field is still empty, so
    // no text can lie there.
    QCOMPARE(result.pixel(result.width() - 5, result.height() / 2), qRgb(255, 255, 192));
    const QImage client = m_form->centralWidget()->grab().toImage();
    QCOMPARE(client.pixel(2, 2), m_form->palette().color(QPalette::Button).rgb());
    QCOMPARE(client.pixel(100, 20), m_form->palette().color(QPalette::Button).rgb()); // Label2
}

void TestForm1::drawingAndLines()
{
    auto *picture = control<PictureBox>("Picture1");
    const QImage drawing = picture->picture().toImage();
    QCOMPARE(drawing.size(), QSize(168, 150));

    // The bitmap may hold these four colours and no others. The loop forces the alpha to opaque
    // before looking a pixel up, since qRgb gives opaque values and the image may carry another
    // alpha.
    const QList<QRgb> palette{ qRgb(192, 192, 192), qRgb(0, 0, 0), qRgb(128, 128, 128),
                               qRgb(255, 255, 255) };
    for (int y = 0; y < drawing.height(); ++y)
        for (int x = 0; x < drawing.width(); ++x)
            QVERIFY(palette.contains(drawing.pixel(x, y) | 0xff000000));

    // Single points that pin the drawing in place: a bitmap shifted by a pixel would miss the row
    // at 137 and 138, where the second lead ends and the background begins.
    QCOMPARE(drawing.pixel(0, 0), qRgb(192, 192, 192)); // background
    QCOMPARE(drawing.pixel(56, 80), qRgb(128, 128, 128)); // body
    QCOMPARE(drawing.pixel(35, 120), qRgb(0, 0, 0)); // first lead
    QCOMPARE(drawing.pixel(78, 137), qRgb(0, 0, 0)); // second lead, lowest row
    QCOMPARE(drawing.pixel(78, 138), qRgb(192, 192, 192));

    // From each list's side to its mark, in the drawing's coordinates. The second point of each
    // lies on a white mark in the bitmap.
    const QList<QLine> expected{ QLine(32, 32, 40, 56), QLine(112, 32, 64, 56),
                                 QLine(104, 80, 88, 72) };
    QCOMPARE(picture->lines(), expected);
    for (const QLine &line : expected)
        QCOMPARE(drawing.pixel(line.p2()), qRgb(255, 255, 255));

    // On screen: the drawing sits at the client origin, unscaled, and each line is drawn
    // in the window-text colour up to its mark.
    const QImage shown = picture->grab().toImage();
    const QPoint origin = picture->clientOrigin();
    QCOMPARE(shown.pixel(origin + QPoint(56, 80)), qRgb(128, 128, 128));
    QCOMPARE(shown.pixel(origin + QPoint(41, 60)), qRgb(255, 255, 255));
    // The end points that were white in the bitmap are now in the text colour, which shows that
    // the lines are painted over the drawing and include their last point.
    const QRgb ink = picture->palette().color(QPalette::WindowText).rgb();
    for (const QLine &line : expected)
        QCOMPARE(shown.pixel(origin + line.p2()), ink);
}

namespace {

// Turns a colour of the shared drawing code into Qt's opaque value, the form in which the pixels
// are compared.
QRgb Rgb(const makimakin::layout::Rgb &colour)
{
    return qRgb(colour.red, colour.green, colour.blue);
}

// The colour a mark's face should have for a list entry. Where the drawing code gives no colour
// for the name, the blank mark's colour stands in.
QRgb MarkRgb(const QString &name)
{
    return Rgb(makimakin::drawing::ChosenColour(name.toStdString())
                       .value_or(makimakin::drawing::BlankMark));
}

// The middle of a mark's face in the drawing's coordinates, with marks counted from 0. Callers add
// the client origin, and scale it where the picture is scaled.
QPoint FaceCentre(std::size_t mark)
{
    const auto face = makimakin::drawing::MarkFace(mark);
    return { face.left + face.width / 2, face.top + face.height / 2 };
}

} // namespace

void TestForm1::marks_data()
{
    QTest::addColumn<QList<int>>("chosen"); // -1: nothing chosen
    QTest::addColumn<bool>("clearedAfter");
    QTest::addColumn<QStringList>("expected");

    QTest::newRow("nothing chosen: white")
            << QList<int>{ -1, -1, -1 } << false << QStringList{ "", "", "" };
    QTest::newRow("yellow violet gold")
            << QList<int>{ 4, 7, 10 } << false << QStringList{ "黄", "紫", "金" };
    QTest::newRow("only the third: silver")
            << QList<int>{ -1, -1, 11 } << false << QStringList{ "", "", "銀" };
    // A chosen white has to differ from a mark left blank, and it is the edge around the face that
    // tells them apart.
    QTest::newRow("white, chosen: not blank")
            << QList<int>{ 9, 9, 9 } << false << QStringList{ "白", "白", "白" };
    // All three are cleared again, which must bring the marks back to blank and not leave the last
    // colour standing.
    QTest::newRow("chosen, then cleared")
            << QList<int>{ 2, 3, 1 } << true << QStringList{ "", "", "" };
}

void TestForm1::marks()
{
    QFETCH(QList<int>, chosen);
    QFETCH(bool, clearedAfter);
    QFETCH(QStringList, expected);

    for (int list = 1; list <= 3; ++list)
        combo(list)->setCurrentIndex(chosen.at(list - 1));
    if (clearedAfter) {
        for (int list = 1; list <= 3; ++list)
            combo(list)->setCurrentIndex(-1);
    }

    // Before 計算, with no result yet; each face in its colour, its outline still black, and
    // a chosen face within its light edge.
    QCOMPARE(control<QLabel>("Label1")->text(), QString());
    auto *picture = control<PictureBox>("Picture1");
    const QImage shown = picture->grab().toImage();
    const QPoint origin = picture->clientOrigin();
    for (std::size_t mark = 0; mark < 3; ++mark) {
        const auto face = makimakin::drawing::MarkFace(mark);
        const QString &name = expected.at(qsizetype(mark));
        const QRgb want = MarkRgb(name);
        // A blank mark has no edge of its own: its corners have the colour of its face.
        const QRgb edge = name.isEmpty() ? want : Rgb(makimakin::drawing::ChosenEdge);
        QCOMPARE(shown.pixel(origin + FaceCentre(mark)), want);
        QCOMPARE(shown.pixel(origin + QPoint(face.left, face.top)), edge);
        // Here right() and bottom() lie one past the face, unlike QRect's: one less is still the
        // edge, and the values themselves are already the black outline.
        QCOMPARE(shown.pixel(origin + QPoint(face.right() - 1, face.bottom() - 1)), edge);
        QCOMPARE(shown.pixel(origin + QPoint(face.left - 1, face.top)), qRgb(0, 0, 0));
        QCOMPARE(shown.pixel(origin + QPoint(face.right(), face.bottom())), qRgb(0, 0, 0));
    }
}

void TestForm1::drawingScaled()
{
    // At twice the size the drawing comes from its shapes: the body's rounded corner has
    // the in-between shades of a smooth edge, which the bitmap scaled by whole pixels has
    // not, and the marks keep their places and colours.
    combo(1)->setCurrentIndex(4);
    auto *picture = control<PictureBox>("Picture1");
    const qreal ratio = 2.0;
    // Twice as many device pixels for the same logical size. Setting the ratio makes render paint
    // in the usual coordinates, and the picture sees a denser target.
    QPixmap target(picture->size() * ratio);
    target.setDevicePixelRatio(ratio);
    picture->render(&target);
    const QImage shown = target.toImage();
    // The image is read in device pixels, so each coordinate is multiplied: a client origin of 2
    // becomes 4.
    const QPoint origin = picture->clientOrigin() * ratio;

    const auto &body = makimakin::drawing::Body;
    QSet<QRgb> cornerShades;
    // A square of 16 by 16 device pixels from the body's top left, which takes in its rounded
    // corner.
    for (int y = 0; y < 8 * ratio; ++y)
        for (int x = 0; x < 8 * ratio; ++x)
            cornerShades << shown.pixel(origin
                                        + QPoint(body.left * ratio + x, body.top * ratio + y));
    // Takes out the flat colours of outline, background and body. What remains are blends between
    // them, and three or more speak for a smoothed edge.
    cornerShades.remove(qRgb(0, 0, 0));
    cornerShades.remove(qRgb(192, 192, 192));
    cornerShades.remove(qRgb(128, 128, 128));
    QVERIFY2(cornerShades.size() >= 3, qPrintable(QString::number(cornerShades.size())));

    QCOMPARE(shown.pixel(origin + FaceCentre(0) * ratio), MarkRgb("黄"));
    QCOMPARE(shown.pixel(origin + FaceCentre(1) * ratio), MarkRgb(""));
    // No in-between shade inside the marks' straight edges: they lie on whole pixels.
    const auto face = makimakin::drawing::MarkFace(2);
    // The third mark is left blank, so its first face pixel must be the plain blank colour and the
    // one diagonally before it pure black. A blend in either would mean an edge between pixels.
    QCOMPARE(shown.pixel(origin + QPoint(face.left, face.top) * ratio), MarkRgb(""));
    QCOMPARE(shown.pixel(origin + QPoint(face.left, face.top) * ratio - QPoint(1, 1)),
             qRgb(0, 0, 0));
}

void TestForm1::icon()
{
    const QIcon icon = m_form->windowIcon();
    QVERIFY(!icon.isNull());
    // The size must be there as such; otherwise the pixmap below would be a scaled picture, and
    // its pixels would prove little.
    QVERIFY(icon.availableSizes().contains(QSize(32, 32)));
    const QImage image = icon.pixmap(QSize(32, 32)).toImage();
    QCOMPARE(image.size(), QSize(32, 32));
    QCOMPARE(qAlpha(image.pixel(0, 0)), 0); // outside the bobbin: transparent
    QCOMPARE(qAlpha(image.pixel(31, 31)), 0);
    QCOMPARE(image.pixel(15, 5), qRgb(192, 192, 192)); // top flange
    QCOMPARE(image.pixel(8, 14), qRgb(128, 128, 0)); // winding
    QCOMPARE(image.pixel(9, 30), qRgb(0, 0, 0)); // lead
}

void TestForm1::tabOrder()
{
    QVERIFY(QTest::qWaitForWindowActive(m_form.get()));
    // Starts after the picture, which has the focus at first, goes once round and wraps: the
    // button comes up twice.
    const QStringList expected{ "Command1", "Combo1", "Combo2", "Combo3", "Picture1", "Command1" };
    QCOMPARE(QApplication::focusWidget()->objectName(), QStringLiteral("Picture1"));
    for (const QString &name : expected) {
        // Each key goes to whatever has the focus by then, so one wrong step shows at the very
        // next comparison.
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        QCOMPARE(QApplication::focusWidget()->objectName(), name);
    }
}

void TestForm1::calculate_data()
{
    QTest::addColumn<int>("first");
    QTest::addColumn<int>("second");
    QTest::addColumn<int>("third");
    QTest::addColumn<QString>("expected");

    // The first two rows are digits, the third a power of ten, in μH: 4 and 7 give 47, gold (row
    // 10) takes a tenth, so 4.7; silver a hundredth, so 0.47.
    QTest::newRow("yellow violet gold") << 4 << 7 << 10 << "4.7μＨです。";
    QTest::newRow("yellow violet silver") << 4 << 7 << 11 << "0.47μＨです。";
    QTest::newRow("black black black") << 0 << 0 << 0 << "0μＨです。";
    // 10 times 100 is 1,000 μH, the point from which the result is given in mH.
    QTest::newRow("brown black red") << 1 << 0 << 2 << "1ｍＨです。";
    QTest::newRow("white white red") << 9 << 9 << 2 << "9.9ｍＨです。";
    // 10 times 100,000 is a million μH, so 1 H. Beyond that the unit stays H and the thousands are
    // grouped, as in the two rows below.
    QTest::newRow("brown black green") << 1 << 0 << 5 << "1Ｈです。";
    QTest::newRow("brown black grey") << 1 << 0 << 8 << "1,000Ｈです。";
    QTest::newRow("white white white") << 9 << 9 << 9 << "99,000Ｈです。";
}

void TestForm1::calculate()
{
    QFETCH(int, first);
    QFETCH(int, second);
    QFETCH(int, third);
    QFETCH(QString, expected);

    combo(1)->setCurrentIndex(first);
    combo(2)->setCurrentIndex(second);
    combo(3)->setCurrentIndex(third);
    // No box is expected. Going through the helper means that one opened by mistake is closed and
    // reported, and does not hold the test up.
    const SeenBox box = RunAndCloseBox(m_form.get(), [this] {
        QTest::mouseClick(control<QPushButton>("Command1"), Qt::LeftButton);
    });
    QVERIFY(!box.shown);
    QCOMPARE(control<QLabel>("Label1")->text(), expected);
    // The command leaves the selections alone.
    QCOMPARE(combo(1)->currentIndex(), first);
    QCOMPARE(combo(3)->currentIndex(), third);
}

void TestForm1::resultWaitsForButton()
{
    auto *button = control<QPushButton>("Command1");
    auto *result = control<QLabel>("Label1");
    combo(1)->setCurrentIndex(4);
    combo(2)->setCurrentIndex(7);
    combo(3)->setCurrentIndex(10);
    QTest::mouseClick(button, Qt::LeftButton);
    QCOMPARE(result->text(), QStringLiteral("4.7μＨです。"));

    // Changing a list must leave the old result standing until the button is pressed again.
    combo(3)->setCurrentIndex(11);
    QCOMPARE(result->text(), QStringLiteral("4.7μＨです。"));
    QTest::mouseClick(button, Qt::LeftButton);
    QCOMPARE(result->text(), QStringLiteral("0.47μＨです。"));
}

void TestForm1::missingSelection_data()
{
    QTest::addColumn<int>("first"); // -1: nothing chosen
    QTest::addColumn<int>("second");
    QTest::addColumn<int>("third");
    QTest::addColumn<bool>("previousResult");

    QTest::newRow("nothing chosen, blank field") << -1 << -1 << -1 << false;
    QTest::newRow("first only") << 4 << -1 << -1 << false;
    QTest::newRow("first and second") << 4 << 7 << -1 << false;
    QTest::newRow("third only") << -1 << -1 << 10 << false;
    // With a result already shown, the refusal has to leave it alone; the flag makes the test
    // compute one first.
    QTest::newRow("second missing, after a result") << 4 << -1 << 10 << true;
    QTest::newRow("first missing, after a result") << -1 << 7 << 10 << true;
}

void TestForm1::missingSelection()
{
    QFETCH(int, first);
    QFETCH(int, second);
    QFETCH(int, third);
    QFETCH(bool, previousResult);

    auto *button = control<QPushButton>("Command1");
    auto *result = control<QLabel>("Label1");
    if (previousResult) {
        // Brown, black, red: 10 times 100 μH, shown as 1ｍＨ.
        combo(1)->setCurrentIndex(1);
        combo(2)->setCurrentIndex(0);
        combo(3)->setCurrentIndex(2);
        QTest::mouseClick(button, Qt::LeftButton);
        QCOMPARE(result->text(), QStringLiteral("1ｍＨです。"));
    }
    // Empty, or the result just computed. Either way it must still be there after the warning.
    const QString before = result->text();

    combo(1)->setCurrentIndex(first);
    combo(2)->setCurrentIndex(second);
    combo(3)->setCurrentIndex(third);
    const SeenBox box
            = RunAndCloseBox(m_form.get(), [button] { QTest::mouseClick(button, Qt::LeftButton); });

    // The same warning is expected for every row, whichever list is missing, and the choices made
    // so far have to survive it.
    QVERIFY(box.shown);
    QVERIFY(box.modalToForm);
    QCOMPARE(box.title, QStringLiteral("こんちは。"));
    QCOMPARE(box.icon, QMessageBox::Warning);
    QCOMPARE(box.buttons, QMessageBox::StandardButtons(QMessageBox::Ok));
    QCOMPARE(box.text,
             QString::fromUtf16(u"こんちは。\uFF08\uFF3E\uFF3E\uFF09\r"
                                u"未選択の色があります。すべての色を選択して下さい。"));
    QCOMPARE(box.textLines, 2); // the lone carriage return shows as a line break
    QVERIFY(IsJapaneseProportional(box.textFont));
    QCOMPARE(result->text(), before);
    QCOMPARE(combo(1)->currentIndex(), first);
    QCOMPARE(combo(3)->currentIndex(), third);
}

void TestForm1::aboutBox()
{
    auto *result = control<QLabel>("Label1");
    combo(1)->setCurrentIndex(2);
    const QAction *ver = m_form->menuBar()->actions().first();

    // Opened twice, to see that the box can be opened again after being closed and then says the
    // same.
    QList<SeenBox> boxes;
    for (int i = 0; i < 2; ++i)
        boxes << RunAndCloseBox(m_form.get(), [ver] {
            // trigger() changes the action's state and so needs it non-const; the pointer was only
            // kept as const above.
            const_cast<QAction *>(ver)->trigger();
            // The menu's command runs once the menu bar is done with the event that chose it.
            QCoreApplication::sendPostedEvents();
        });

    for (const SeenBox &box : boxes) {
        QVERIFY(box.shown);
        QVERIFY(box.modalToForm);
        QCOMPARE(box.title, QStringLiteral("ばーじょん情報"));
        QCOMPARE(box.icon, QMessageBox::Information);
        QCOMPARE(box.buttons, QMessageBox::StandardButtons(QMessageBox::Ok));
        const QStringList lines = box.text.split(u'\r');
        QCOMPARE(lines.size(), 2);
        QCOMPARE(lines.at(0), QStringLiteral("まきまきん 2000/03/08 Ver 1.0"));
        QVERIFY(lines.at(1).startsWith(QString::fromUtf16(u"\uFF22\uFF59\u3000")));
        // The prefix is three characters long, so something has to follow it.
        QVERIFY(lines.at(1).size() > 3);
        QVERIFY(!box.text.contains(u'\n'));
        QCOMPARE(box.textLines, 2);
    }
    QCOMPARE(boxes.at(1).text, boxes.at(0).text);
    QCOMPARE(result->text(), QString());
    QCOMPARE(combo(1)->currentIndex(), 2);
}

void TestForm1::reverseLookup_data()
{
    QTest::addColumn<QString>("typed");
    QTest::addColumn<int>("key"); // what closes the box
    QTest::addColumn<QList<int>>("lists"); // empty: as they were
    QTest::addColumn<QString>("result"); // empty: as it was
    QTest::addColumn<QString>("message"); // empty: no box
    QTest::addColumn<int>("icon"); // the message's
    QTest::addColumn<bool>("back"); // the box again after the message, the text selected

    const QList<int> unchanged;
    const int none = QMessageBox::NoIcon;
    // 2.2m is 2,200 μH, or 22 times 100: rows 2, 2 and 2. The form then shows the result of those
    // colours as the button would.
    QTest::newRow("a value: its colours, and 計算's result")
            << "2.2m" << int(Qt::Key_Return) << QList<int>{ 2, 2, 2 } << "2.2ｍＨです。"
            << "" << none << false;
    // Full-width digits, point and unit, closed with the Enter of the number pad instead of
    // Return.
    QTest::newRow("as an input method types it")
            << "４．７μＨ" << int(Qt::Key_Enter) << QList<int>{ 4, 7, 10 } << "4.7μＨです。"
            << "" << none << false;
    // A no-break space, the micro sign in place of the Greek letter, and further text after the
    // value: all three must be accepted.
    QTest::newRow("pasted from a datasheet")
            << "4.7\u00A0µH, 2A" << int(Qt::Key_Return) << QList<int>{ 4, 7, 10 } << "4.7μＨです。"
            << "" << none << false;
    // Two digits and a multiplier cannot hold 4.75, so the message names the neighbours 4.7 and
    // 4.8, and the form stays unchanged.
    QTest::newRow("a third digit: the nearest values, then the box again")
            << "4.75μ" << int(Qt::Key_Return) << unchanged << ""
            << "3つの印では表せない値です。\r近い値：4.7μＨ、4.8μＨ"
            << int(QMessageBox::Information) << true;
    QTest::newRow("not a value: what may be typed, warned of")
            << "abc" << int(Qt::Key_Return) << unchanged << ""
            << "数値と単位を入力して下さい。\r例：47（μＨ）、4.7μ、4R7、2.2m、470n"
            << int(QMessageBox::Warning) << false;
    // The text is a good value, so an unchanged form shows that Escape discards it.
    QTest::newRow("cancelled") << "2.2m" << int(Qt::Key_Escape) << unchanged << ""
                               << "" << none << false;
}

// Two timers work side by side: the one here deals with the lookup box, the one in RunAndCloseBox
// with a message box that may follow. Each passes over the other's box and keeps waiting.
void TestForm1::reverseLookup()
{
    QFETCH(QString, typed);
    QFETCH(int, key);
    QFETCH(QList<int>, lists);
    QFETCH(QString, result);
    QFETCH(QString, message);
    QFETCH(int, icon);
    QFETCH(bool, back);

    // A result on the form first, which only a found value may change.
    const QList<int> before{ 1, 0, 2 };
    for (int list = 1; list <= 3; ++list)
        combo(list)->setCurrentIndex(before.at(list - 1));
    QTest::mouseClick(control<QPushButton>("Command1"), Qt::LeftButton);
    const QString resultBefore = control<QLabel>("Label1")->text();
    // A list other than the starting focus, so that the last check can tell focus given back from
    // focus reset.
    QWidget *focusBefore = control<QWidget>("Combo2");
    focusBefore->setFocus();

    // The first box gets the text and the key; a box that comes back is read and left by
    // Escape.
    QString title;
    QString focusInBox;
    QStringList textsBack; // the field's text and its selection, each time the box came back
    // Becomes null when the dialog is destroyed, so a new box that happens to get the same address
    // is not taken for the one already dealt with.
    QPointer<QDialog> handled;
    int boxes = 0;
    QTimer poll;
    int tries = 0;
    QObject::connect(&poll, &QTimer::timeout, [&] {
        // A message box is a QDialog as well; the object name in the next condition keeps this
        // timer from typing into it.
        auto *box = qobject_cast<QDialog *>(QApplication::activeModalWidget());
        if (!box || box == handled || box->objectName() != QStringLiteral("ReverseLookupBox")
            || !box->isVisible()) {
            if (++tries > 500)
                poll.stop();
            return;
        }
        // Noted before any key is sent, so that a later tick does not type into the same box
        // twice.
        handled = box;
        tries = 0;
        QWidget *focus = QApplication::focusWidget();
        // From the second box on nothing is typed. The field's text and selection are noted as
        // "text|selection", 4.75μ|4.75μ when all is selected, and Escape ends the round.
        if (++boxes > 1) {
            const auto *field = qobject_cast<QLineEdit *>(focus);
            textsBack << (field ? field->text() + u'|' + field->selectedText() : QString());
            QTest::keyClick(focus, Qt::Key_Escape);
            return;
        }
        title = box->windowTitle();
        focusInBox = focus ? focus->objectName() : QString();
        // Typed as an input method commits it: the whole text at once.
        QTest::sendKeyEvent(QTest::Click, focus, Qt::Key_unknown, typed, Qt::NoModifier);
        QTest::keyClick(focus, Qt::Key(key));
    });
    // Started before the command is triggered, because the lookup box, too, keeps the caller
    // waiting until it is closed.
    poll.start(10);
    const SeenBox seen = RunAndCloseBox(m_form.get(), [this] {
        m_form->menuBar()->actions().at(1)->trigger();
        QCoreApplication::sendPostedEvents();
    });
    poll.stop();

    QCOMPARE(title, QStringLiteral("逆引き"));
    QCOMPARE(focusInBox, QStringLiteral("ReverseField"));
    // An expected message that is empty stands for no message box, so one that appears unasked
    // fails here.
    QCOMPARE(seen.shown, !message.isEmpty());
    if (seen.shown) {
        QVERIFY(seen.modalToForm);
        QCOMPARE(seen.title, QStringLiteral("逆引き"));
        QCOMPARE(seen.text, message);
        QCOMPARE(seen.textLines, 2);
        QCOMPARE(int(seen.icon), icon);
    }
    QCOMPARE(textsBack, back ? QStringList{ typed + u'|' + typed } : QStringList{});
    // An empty list in the row means that the choices made before the box must still be there.
    const QList<int> expectedLists = lists.isEmpty() ? before : lists;
    for (int list = 1; list <= 3; ++list)
        QCOMPARE(combo(list)->currentIndex(), expectedLists.at(list - 1));
    QCOMPARE(control<QLabel>("Label1")->text(), result.isEmpty() ? resultBefore : result);
    // Where the keys go once the form is active again.
    QCOMPARE(m_form->focusWidget(), focusBefore);
}

void TestForm1::reverseBoxReturnPressesTheFocusedButton_data()
{
    QTest::addColumn<QString>("focused");
    QTest::addColumn<int>("outcome");
    // In the field, Return counts as OK. On a button it has to press that very button, so the
    // cancel row must end as rejected.
    QTest::newRow("the field: OK") << "ReverseField" << int(QDialog::Accepted);
    QTest::newRow("OK") << "ReverseOk" << int(QDialog::Accepted);
    QTest::newRow("キャンセル") << "ReverseCancel" << int(QDialog::Rejected);
}

void TestForm1::reverseBoxReturnPressesTheFocusedButton()
{
    QFETCH(QString, focused);
    QFETCH(int, outcome);
    ReverseLookupBox box(m_form.get());
    // A value that can be accepted, so that the outcome depends on the focused widget alone.
    box.setTypedText(QStringLiteral("2.2m"));
    auto *widget = box.findChild<QWidget *>(focused);
    QVERIFY(widget);
    // With a delay of 0 this runs once exec() below handles events, when the box is open and can
    // take focus and keys.
    QTimer::singleShot(0, &box, [widget] {
        widget->setFocus();
        QTest::keyClick(widget, Qt::Key_Return);
    });
    // A Return that presses nothing leaves the box open: closed after a while, as neither.
    QTimer::singleShot(10000, &box, [&box] { box.done(-1); });
    // Left open, the box ends with -1, which is neither accepted nor rejected, so the comparison
    // fails instead of waiting forever. Both timers are tied to the box and lapse when it goes.
    QCOMPARE(box.exec(), outcome);
}

QTEST_MAIN(TestForm1)
#include "tst_form1.moc"
