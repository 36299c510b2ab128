#pragma once

#include "window/layout.h"

#include <windows.h>

#include <array>

namespace makimakin::win32 {

// The drawing from its shapes (window/drawing.h) at `scale` device pixels to a drawing
// pixel, with its edges smoothed, as a top-down 32-bit DIB section of width x height device
// pixels whose top-left pixel is the drawing's; what lies beyond the drawing is its
// background. Each mark's face shows its colour. Null when GDI+ cannot draw.
HBITMAP RenderDrawing(double scale, int width, int height,
                      const std::array<layout::Rgb, 3> &markColours);

// GDI+ for the whole run of the program, started before the first window is drawn.
class GdiplusLifetime
{
public:
    GdiplusLifetime();
    ~GdiplusLifetime();
    GdiplusLifetime(const GdiplusLifetime &) = delete;
    GdiplusLifetime &operator=(const GdiplusLifetime &) = delete;
    GdiplusLifetime(GdiplusLifetime &&) = delete;
    GdiplusLifetime &operator=(GdiplusLifetime &&) = delete;

private:
    ULONG_PTR token_ = 0;
};

} // namespace makimakin::win32
