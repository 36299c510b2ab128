#pragma once

#include <QComboBox>
#include <QWidget>

// What the form tells screen readers beyond names and descriptions, for readers that act
// only on what they are sent (Orca ignores name changes of labels and of lists, and reads
// no value from a closed list).

// Installs the form's accessible interfaces: the form as a window, the picture box as a
// grouping rather than a window, the colour lists with their colour as their text, and the
// announcer. Call before the controls are made: Qt makes a control's interface at its first event
// and keeps it.
void InstallAccessibleInterfaces();

// A colour list: a QComboBox in all but its accessible interface, which also offers its
// colour, or that none is chosen, as its text.
class ColourList final : public QComboBox
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(ColourList)

public:
    ColourList() = default;
    ~ColourList() override;
};

// An invisible, empty widget whose one purpose is to be announced: each announce() puts
// the text on the accessibility bus as a notification, which screen readers speak at once
// without moving the focus, also when it is the same text as before.
class Announcer final : public QWidget
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(Announcer)

public:
    explicit Announcer(QWidget *parent);

    void announce(const QString &text);
    // Announces the colour of a list each time it changes, whichever way it was chosen.
    void announceChoices(QComboBox *list);

    const QString &text() const { return m_text; }

private:
    QString m_text;
};
