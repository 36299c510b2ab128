#include "window/qt/form1.h"

#include "app/identity.h"
#include "core/colourcode.h"
#include "window/drawing.h"
#include "window/qt/accessibility.h"
#include "window/qt/clientarea.h"
#include "window/qt/colours.h"
#include "window/qt/fonts.h"
#include "window/qt/geometry.h"
#include "window/qt/images.h"
#include "window/qt/photobox.h"
#include "window/qt/picturebox.h"
#include "window/qt/placement.h"
#include "window/qt/reverselookupbox.h"
#include "window/qt/style.h"
#include "window/qt/unicode.h"
#include "window/reverselookup.h"
#include "window/texts.h"

#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QLabel>
#include <QLocale>
#include <QMenuBar>
#include <QMessageBox>
#include <QPushButton>
#include <QScreen>
#include <QVBoxLayout>
#include <QWindow>

using namespace makimakin;

namespace {

std::string ToUtf8(const QString &text)
{
    return text.toStdString();
}

template<std::size_t N>
QComboBox *NewColourList(const std::array<std::string_view, N> &names, const QString &objectName)
{
    auto *combo = new ColourList;
    combo->setObjectName(objectName);
    combo->setEditable(false);
    for (const std::string_view name : names) {
        const QString text = FromUtf8(name);
        combo->addItem(text, text);
    }
    combo->setCurrentIndex(-1); // nothing chosen until the user chooses
    return combo;
}

NumberSeparators LocaleSeparators()
{
    const QLocale locale = QLocale::system();
    return { ToUtf8(locale.decimalPoint()), ToUtf8(locale.groupSeparator()) };
}

} // namespace

Form1::Form1(QWidget *parent) : QWidget(parent)
{
    // Before any control exists: Qt makes a control's accessible interface at its first event.
    InstallAccessibleInterfaces();
    InstallGothicSubstitutes();
    // Before the menu bar exists, and before the application's font is set: a new style
    // resets the fonts the desktop gives each kind of widget.
    InstallFormStyle();
    // The application's font rather than the form's, so that the windows the form opens
    // (message boxes, the lists' pop-ups) show the same Japanese face.
    QApplication::setFont(
            FormFont(FromUtf8(texts::Instruction), geometry::Pixels(layout::Label2).size()));

    setWindowTitle(QString::fromUtf8(identity::Name));
    setWindowIcon(QIcon(WindowIconImage()));
    setWindowFlags(Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint
                   | Qt::WindowSystemMenuHint | Qt::WindowMinimizeButtonHint
                   | Qt::WindowCloseButtonHint);

    // A plain window with a menu bar above its client area: a main window's docks, tool bars
    // and their animations would be code and memory for nothing here.
    m_menuBar = new QMenuBar(this);
    ver = m_menuBar->addAction(FromUtf8(texts::VerCaption));
    ver->setObjectName(QStringLiteral("ver"));
    reverse = m_menuBar->addAction(FromUtf8(texts::ReverseCaption));
    reverse->setObjectName(QStringLiteral("reverse"));
    photo = m_menuBar->addAction(FromUtf8(texts::PhotoCaption));
    photo->setObjectName(QStringLiteral("photo"));

    auto *client = new QWidget(this);
    client->setObjectName(QStringLiteral("Form1Client"));
    client->setBackgroundRole(QPalette::Button);
    client->setAutoFillBackground(true);
    // Its own font, which a desktop that sets the application's font after start (qt6ct,
    // KDE) does not replace: the instruction's size was chosen to fit its box.
    client->setFont(QApplication::font());
    m_client = client;
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->setMenuBar(m_menuBar);
    layout->addWidget(client);

    Label2 = new QLabel(FromUtf8(texts::Instruction), client);
    Label2->setObjectName(QStringLiteral("Label2"));
    Label2->setWordWrap(true);
    Label2->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    Label2->setGeometry(geometry::Pixels(layout::Label2));

    Picture1 = new PictureBox(InductorDrawing(), client);
    Picture1->setObjectName(QStringLiteral("Picture1"));
    Picture1->setFocusPolicy(Qt::StrongFocus);
    Picture1->setGeometry(geometry::Pixels(layout::Picture1));
    for (const auto &line : { layout::Line1, layout::Line2, layout::Line3 })
        Picture1->addLine(geometry::Pixels(line));

    Combo1 = NewColourList(DigitList(), QStringLiteral("Combo1"));
    Combo2 = NewColourList(DigitList(), QStringLiteral("Combo2"));
    Combo3 = NewColourList(MultiplierList(), QStringLiteral("Combo3"));
    Picture1->placeChild(Combo1, geometry::Pixels(layout::Combo1));
    Picture1->placeChild(Combo2, geometry::Pixels(layout::Combo2));
    Picture1->placeChild(Combo3, geometry::Pixels(layout::Combo3));

    Command1 = new QPushButton(FromUtf8(texts::CalculateCaption));
    Command1->setObjectName(QStringLiteral("Command1"));
    Command1->setFont(GothicFont(layout::ButtonFontPointSize));
    Picture1->placeChild(Command1, geometry::Pixels(layout::Command1));

    Label1 = new QLabel(client);
    Label1->setObjectName(QStringLiteral("Label1"));
    Label1->setFrameStyle(QFrame::WinPanel | QFrame::Sunken);
    Label1->setFont(GothicFont(layout::ResultFontPointSize, true));
    Label1->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    SetResultFieldColours(Label1);
    Label1->setGeometry(geometry::Pixels(layout::Label1));

    DescribeForScreenReaders();

    setTabOrder(Picture1, Command1);
    setTabOrder(Command1, Combo1);
    setTabOrder(Combo1, Combo2);
    setTabOrder(Combo2, Combo3);
    Picture1->setFocus();

    connect(Command1, &QPushButton::clicked, this, &Form1::Command1_Click);
    // Queued: chosen from the keyboard, the menu bar holds the keyboard until its key press
    // is handled, and a box opened inside that would leave the menu bar holding it after the
    // box closes.
    connect(ver, &QAction::triggered, this, &Form1::ver_Click, Qt::QueuedConnection);
    connect(reverse, &QAction::triggered, this, &Form1::reverse_Click, Qt::QueuedConnection);
    connect(photo, &QAction::triggered, this, &Form1::photo_Click, Qt::QueuedConnection);
    // Each mark shows its list's colour as soon as it is chosen.
    for (std::size_t mark = 0; const QComboBox *list : { Combo1, Combo2, Combo3 }) {
        connect(list, &QComboBox::currentIndexChanged, this,
                [this, mark, list] { PaintMark(mark, list); });
        ++mark;
    }

    // The client area has its fixed size below the menu bar, however high that is; the frame
    // stays resizable (except on Wayland), and resizing moves nothing.
    KeepClientArea(
            this, m_menuBar,
            { geometry::Pixels(layout::ClientWidth), geometry::Pixels(layout::ClientHeight) });
    create();
    CentreOnScreen(this);
}

Form1::~Form1() = default;

QString Form1::MissingSelectionTitle()
{
    return FromUtf8(texts::MissingSelectionTitle);
}

QString Form1::MissingSelectionText()
{
    return FromUtf8(texts::MissingSelectionText);
}

QString Form1::AboutTitle()
{
    return FromUtf8(texts::AboutTitle);
}

QString Form1::AboutText()
{
    return QString::fromStdString(texts::AboutText());
}

QString Form1::ReverseLookupTitle()
{
    return FromUtf8(texts::ReverseCaption);
}

BandSelection Form1::CurrentSelection() const
{
    return { ToUtf8(Combo1->currentData().toString()), ToUtf8(Combo2->currentData().toString()),
             ToUtf8(Combo3->currentData().toString()) };
}

void Form1::DescribeForScreenReaders()
{
    // Each colour as it is chosen, and each result, are announced.
    announcer = new Announcer(centralWidget());
    for (QComboBox *list : { Combo1, Combo2, Combo3 })
        announcer->announceChoices(list);

    // On Linux a list's accessible name is its chosen colour, and what the list is comes
    // from the label that names it as its buddy; these labels are never shown.
    const auto nameList = [this](QComboBox *list, const QString &name, const QString &description) {
        auto *label = new QLabel(name, list->parentWidget());
        label->setBuddy(list);
        label->hide();
        list->setAccessibleDescription(description);
    };
    nameList(Combo1, FromUtf8(texts::Combo1Name), FromUtf8(texts::Combo1Description));
    nameList(Combo2, FromUtf8(texts::Combo2Name), FromUtf8(texts::Combo2Description));
    nameList(Combo3, FromUtf8(texts::Combo3Name), FromUtf8(texts::Combo3Description));

    Picture1->setAccessibleName(FromUtf8(texts::Picture1Name));
    Picture1->setAccessibleDescription(FromUtf8(texts::Picture1Description));
    Command1->setAccessibleDescription(FromUtf8(texts::Command1Description));
    Label1->setAccessibleName(FromUtf8(texts::ResultFieldName));
}

void Form1::ShowResult(const QString &text)
{
    Label1->setFont(FontCovering(Label1->font(), text));
    Label1->setText(text);
    // The new name carries the result for readers that read the field; the announcement
    // is what they speak at once.
    Label1->setAccessibleName(FromUtf8(texts::ResultFieldName)
                              + FromUtf8(texts::ResultNameSeparator) + text);
    announcer->announce(text);
}

void Form1::Command1_Click()
{
    const EvaluationOutcome outcome = EvaluateSelection(CurrentSelection(), LocaleSeparators());
    if (const auto *result = std::get_if<Result>(&outcome))
        ShowResult(FromUtf8(result->text));
    else
        ShowMissingSelectionWarning();
}

void Form1::ver_Click()
{
    ShowAboutBox();
}

void Form1::reverse_Click()
{
    // A value the marks cannot state brings the box back with the text as typed, to correct.
    QString typed;
    while (true) {
        ReverseLookupBox box(this);
        box.setTypedText(typed);
        if (box.exec() != QDialog::Accepted)
            return;
        typed = box.typedText();
        const ReverseLookupAnswer answer = ReverseLookUp(ToUtf8(typed), LocaleSeparators());
        if (const auto *message = std::get_if<ReverseLookupMessage>(&answer)) {
            ShowReverseLookupMessage(message->kind, FromUtf8(message->text));
            if (message->kind == MessageKind::NotStatable)
                continue;
            return;
        }
        ChooseColours(std::get<BandSelection>(answer));
        return;
    }
}

void Form1::photo_Click()
{
    PhotoBox box(this);
    if (box.exec() != QDialog::Accepted)
        return;
    if (const auto selection = box.selection())
        ChooseColours(*selection);
}

void Form1::ChooseColours(const BandSelection &selection)
{
    const auto choose = [](QComboBox *list, const std::string &text) {
        list->setCurrentIndex(list->findData(FromUtf8(text)));
    };
    choose(Combo1, selection.first);
    choose(Combo2, selection.second);
    choose(Combo3, selection.multiplier);
    // The result as 計算 shows it, by the same way.
    Command1_Click();
}

void Form1::PaintMark(std::size_t mark, const QComboBox *list)
{
    Picture1->setMarkChoice(mark, drawing::ChosenColour(ToUtf8(list->currentData().toString())));
}

namespace {

void ShowMessage(QWidget *owner, QMessageBox::Icon icon, const QString &title, const QString &text)
{
    QMessageBox box(icon, title, text, QMessageBox::Ok, owner);
    box.setTextFormat(Qt::PlainText);
    box.exec();
}

} // namespace

void Form1::ShowMissingSelectionWarning()
{
    ShowMessage(this, QMessageBox::Warning, MissingSelectionTitle(), MissingSelectionText());
}

void Form1::ShowAboutBox()
{
    ShowMessage(this, QMessageBox::Information, AboutTitle(), AboutText());
}

void Form1::ShowReverseLookupMessage(MessageKind kind, const QString &text)
{
    ShowMessage(this,
                kind == MessageKind::Unreadable ? QMessageBox::Warning : QMessageBox::Information,
                ReverseLookupTitle(), text);
}
