#pragma once

#include "window/drawing.h"
#include "window/layout.h"

#include <windows.h>

#include <array>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <vector>

namespace makimakin::win32 {

// The drawing from its shapes (window/drawing.h) at `scale` device pixels to a drawing
// pixel, with its edges smoothed, as a top-down 32-bit DIB section of width x height device
// pixels whose top-left pixel is the drawing's; what lies beyond the drawing is its
// background. Drawn once for a DPI and a size: a mark's face is filled on its own, over the
// drawing as it was drawn, when its list's choice changes.
class ScaledDrawing
{
public:
    // Null when GDI+ cannot draw.
    static std::unique_ptr<ScaledDrawing> Render(double scale, int width, int height);
    ~ScaledDrawing();
    ScaledDrawing(const ScaledDrawing &) = delete;
    ScaledDrawing &operator=(const ScaledDrawing &) = delete;
    ScaledDrawing(ScaledDrawing &&) = delete;
    ScaledDrawing &operator=(ScaledDrawing &&) = delete;

    HBITMAP bitmap() const { return bitmap_; }
    // The face of mark `mark` as the lists have it: a device pixel its shapes cover in part
    // shows that part of them over the mark's outline.
    void FillMark(std::size_t mark, const drawing::MarkChoices &choices);

private:
    ScaledDrawing() = default;

    HBITMAP bitmap_ = nullptr;
    std::uint32_t *pixels_ = nullptr;
    // The drawing with its marks' faces in their outline colour, as drawn.
    std::vector<std::uint32_t> drawn_;
    int width_ = 0;
    int height_ = 0;
    double scale_ = 1;
};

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
