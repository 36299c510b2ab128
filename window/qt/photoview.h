#pragma once

#include <QImage>
#include <QPointF>
#include <QWidget>

#include <vector>

// The photo in the 写真 box: shown whole and fitted until the wheel, a pinch or the + and −
// keys zoom it about the pointer; a drag pans it, a click taps it. From the keyboard the
// arrow keys move a crosshair (with Shift, ten pixels at a time) and Space taps where it is.
// Taps go out in photo pixels, with the radius that TapRadius screen pixels cover there.
class PhotoView final : public QWidget
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(PhotoView)

public:
    // A step of the + and − keys and of one notch of the wheel.
    static constexpr double ZoomStep = 1.25;

    explicit PhotoView(QWidget *parent);
    ~PhotoView() override;

    void setPhoto(const QImage &photo);
    void setRings(const std::vector<QPointF> &rings);

    // Screen pixels per photo pixel, and where the photo's corner is in the view.
    double scale() const { return m_scale; }
    QPointF toPhoto(QPointF viewPoint) const;
    QPointF toView(QPointF photoPoint) const;
    QPointF crosshair() const { return m_crosshair; }

    // Zooms by the factor about a point of the view.
    void zoomAbout(QPointF viewPoint, double factor);
    // Zooms about the pointer where it is over the photo, else about the crosshair.
    void zoomByKey(double factor);

signals:
    void tapped(QPointF photoPoint, double photoRadius);

protected:
    void paintEvent(QPaintEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;
    void wheelEvent(QWheelEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;
    bool event(QEvent *event) override;

private:
    void fit();
    void keepInView();
    void tapAt(QPointF photoPoint);
    double fittedScale() const;

    QImage m_photo;
    std::vector<QPointF> m_rings;
    double m_scale = 1.0;
    QPointF m_offset;
    bool m_fitted = true; // refitted on resize until the user zooms or pans
    QPointF m_crosshair;
    QPointF m_pressed;
    bool m_panning = false;
    bool m_pressing = false;
};
