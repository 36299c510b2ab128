#pragma once

#include <QFrame>
#include <QLine>
#include <QList>
#include <QPixmap>

// A framed box that shows a bitmap at its top-left corner, unscaled and clipped, with
// straight lines drawn over it and beneath its child controls. Positions of children and
// lines are relative to the client area, whose origin is the bitmap's top-left pixel.
class PictureBox final : public QFrame
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(PictureBox)

public:
    explicit PictureBox(QPixmap picture, QWidget *parent = nullptr);

    void addLine(const QLine &line);
    void placeChild(QWidget *child, const QRect &clientRect);

    QPoint clientOrigin() const;
    const QPixmap &picture() const { return m_picture; }
    const QList<QLine> &lines() const { return m_lines; }

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    QPixmap m_picture;
    QList<QLine> m_lines;
};
