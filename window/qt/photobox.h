#pragma once

#include "core/evaluation.h"
#include "window/photopicks.h"
#include "window/qt/photofile.h"

#include <QDialog>
#include <QImage>

#include <array>
#include <optional>

class Announcer;
class QLabel;
class QPushButton;
class PhotoView;

// The 写真 box: a photo of the part, three taps on its marks, and OK to set the lists. The
// photo comes from 写真を選ぶ…, a paste or a drop; what cannot be read gets a box titled 写真
// and changes nothing.
class PhotoBox final : public QDialog
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(PhotoBox)

public:
    explicit PhotoBox(QWidget *parent);
    ~PhotoBox() override;

    // The three colours once three marks are picked.
    std::optional<makimakin::BandSelection> selection() const { return m_picks.Selection(); }
    PhotoView *view() const { return m_view; }

    void loadFile(const QString &path);
    void paste();

protected:
    void dragEnterEvent(QDragEnterEvent *event) override;
    void dropEvent(QDropEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;

private:
    void choosePhoto();
    void take(const makimakin::LoadedPhoto &loaded);
    void tap(QPointF photoPoint, double photoRadius);
    void takeBack();
    void showPicks();

    makimakin::PhotoPicks m_picks;
    QImage m_photo; // the pixels the picks read; kept while they do
    PhotoView *m_view = nullptr;
    QLabel *m_instruction = nullptr;
    std::array<QLabel *, 3> m_lines{};
    QPushButton *m_choose = nullptr;
    QPushButton *m_ok = nullptr;
    Announcer *m_announcer = nullptr;
};
