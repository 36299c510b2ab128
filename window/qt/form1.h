#pragma once

#include "core/evaluation.h"
#include "window/reverselookup.h"

#include <QWidget>

#include <cstddef>

class Announcer;
class QAction;
class QComboBox;
class QLabel;
class QMenuBar;
class QPushButton;
class PictureBox;

// The program's one window. The colour lists sit on a drawing of the inductor; "計算"
// reads them, hands the texts to the evaluation in core/ and shows the sentence it
// returns in the result field. Only the command handlers act on the user's behalf.
class Form1 final : public QWidget
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(Form1)

public:
    explicit Form1(QWidget *parent = nullptr);
    ~Form1() override;

    // The message-box texts; their two lines are separated by a lone carriage return.
    static QString MissingSelectionTitle();
    static QString MissingSelectionText();
    static QString AboutTitle();
    static QString AboutText();
    static QString ReverseLookupTitle();

    // The menu bar, and the client area below it that holds the controls.
    QMenuBar *menuBar() const { return m_menuBar; }
    QWidget *centralWidget() const { return m_client; }

public slots:
    void Command1_Click();
    void ver_Click();
    void reverse_Click();
    void photo_Click();

private:
    void DescribeForScreenReaders();
    makimakin::BandSelection CurrentSelection() const;
    void ShowResult(const QString &text);
    void ShowMissingSelectionWarning();
    void ShowAboutBox();
    void ShowReverseLookupMessage(makimakin::MessageKind kind, const QString &text);
    void ChooseColours(const makimakin::BandSelection &selection);
    void PaintMark(std::size_t mark, const QComboBox *list);

    QLabel *Label2 = nullptr;
    PictureBox *Picture1 = nullptr;
    QComboBox *Combo1 = nullptr;
    QComboBox *Combo2 = nullptr;
    QComboBox *Combo3 = nullptr;
    QPushButton *Command1 = nullptr;
    QLabel *Label1 = nullptr;
    QAction *ver = nullptr;
    QAction *reverse = nullptr;
    QAction *photo = nullptr;
    QMenuBar *m_menuBar = nullptr;
    QWidget *m_client = nullptr;
    Announcer *announcer = nullptr; // what screen readers are told without moving the focus
};
