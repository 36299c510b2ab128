#pragma once

#include "window/drawing.h"

#include <QFrame>
#include <QLine>
#include <QList>
#include <QPixmap>

#include <cstddef>
#include <optional>

// A framed box that shows the inductor drawing at its top-left corner, unscaled and clipped,
// its three marks filled with the colours chosen, and straight lines drawn over it and beneath
// its child controls. Positions of children and lines are relative to the client area, whose
// origin is the drawing's top-left pixel. At 1:1 the drawing is the bitmap it was given; at
// any other scale it is drawn from its shapes, so that its edges stay smooth.
class PictureBox final : public QFrame
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(PictureBox)

public:
    explicit PictureBox(QPixmap picture, QWidget *parent = nullptr);

    void addLine(const QLine &line);
    void placeChild(QWidget *child, const QRect &clientRect);
    // The colour chosen in the mark's list, or none.
    void setMarkChoice(std::size_t mark, std::optional<makimakin::layout::Rgb> chosen);

    QPoint clientOrigin() const;
    const QPixmap &picture() const { return m_picture; }
    const QList<QLine> &lines() const { return m_lines; }

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    QPixmap m_picture;
    QList<QLine> m_lines;
    makimakin::drawing::MarkChoices m_choices;
};
