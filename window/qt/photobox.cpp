/*
 * Runs the photo dialog: it takes a photo from a file chooser, the clipboard or a drop, collects
 * taps on it and lets the user confirm. Each source ends in take(), which either reports a problem
 * or hands the photo to both m_picks and the view. Taps come back from the view as a signal in
 * photo pixels and are judged by m_picks, which holds the state of the picks. showPicks() copies
 * that state to the labels, the rings and the OK button, so whatever changes m_picks must call it
 * afterwards.
 */
#include "window/qt/photobox.h"

#include "window/layout.h"
#include "window/qt/accessibility.h"
#include "window/qt/geometry.h"
#include "window/qt/photoview.h"
#include "window/qt/unicode.h"
#include "window/texts.h"

#include <QClipboard>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QKeyEvent>
#include <QFileDialog>
#include <QGuiApplication>
#include <QImageReader>
#include <QLabel>
#include <QMessageBox>
#include <QMimeData>
#include <QPushButton>
#include <QScreen>
#include <QStandardPaths>

#include <algorithm>

using namespace makimakin;

namespace {

QString ProblemText(PhotoProblem problem)
{
    // There is no default case, so a compiler that checks enum switches can point out a new
    // problem left without a text.
    switch (problem) {
    case PhotoProblem::NotAnImage: return FromUtf8(texts::NotAnImage);
    case PhotoProblem::Undecodable: return FromUtf8(texts::PhotoUndecodable);
    case PhotoProblem::Unsupported: return FromUtf8(texts::PhotoFormatUnsupported);
    case PhotoProblem::NothingToPaste: return FromUtf8(texts::ClipboardEmpty);
    case PhotoProblem::None: break;
    }
    return {};
}

// The photo area's size in twips: its share of the screen's available width and height.
QSize PhotoAreaTwips(const QWidget *parent)
{
    // Without a parent the primary screen decides, and with no screen at all a size of 1024 by 768
    // is assumed.
    const QScreen *screen = parent != nullptr ? parent->screen() : QGuiApplication::primaryScreen();
    const QSize available = screen != nullptr ? screen->availableSize() : QSize(1024, 768);
    // Rounding up comes before the conversion to twips: 614.4 pixels count as 615, and the cast to
    // int then drops nothing.
    return { static_cast<int>(std::ceil(available.width() * layout::PhotoAreaShare))
                     * layout::TwipsPerPixel,
             static_cast<int>(std::ceil(available.height() * layout::PhotoAreaShare))
                     * layout::TwipsPerPixel };
}

} // namespace

PhotoBox::PhotoBox(QWidget *parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("PhotoBox"));
    setWindowTitle(FromUtf8(texts::PhotoCaption));
    setWindowFlags(windowFlags() & ~Qt::WindowContextHelpButtonHint);
    setAcceptDrops(true);

    const QSize area = PhotoAreaTwips(parent);
    const layout::PhotoBoxLayout box = layout::LayOutPhotoBox(area.width(), area.height());
    // The layout is worked out once, for the parent's screen; the fixed size means that no control
    // has to be moved later.
    setFixedSize(geometry::Pixels(box.width), geometry::Pixels(box.height));

    m_instruction = new QLabel(this);
    m_instruction->setObjectName(QStringLiteral("PhotoInstruction"));
    m_instruction->setGeometry(geometry::Pixels(box.instruction));

    m_view = new PhotoView(this);
    m_view->setObjectName(QStringLiteral("PhotoArea"));
    m_view->setGeometry(geometry::Pixels(box.photo));
    m_view->setAccessibleName(FromUtf8(texts::PhotoAreaName));
    m_view->setAccessibleDescription(FromUtf8(texts::PhotoAreaDescription));

    for (std::size_t i = 0; i < m_lines.size(); ++i) {
        m_lines[i] = new QLabel(this);
        m_lines[i]->setObjectName(QStringLiteral("PhotoPick%1").arg(i + 1));
        m_lines[i]->setGeometry(geometry::Pixels(box.picks[i]));
    }

    m_choose = new QPushButton(FromUtf8(texts::ChoosePhotoCaption), this);
    m_choose->setObjectName(QStringLiteral("PhotoChoose"));
    m_choose->setGeometry(geometry::Pixels(box.choose));
    m_ok = new QPushButton(FromUtf8(texts::OkCaption), this);
    m_ok->setObjectName(QStringLiteral("PhotoOk"));
    m_ok->setGeometry(geometry::Pixels(box.ok));
    m_ok->setDefault(true);
    auto *cancel = new QPushButton(FromUtf8(texts::CancelCaption), this);
    cancel->setObjectName(QStringLiteral("PhotoCancel"));
    cancel->setGeometry(geometry::Pixels(box.cancel));

    m_announcer = new Announcer(this);

    connect(m_choose, &QPushButton::clicked, this, &PhotoBox::choosePhoto);
    connect(m_ok, &QPushButton::clicked, this, &QDialog::accept);
    connect(cancel, &QPushButton::clicked, this, &QDialog::reject);
    connect(m_view, &PhotoView::tapped, this, &PhotoBox::tap);
    // This writes to the labels, the view and the OK button, so it has to come after they are all
    // created.
    showPicks();
    m_choose->setFocus();
}

PhotoBox::~PhotoBox() = default;

void PhotoBox::choosePhoto()
{
    // The formats this Qt reads, so that the chooser offers photos first; in both cases, as
    // a camera names its files IMG_0001.JPG and some choosers match case.
    QStringList patterns;
    for (const QByteArray &format : QImageReader::supportedImageFormats()) {
        const QString suffix = QString::fromLatin1(format);
        patterns << QStringLiteral("*.") + suffix << QStringLiteral("*.") + suffix.toUpper();
    }
    const QString path = QFileDialog::getOpenFileName(
            this, FromUtf8(texts::PhotoCaption),
            QStandardPaths::writableLocation(QStandardPaths::PicturesLocation),
            QStringLiteral("%1 (%2);;%3 (*)")
                    .arg(FromUtf8(texts::PhotoFiles), patterns.join(QLatin1Char(' ')),
                         FromUtf8(texts::AllFiles)));
    // A cancelled chooser gives an empty path, and the current photo and picks then stay.
    if (!path.isEmpty())
        loadFile(path);
}

void PhotoBox::loadFile(const QString &path)
{
    take(LoadPhotoFile(path));
}

void PhotoBox::paste()
{
    // The second argument is the problem to report when the clipboard holds neither an image nor a
    // local file.
    take(LoadPhotoData(QGuiApplication::clipboard()->mimeData(), PhotoProblem::NothingToPaste));
}

void PhotoBox::dragEnterEvent(QDragEnterEvent *event)
{
    // Whether a URL leads to a readable photo is not checked here; the drop loads it, and take()
    // reports a failure.
    if (event->mimeData()->hasImage() || event->mimeData()->hasUrls())
        event->acceptProposedAction();
}

void PhotoBox::dropEvent(QDropEvent *event)
{
    event->acceptProposedAction();
    take(LoadPhotoData(event->mimeData(), PhotoProblem::NotAnImage));
}

// Keys the buttons and the photo leave alone come here, wherever the focus is in the box.
void PhotoBox::keyPressEvent(QKeyEvent *event)
{
    // The = key zooms in as well, since + is its shifted character on many keyboards. Keys not
    // handled here go on to QDialog, which closes the box on Escape.
    if (event->matches(QKeySequence::Paste))
        paste();
    else if (event->key() == Qt::Key_Backspace)
        takeBack();
    else if (event->key() == Qt::Key_Plus || event->key() == Qt::Key_Equal)
        m_view->zoomByKey(PhotoView::ZoomStep);
    else if (event->key() == Qt::Key_Minus)
        m_view->zoomByKey(1.0 / PhotoView::ZoomStep);
    else
        QDialog::keyPressEvent(event);
}

void PhotoBox::take(const LoadedPhoto &loaded)
{
    // Leaving here keeps the earlier photo, its picks and its rings in use.
    if (loaded.problem != PhotoProblem::None) {
        QMessageBox message(QMessageBox::Warning, FromUtf8(texts::PhotoCaption),
                            ProblemText(loaded.problem), QMessageBox::Ok, this);
        message.setTextFormat(Qt::PlainText);
        message.exec();
        return;
    }
    // m_picks is given a bare pointer into m_photo, not a share of the image. The member is
    // therefore set first, and m_picks must get the new pointer before it is used again, as this
    // assignment may free the old pixels. Anything that later writes to m_photo could move them
    // too. With four bytes a pixel, a photo of 1000 by 800 is passed as 3,200,000 bytes.
    m_photo = loaded.image;
    m_picks.SetPhoto({ m_photo.width(), m_photo.height(),
                       { m_photo.constBits(), static_cast<std::size_t>(m_photo.sizeInBytes()) } });
    // The view drops its rings here, so showPicks() has to follow for the rings to match m_picks.
    m_view->setPhoto(m_photo);
    showPicks();
    m_view->setFocus();
}

void PhotoBox::tap(QPointF photoPoint, double photoRadius)
{
    // A tap that m_picks turns down changes neither the display nor the announcement.
    if (!m_picks.Tap(photoPoint.x(), photoPoint.y(), photoRadius))
        return;
    showPicks();
    // The newest pick is taken to be the last: after the second tap its index is 1.
    m_announcer->announce(FromUtf8(m_picks.Announcement(m_picks.Count() - 1)));
}

void PhotoBox::takeBack()
{
    m_picks.TakeBack();
    showPicks();
}

void PhotoBox::showPicks()
{
    const QString instruction = FromUtf8(m_picks.Instruction());
    m_instruction->setText(instruction);
    setAccessibleDescription(instruction);
    for (std::size_t i = 0; i < m_lines.size(); ++i)
        m_lines[i]->setText(FromUtf8(m_picks.Line(i)));
    // The rings go over in photo pixels and in the order of the picks, which gives them their
    // numbers in the view.
    std::vector<QPointF> rings(m_picks.Picks().size());
    std::transform(m_picks.Picks().begin(), m_picks.Picks().end(), rings.begin(),
                   [](const PhotoPicks::Pick &pick) { return QPointF(pick.x, pick.y); });
    m_view->setRings(rings);
    m_ok->setEnabled(m_picks.Complete());
}
