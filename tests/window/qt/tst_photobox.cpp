/*
 * Drives the photo dialog with simulated taps, keys, wheel turns, pastes and drops on a drawn
 * picture whose colours and mark positions are known, and checks the dialog's labels and the lists
 * and result of the form behind it. Tests of the whole path open the dialog through the form's
 * menu and act on it from a timer while it is modal; the others build a PhotoBox directly on the
 * form and call it in line. The form is made anew for each test, while the temporary directory
 * with the picture files is shared by them all.
 */
#include "window/qt/accessibility.h"
#include "window/qt/form1.h"
#include "window/qt/photobox.h"
#include "window/qt/photoview.h"

#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QComboBox>
#include <QDropEvent>
#include <QImageWriter>
#include <QLabel>
#include <QMenuBar>
#include <QMessageBox>
#include <QMimeData>
#include <QPainter>
#include <QPushButton>
#include <QScreen>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

#include <functional>
#include <memory>

using namespace makimakin;

namespace {

// A part on white paper with three marks: 黄, 紫 and 赤 (470 μH), as photographed in daylight.
constexpr QPoint Marks[3]{ { 200, 150 }, { 400, 150 }, { 470, 260 } };

QImage PartPhoto()
{
    QImage photo(600, 400, QImage::Format_RGB32);
    photo.fill(QColor(235, 235, 230));
    QPainter painter(&photo);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(Qt::NoPen);
    painter.setBrush(QColor(150, 190, 215));
    painter.drawRoundedRect(QRect(120, 90, 420, 230), 30, 30);
    // The paints are in the order of Marks, so mark i is a disc of radius 16 in paints[i]. Tests
    // that name a colour for a mark number rely on the two arrays staying in step.
    const QColor paints[3]{ { 220, 185, 40 }, { 110, 70, 140 }, { 170, 40, 40 } };
    for (int i = 0; i < 3; ++i) {
        painter.setBrush(paints[i]);
        painter.drawEllipse(Marks[i], 16, 16);
    }
    return photo;
}

QString Saved(const QTemporaryDir &dir, const QString &name, const QImage &image,
              QImageIOHandler::Transformations turn = QImageIOHandler::TransformationNone)
{
    const QString path = dir.filePath(name);
    QImageWriter writer(path);
    // The turn is recorded with the file and does not move the pixels given here, so a caller that
    // wants an upright result passes an image already turned the opposite way. It has to be set
    // before write().
    writer.setTransformation(turn);
    writer.setQuality(90);
    if (!writer.write(image))
        qFatal("cannot write %s", qPrintable(path));
    return path;
}

QString Written(const QTemporaryDir &dir, const QString &name, const QByteArray &bytes)
{
    QFile file(dir.filePath(name));
    // A short write counts as a failure too. qFatal ends the whole run, because a test on a
    // missing or cut-off file would report something misleading.
    if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size())
        qFatal("cannot write %s", qPrintable(file.fileName()));
    return file.fileName();
}

// Runs the script in the 写真 box that the form's command opens; the script closes it.
void WithPhotoBox(Form1 &form, const std::function<void(PhotoBox *)> &script)
{
    QTimer poll;
    int tries = 0;
    // A timer fires only while an event loop runs, so the script can run only inside trigger(),
    // while the modal box is open. The poll therefore has to be started before the command. Until
    // a visible PhotoBox is the active modal widget it tries again every 10 ms, and it gives up
    // after about 500 tries, or five seconds; the script is then not run.
    QObject::connect(&poll, &QTimer::timeout, [&] {
        auto *box = qobject_cast<PhotoBox *>(QApplication::activeModalWidget());
        if (!box || !box->isVisible()) {
            if (++tries > 500)
                poll.stop();
            return;
        }
        // Stopped before the script runs: the script may let events through, and another tick
        // would start it a second time on the same box.
        poll.stop();
        script(box);
    });
    poll.start(10);
    // The command is found by position, as the third entry of the menu bar, so a change in the
    // order of the menu has to be followed here.
    form.menuBar()->actions().at(2)->trigger();
    // Delivers what is still queued after the box has closed, so that the caller checks the form
    // in its settled state.
    QCoreApplication::sendPostedEvents();
    poll.stop();
}

// The message box that the action opens: its title and text; closed with OK.
std::pair<QString, QString> MessageOf(const std::function<void()> &action)
{
    // Stays a pair of empty strings if no message box appears before the tries run out, which
    // makes the caller's comparison of the title fail.
    std::pair<QString, QString> seen;
    QTimer poll;
    int tries = 0;
    QObject::connect(&poll, &QTimer::timeout, [&] {
        auto *box = qobject_cast<QMessageBox *>(QApplication::activeModalWidget());
        if (!box || !box->isVisible()) {
            if (++tries > 500)
                poll.stop();
            return;
        }
        poll.stop();
        // Read before the click on OK, since the box may be gone once it has been closed. The
        // action then returns from the message box's own event loop.
        seen = { box->windowTitle(), box->text() };
        QTest::mouseClick(box->button(QMessageBox::Ok), Qt::LeftButton);
    });
    poll.start(10);
    action();
    poll.stop();
    return seen;
}

QString Text(const PhotoBox *box, const char *name)
{
    return box->findChild<QLabel *>(QString::fromLatin1(name))->text();
}

void TapMark(PhotoView *view, int mark)
{
    // Adding 0.5 aims at the middle of the mark's pixel: mark 0 is tapped at (200.5, 150.5) in the
    // photo, which toView turns into a position in the view. The tap thus follows the current zoom
    // and pan.
    QTest::mouseClick(view, Qt::LeftButton, Qt::NoModifier,
                      view->toView(QPointF(Marks[mark]) + QPointF(0.5, 0.5)).toPoint());
}

} // namespace

class TestPhotoBox : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();
    void threeTapsSetTheLists();
    void keyboardAlone();
    void closingChangesNothing_data();
    void closingChangesNothing();
    void backspaceTakesBack();
    void badInput_data();
    void badInput();
    void pasteAndDropTakePhotos();
    void photoUprightAndScaledDown();
    void zoomAndPan();
    void photoAreaShare();

private:
    QComboBox *list(int n) const
    {
        return m_form->findChild<QComboBox *>(QStringLiteral("Combo%1").arg(n));
    }
    QString result() const { return m_form->findChild<QLabel *>(QStringLiteral("Label1"))->text(); }

    // Made in init() and destroyed in cleanup(), so neither list choices nor a result carry over
    // from one test or data row to the next.
    std::unique_ptr<Form1> m_form;
    // Lives as long as the test object, so files written by one test remain for the later ones; a
    // file saved again under the same name replaces the earlier one.
    QTemporaryDir m_dir;
    QString m_photo;
};

void TestPhotoBox::init()
{
    m_form = std::make_unique<Form1>();
    m_form->show();
    QVERIFY(QTest::qWaitForWindowExposed(m_form.get()));
    m_photo = Saved(m_dir, QStringLiteral("part.png"), PartPhoto());
}

void TestPhotoBox::cleanup()
{
    m_form.reset();
}

void TestPhotoBox::threeTapsSetTheLists()
{
    // These are declared outside the script because the box's labels can be read only while it is
    // open, whereas the comparisons run after it has closed.
    QStringList instructions;
    QStringList lines;
    bool okBeforeThird = true;
    WithPhotoBox(*m_form, [&](PhotoBox *box) {
        QCOMPARE(box->windowTitle(), QStringLiteral("写真"));
        QVERIFY(box->isModal());
        instructions << Text(box, "PhotoInstruction");
        box->loadFile(m_photo);
        instructions << Text(box, "PhotoInstruction");
        QCOMPARE(box->accessibleDescription(), instructions.last());
        for (int mark = 0; mark < 3; ++mark) {
            // Looked at before each tap, that is with none, one and two marks picked; OK has to be
            // disabled in all three states.
            okBeforeThird = okBeforeThird && !box->findChild<QPushButton *>("PhotoOk")->isEnabled();
            TapMark(box->view(), mark);
            instructions << Text(box, "PhotoInstruction");
        }
        for (const char *name : { "PhotoPick1", "PhotoPick2", "PhotoPick3" })
            lines << Text(box, name);
        QTest::mouseClick(box->findChild<QPushButton *>("PhotoOk"), Qt::LeftButton);
    });
    QCOMPARE(instructions,
             QStringList({ "「写真を選ぶ…」で部品の写真を開くか、貼り付けて下さい。",
                           "1番目の印を押して下さい。", "2番目の印を押して下さい。",
                           "3番目の印（乗数）を押して下さい。",
                           "OKを押すと、3つのリストに色が入ります。" }));
    QVERIFY(okBeforeThird);
    QVERIFY2(lines[0].startsWith("1：黄（次点 ") && lines[0].endsWith("）"), qPrintable(lines[0]));
    QVERIFY2(lines[1].startsWith("2：紫（次点 "), qPrintable(lines[1]));
    QVERIFY2(lines[2].startsWith("3：赤（次点 "), qPrintable(lines[2]));
    QCOMPARE(list(1)->currentText(), QStringLiteral("黄"));
    QCOMPARE(list(2)->currentText(), QStringLiteral("紫"));
    QCOMPARE(list(3)->currentText(), QStringLiteral("赤"));
    // Through 計算's own path.
    QCOMPARE(result(), QStringLiteral("4.7ｍＨです。"));
}

// The arrow keys move the crosshair, Space picks, Return is OK; each pick is announced.
void TestPhotoBox::keyboardAlone()
{
    // A list other than the first is given the focus, so that the last check can tell focus that
    // was put back from focus that merely fell to the start of the form.
    QWidget *focusBefore = list(3);
    focusBefore->setFocus();
    QStringList announced;
    WithPhotoBox(*m_form, [&](PhotoBox *box) {
        box->loadFile(m_photo);
        PhotoView *view = box->view();
        QCOMPARE(QApplication::focusWidget(), view);
        for (const QPoint &mark : Marks) {
            // To the mark's pixel: ten screen pixels a step with Shift, then one.
            for (const auto &[axis, key, back] : { std::tuple{ 0, Qt::Key_Right, Qt::Key_Left },
                                                  std::tuple{ 1, Qt::Key_Down, Qt::Key_Up } }) {
                const double target = axis == 0 ? mark.x() + 0.5 : mark.y() + 0.5;
                const auto at = [&] { return axis == 0 ? view->crosshair().x() : view->crosshair().y(); };
                // The crosshair is in photo coordinates but the keys move it in screen pixels,
                // hence the scale. A distance of 57.6 gives five steps with Shift and seven
                // without, stopping less than one screen pixel short, well inside the disc. A
                // negative distance takes the opposite key, as the crosshair starts from where the
                // previous mark left it.
                const double screen = (target - at()) * view->scale();
                const Qt::Key way = screen > 0 ? key : back;
                for (int i = 0; i < int(std::abs(screen)) / 10; ++i)
                    QTest::keyClick(view, way, Qt::ShiftModifier);
                for (int i = 0; i < int(std::abs(screen)) % 10; ++i)
                    QTest::keyClick(view, way);
            }
            QTest::keyClick(view, Qt::Key_Space);
            if (auto *announcer = box->findChild<Announcer *>())
                announced << announcer->text();
        }
        QTest::keyClick(view, Qt::Key_Return);
    });
    // Comes before the indexing below: if the box had no Announcer, nothing would have been
    // collected and announced[0] would not exist.
    QCOMPARE(announced.size(), 3);
    QVERIFY2(announced[0].startsWith("1番目の印：黄、次点は"), qPrintable(announced[0]));
    QVERIFY2(announced[2].startsWith("3番目の印：赤、次点は"), qPrintable(announced[2]));
    QCOMPARE(list(1)->currentText(), QStringLiteral("黄"));
    QCOMPARE(result(), QStringLiteral("4.7ｍＨです。"));
    // Asks the form and not the application, so the answer is the form's own focus widget even if
    // its window has not become active again.
    QCOMPARE(m_form->focusWidget(), focusBefore);
}

void TestPhotoBox::closingChangesNothing_data()
{
    QTest::addColumn<bool>("escape");
    QTest::newRow("Escape") << true;
    QTest::newRow("キャンセル") << false;
}

void TestPhotoBox::closingChangesNothing()
{
    QFETCH(bool, escape);
    // Index 1 is 茶, while the first mark reads as 黄, so a pick that leaked into the list on
    // closing would show. The other two lists stay unset at -1. All three marks are tapped first,
    // so that there is a complete set of picks to discard.
    list(1)->setCurrentIndex(1);
    WithPhotoBox(*m_form, [&](PhotoBox *box) {
        box->loadFile(m_photo);
        for (int mark = 0; mark < 3; ++mark)
            TapMark(box->view(), mark);
        if (escape)
            QTest::keyClick(box->view(), Qt::Key_Escape);
        else
            QTest::mouseClick(box->findChild<QPushButton *>("PhotoCancel"), Qt::LeftButton);
    });
    QCOMPARE(list(1)->currentText(), QStringLiteral("茶"));
    QCOMPARE(list(2)->currentIndex(), -1);
    QCOMPARE(result(), QString());
}

void TestPhotoBox::backspaceTakesBack()
{
    // Built directly and shown without exec(), so the calls below run in line and need no polling
    // timer.
    PhotoBox box(m_form.get());
    box.show();
    box.loadFile(m_photo);
    TapMark(box.view(), 0);
    TapMark(box.view(), 2); // the wrong mark
    QVERIFY(Text(&box, "PhotoPick2").startsWith("2：赤"));
    QTest::keyClick(box.view(), Qt::Key_Backspace);
    // Only the last pick is taken back: the instruction asks for the second mark again, not the
    // first, and the next tap fills that same place.
    QCOMPARE(Text(&box, "PhotoPick2"), QString());
    QCOMPARE(Text(&box, "PhotoInstruction"), QStringLiteral("2番目の印を押して下さい。"));
    TapMark(box.view(), 1);
    QVERIFY(Text(&box, "PhotoPick2").startsWith("2：紫"));
}

void TestPhotoBox::badInput_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<QString>("message");
    QTest::newRow("not an image") << "notes.txt" << QByteArray("47uH, 2A\n")
                                  << "画像ではないファイルです。写真を選んで下さい。";
    QTest::newRow("empty file") << "empty.jpg" << QByteArray()
                                << "画像ではないファイルです。写真を選んで下さい。";
    // The lengths of this array and the HEIC one are passed explicitly because their bytes include
    // zeros, at which a plain C string would end.
    QTest::newRow("cannot be decoded") << "broken.jpg"
                                       << QByteArray("\xFF\xD8\xFF\xE0\x00\x10JFIF\x00", 11)
                    + QByteArray(64, '\x5A')
                                       << "写真を読み込めませんでした。ファイルが壊れている可能性があります。";
    // The literal is split after \x18 because a hex escape takes in all the hex digits that
    // follow, and the f of "ftyp" is one.
    QTest::newRow("HEIC") << "IMG_0001.HEIC"
                          << QByteArray("\x00\x00\x00\x18" "ftypheic\x00\x00\x00\x00" "mif1heic", 24)
                    + QByteArray(64, '\0')
                          << "この形式の写真は読めません。JPEGかPNGで保存して下さい。";
    // An empty name makes the test paste from the clipboard instead of loading a file.
    QTest::newRow("empty clipboard") << QString() << QByteArray()
                                     << "クリップボードに写真がありません。";
}

// Each gets a box titled 写真 that says what is wrong; the photo and picks before stay.
void TestPhotoBox::badInput()
{
    QFETCH(QString, name);
    QFETCH(QByteArray, bytes);
    QFETCH(QString, message);
    PhotoBox box(m_form.get());
    box.show();
    // A good photo and one pick come first, so that there is a state which the failed input could
    // disturb; the last two checks find it unchanged.
    box.loadFile(m_photo);
    TapMark(box.view(), 0);
    // Cleared for all rows, so that the paste row does not depend on what another test or program
    // left there.
    QApplication::clipboard()->clear();
    const auto [title, text] = MessageOf([&] {
        if (name.isEmpty())
            QTest::keyClick(&box, Qt::Key_V, Qt::ControlModifier);
        else
            box.loadFile(Written(m_dir, name, bytes));
    });
    QCOMPARE(title, QStringLiteral("写真"));
    QCOMPARE(text, message);
    QVERIFY(Text(&box, "PhotoPick1").startsWith("1：黄"));
    QCOMPARE(Text(&box, "PhotoInstruction"), QStringLiteral("2番目の印を押して下さい。"));
}

void TestPhotoBox::pasteAndDropTakePhotos()
{
    PhotoBox box(m_form.get());
    box.show();
    QApplication::clipboard()->setImage(PartPhoto());
    QTest::keyClick(&box, Qt::Key_V, Qt::ControlModifier);
    // The pick made here also serves the drop below: the instruction can return to the first mark
    // only if the new photo clears it.
    TapMark(box.view(), 0);
    QVERIFY(Text(&box, "PhotoPick1").startsWith("1：黄"));

    // A file dropped from a file manager: its URL.
    auto *data = new QMimeData;
    data->setUrls({ QUrl::fromLocalFile(m_photo) });
    // The events are sent straight to the box and hold only a pointer to the data. The test keeps
    // ownership and deletes it after both have been handled.
    QDragEnterEvent enter(QPoint(10, 10), Qt::CopyAction, data, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(&box, &enter);
    QVERIFY(enter.isAccepted());
    QDropEvent drop(QPointF(10, 10), Qt::CopyAction, data, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(&box, &drop);
    QCOMPARE(Text(&box, "PhotoInstruction"), QStringLiteral("1番目の印を押して下さい。"));
    delete data;
}

// A photo turned by its EXIF orientation is shown and read upright; one larger than the
// reading needs is scaled down while it is decoded, its shape kept.
void TestPhotoBox::photoUprightAndScaledDown()
{
    const QImage part = PartPhoto();
    // Stored turned a quarter to the left, with the tag that turns it back.
    const QString turned = Saved(m_dir, QStringLiteral("turned.jpg"),
                                 part.transformed(QTransform().rotate(-90)),
                                 QImageIOHandler::TransformationRotate90);
    const LoadedPhoto upright = LoadPhotoFile(turned);
    QCOMPARE(upright.image.size(), part.size());
    QCOMPARE(upright.image.format(), QImage::Format_RGBA8888);
    PhotoBox box(m_form.get());
    box.show();
    box.loadFile(turned);
    TapMark(box.view(), 0);
    QVERIFY(Text(&box, "PhotoPick1").startsWith("1：黄"));

    const QString large = Saved(m_dir, QStringLiteral("large.jpg"),
                                part.scaled(5000, 3334, Qt::IgnoreAspectRatio));
    const LoadedPhoto scaled = LoadPhotoFile(large);
    QVERIFY(double(scaled.image.width()) * scaled.image.height() <= MostPhotoPixels);
    // The lower bound keeps the reduction modest: a loader that shrank the photo far below the
    // limit would pass the check above but lose detail.
    QVERIFY(scaled.image.width() > 4000);
    QVERIFY(std::abs(scaled.image.width() / double(scaled.image.height()) - 5000 / 3334.0) < 0.01);

    // A BMP is decoded whole before it is scaled: 137 MiB, over Qt's default limit of 128 MiB.
    QImage flat(6400, 5600, QImage::Format_RGB32);
    flat.fill(QColor(235, 235, 230));
    const LoadedPhoto whole = LoadPhotoFile(Saved(m_dir, QStringLiteral("large.bmp"), flat));
    QCOMPARE(whole.problem, PhotoProblem::None);
    QVERIFY(double(whole.image.width()) * whole.image.height() <= MostPhotoPixels);
}

// The wheel zooms about the pointer; a drag pans and does not tap; a tap's disc is three
// screen pixels however far in.
void TestPhotoBox::zoomAndPan()
{
    PhotoBox box(m_form.get());
    box.show();
    box.loadFile(m_photo);
    PhotoView *view = box.view();
    const double fitted = view->scale();
    // In far enough that the photo covers the view both ways: no margin moves it while zooming.
    QTest::keyClick(view, Qt::Key_Plus);
    QVERIFY(std::abs(view->scale() - fitted * 1.25) < 1e-9);
    // Off the centre on purpose: a zoom about the middle of the view would move the photo point
    // under the pointer and fail the check below.
    const QPointF pointer(view->width() * 0.3, view->height() * 0.4);
    const QPointF under = view->toPhoto(pointer);
    // An angle of 240 is two wheel notches of 120, each zooming by 1.25, so the scale grows by
    // 1.25 * 1.25 = 1.5625 on top of the key's 1.25.
    QWheelEvent wheel(pointer, view->mapToGlobal(pointer), {}, { 0, 240 }, Qt::NoButton,
                      Qt::NoModifier, Qt::NoScrollPhase, false);
    QApplication::sendEvent(view, &wheel);
    QVERIFY(std::abs(view->scale() - fitted * 1.25 * 1.5625) < 1e-9);
    QVERIFY((view->toPhoto(pointer) - under).manhattanLength() < 1e-6);

    // Three steps in have been made, so four steps out would end at 0.8 of the fitted scale if
    // nothing held the zoom there.
    for (int i = 0; i < 4; ++i)
        QTest::keyClick(view, Qt::Key_Minus);
    QVERIFY(std::abs(view->scale() - fitted) < 1e-9); // never smaller than the whole photo

    for (int i = 0; i < 8; ++i)
        QTest::keyClick(view, Qt::Key_Plus);
    // A fixed photo point is followed through the drag from (200, 200) to (260, 240); it has to
    // move in the view by the same (60, 40).
    const QPointF before = view->toView(QPointF(300, 200));
    QTest::mousePress(view, Qt::LeftButton, {}, QPoint(200, 200));
    QTest::mouseMove(view, QPoint(230, 220));
    QTest::mouseMove(view, QPoint(260, 240));
    QTest::mouseRelease(view, Qt::LeftButton, {}, QPoint(260, 240));
    QVERIFY((view->toView(QPointF(300, 200)) - before - QPointF(60, 40)).manhattanLength() < 1e-6);
    QCOMPARE(Text(&box, "PhotoPick1"), QString());

    // Starts at 0 so that the check fails if no tap is signalled. The radius arrives in photo
    // pixels, so it shrinks as the scale grows: at a scale of 6 it would be 0.5.
    double radius = 0;
    connect(view, &PhotoView::tapped, this, [&radius](QPointF, double r) { radius = r; });
    QTest::mouseClick(view, Qt::LeftButton, {}, view->toView(QPointF(300, 200)).toPoint());
    QVERIFY(std::abs(radius * view->scale() - 3.0) < 1e-9);
}

void TestPhotoBox::photoAreaShare()
{
    // The box is not shown here, so its sizes have to be settled by the time the constructor
    // returns. The photo area must take at least 80% of the available screen both ways, while the
    // box around it still fits.
    PhotoBox box(m_form.get());
    const QSize available = m_form->screen()->availableSize();
    const QWidget *area = box.view();
    QVERIFY(area->width() >= 0.8 * available.width());
    QVERIFY(area->height() >= 0.8 * available.height());
    QVERIFY(box.width() <= available.width());
    QVERIFY(box.height() <= available.height());
}

QTEST_MAIN(TestPhotoBox)
#include "tst_photobox.moc"
