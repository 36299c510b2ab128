/*
 * Renders the shape drawing at any scale into a 32-bit DIB section and recolours single marks in
 * it afterwards. Render has DrawSamples paint the shapes through GDI+ on a larger bitmap, averages
 * each block of samples into one device pixel, and keeps the result twice: in drawn_, which stays
 * as it is, and in the DIB section that gets shown. FillMark mixes a mark's colours over drawn_
 * and writes to the DIB section, without GDI+. A GdiplusLifetime has to be alive while Render
 * runs.
 */
#include "window/win32/vectordrawing.h"

#include "window/drawing.h"

// GDI+ needs the COM declarations that WIN32_LEAN_AND_MEAN leaves out of windows.h.
#include <objidl.h>

#include <gdiplus.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <memory>
#include <vector>

namespace makimakin::win32 {

namespace {

namespace gp = Gdiplus::DllExports;

// Each device pixel is drawn as this many samples across and down, and shows their average.
// GDI+ smooths edges itself on Windows, but Wine's GDI+ fills whole pixels only; the samples
// smooth them the same on both.
constexpr int Samples = 4;

// Packs an opaque colour: red 0x12, green 0x34 and blue 0x56 give 0xFF123456. Channels must lie in
// 0 to 255, or they would spill into their neighbours.
Gdiplus::ARGB Argb(const layout::Rgb &colour)
{
    return 0xFF000000U | static_cast<Gdiplus::ARGB>(colour.red) << 16U
            | static_cast<Gdiplus::ARGB>(colour.green) << 8U
            | static_cast<Gdiplus::ARGB>(colour.blue);
}

// The flat GDI+ API hands out raw handles, each kind with its own release function; these deleters
// let unique_ptr call the right one on every way out.
struct GraphicsDeleter
{
    void operator()(Gdiplus::GpGraphics *graphics) const { gp::GdipDeleteGraphics(graphics); }
};
struct ImageDeleter
{
    void operator()(Gdiplus::GpBitmap *bitmap) const { gp::GdipDisposeImage(bitmap); }
};
struct BrushDeleter
{
    void operator()(Gdiplus::GpSolidFill *brush) const { gp::GdipDeleteBrush(brush); }
};
struct PathDeleter
{
    void operator()(Gdiplus::GpPath *path) const { gp::GdipDeletePath(path); }
};

// Draws on one graphics in drawing pixels; remembers the first failure.
class Painter
{
public:
    // The graphics is borrowed: it must outlive the painter, and its owner deletes it.
    explicit Painter(Gdiplus::GpGraphics *graphics) : graphics_(graphics) { }

    bool ok() const { return status_ == Gdiplus::Ok; }

    void FillRect(const drawing::PixelRect &rect, const layout::Rgb &colour)
    {
        // A null brush means its creation failed; Brush has already recorded that, so skipping the
        // fill loses no error.
        std::unique_ptr<Gdiplus::GpSolidFill, BrushDeleter> brush = Brush(colour);
        if (brush)
            Check(gp::GdipFillRectangleI(graphics_, brush.get(), rect.left, rect.top, rect.width,
                                         rect.height));
    }

    void FillRoundedRect(const drawing::PixelRect &rect, double radius, const layout::Rgb &colour)
    {
        Gdiplus::GpPath *created = nullptr;
        Check(gp::GdipCreatePath(Gdiplus::FillModeAlternate, &created));
        // Owned straight away, so the early return below frees the path too.
        const std::unique_ptr<Gdiplus::GpPath, PathDeleter> path(created);
        std::unique_ptr<Gdiplus::GpSolidFill, BrushDeleter> brush = Brush(colour);
        if (!path || !brush)
            return;
        const auto left = static_cast<float>(rect.left);
        const auto top = static_cast<float>(rect.top);
        const auto right = static_cast<float>(rect.right());
        const auto bottom = static_cast<float>(rect.bottom());
        // GDI+ takes an arc by the box around its full ellipse, hence the diameter. With radius 3
        // and a right edge at 30, the box of a right-hand corner starts at 30 - 6 = 24.
        const auto diameter = static_cast<float>(2 * radius);
        // The four corners clockwise from the top left; GDI+ joins them by the straight edges.
        Check(gp::GdipAddPathArc(path.get(), left, top, diameter, diameter, 180, 90));
        Check(gp::GdipAddPathArc(path.get(), right - diameter, top, diameter, diameter, 270, 90));
        Check(gp::GdipAddPathArc(path.get(), right - diameter, bottom - diameter, diameter,
                                 diameter, 0, 90));
        Check(gp::GdipAddPathArc(path.get(), left, bottom - diameter, diameter, diameter, 90, 90));
        Check(gp::GdipClosePathFigure(path.get()));
        // Filled only if no step has failed so far, on this path or in earlier painting.
        if (ok())
            Check(gp::GdipFillPath(graphics_, brush.get(), path.get()));
    }

    // Later calls still run after a failure, but their status cannot replace the first one, so a
    // single ok() at the end covers the whole painting.
    void Check(Gdiplus::GpStatus status)
    {
        if (ok())
            status_ = status;
    }

private:
    std::unique_ptr<Gdiplus::GpSolidFill, BrushDeleter> Brush(const layout::Rgb &colour)
    {
        Gdiplus::GpSolidFill *brush = nullptr;
        Check(gp::GdipCreateSolidFill(Argb(colour), &brush));
        return std::unique_ptr<Gdiplus::GpSolidFill, BrushDeleter>(brush);
    }

    Gdiplus::GpGraphics *graphics_;
    Gdiplus::GpStatus status_ = Gdiplus::Ok;
};

// The drawing's shapes but those that show the lists' choices, whose place keeps the marks'
// outline colour.
void DrawShapes(Painter &painter)
{
    // Array order is painting order: a later shape covers an earlier one where they overlap.
    for (const drawing::Shape &shape : drawing::Shapes) {
        if (drawing::ShowsChoice(shape))
            continue;
        // Empty choices will do, since the shapes that depend on a choice were skipped above.
        const layout::Rgb colour = drawing::ColourOf(shape, {});
        if (shape.cornerRadius > 0)
            painter.FillRoundedRect(shape.rect, shape.cornerRadius, colour);
        else
            painter.FillRect(shape.rect, colour);
    }
}

// The drawing at `Samples` times the size, as 0xAARRGGBB rows top to bottom; empty when GDI+
// fails.
std::vector<std::uint32_t> DrawSamples(double scale, int width, int height)
{
    // Width and height count samples here, not device pixels; the caller has already multiplied
    // them.
    Gdiplus::GpBitmap *created = nullptr;
    if (gp::GdipCreateBitmapFromScan0(width, height, 0, PixelFormat32bppARGB, nullptr, &created)
        != Gdiplus::Ok)
        return {};
    const std::unique_ptr<Gdiplus::GpBitmap, ImageDeleter> bitmap(created);
    {
        // The graphics lives only in this block, so painting is finished and its handle released
        // before the bitmap is locked for reading.
        Gdiplus::GpGraphics *graphics = nullptr;
        if (gp::GdipGetImageGraphicsContext(bitmap.get(), &graphics) != Gdiplus::Ok)
            return {};
        const std::unique_ptr<Gdiplus::GpGraphics, GraphicsDeleter> owner(graphics);
        Painter painter(graphics);
        painter.Check(gp::GdipSetSmoothingMode(graphics, Gdiplus::SmoothingModeAntiAlias));
        // A pixel covers the square from its coordinates to the next, as in the drawing.
        painter.Check(gp::GdipSetPixelOffsetMode(graphics, Gdiplus::PixelOffsetModeHalf));
        // What lies beyond the drawing is its background.
        painter.Check(gp::GdipGraphicsClear(graphics, Argb(drawing::Background)));
        // Lets the shapes keep their drawing coordinates: at scale 1.5 one drawing pixel spans 1.5
        // * 4 = 6 samples each way.
        const auto factor = static_cast<float>(scale * Samples);
        painter.Check(
                gp::GdipScaleWorldTransform(graphics, factor, factor, Gdiplus::MatrixOrderPrepend));
        DrawShapes(painter);
        if (!painter.ok())
            return {};
    }
    Gdiplus::Rect all{ 0, 0, width, height };
    Gdiplus::BitmapData data{};
    if (gp::GdipBitmapLockBits(bitmap.get(), &all, Gdiplus::ImageLockModeRead, PixelFormat32bppARGB,
                               &data)
        != Gdiplus::Ok)
        return {};
    std::vector<std::uint32_t> samples(static_cast<std::size_t>(width)
                                       * static_cast<std::size_t>(height));
    const auto *rows = static_cast<const unsigned char *>(data.Scan0);
    // Rows are copied one by one because Stride is the bitmap's own row distance in bytes, which
    // need not equal width * 4; the signed offset also holds for a negative stride.
    for (int y = 0; y < height; ++y) {
        const auto *row = rows + static_cast<std::ptrdiff_t>(y) * data.Stride;
        std::memcpy(&samples[static_cast<std::size_t>(y) * static_cast<std::size_t>(width)], row,
                    static_cast<std::size_t>(width) * sizeof(std::uint32_t));
    }
    gp::GdipBitmapUnlockBits(bitmap.get(), &data);
    return samples;
}

// One device pixel: the average of its samples, channel by channel.
std::uint32_t Average(const std::vector<std::uint32_t> &samples, int sampleWidth, int x, int y)
{
    // Blue, green and red, from the lowest byte up. Alpha is not summed, so the top byte of the
    // result stays 0.
    std::array<unsigned, 3> sums{};
    for (int dy = 0; dy < Samples; ++dy) {
        // Device row 2 with dy 1 reads sample row 2 * 4 + 1 = 9; columns work the same way.
        const std::size_t row = static_cast<std::size_t>(y * Samples + dy)
                * static_cast<std::size_t>(sampleWidth);
        for (int dx = 0; dx < Samples; ++dx) {
            const std::uint32_t sample = samples[row + static_cast<std::size_t>(x * Samples + dx)];
            for (std::size_t channel = 0; channel < sums.size(); ++channel)
                sums.at(channel) += sample >> (8U * channel) & 0xFFU;
        }
    }
    constexpr unsigned count = Samples * Samples;
    std::uint32_t pixel = 0;
    // Adding half the count rounds to nearest. With eight samples at 255 and eight at 0, the sum
    // is 2040, and (2040 + 8) / 16 gives 128.
    for (std::size_t channel = 0; channel < sums.size(); ++channel)
        pixel |= (sums.at(channel) + count / 2) / count << (8U * channel);
    return pixel;
}

} // namespace

// Gives null for an empty size, when GDI+ fails and when the DIB section cannot be made, so
// callers need another way to paint.
std::unique_ptr<ScaledDrawing> ScaledDrawing::Render(double scale, int width, int height)
{
    if (width <= 0 || height <= 0)
        return nullptr;
    const std::vector<std::uint32_t> samples
            = DrawSamples(scale, width * Samples, height * Samples);
    if (samples.empty())
        return nullptr;
    BITMAPINFO info{};
    info.bmiHeader.biSize = sizeof info.bmiHeader;
    info.bmiHeader.biWidth = width;
    info.bmiHeader.biHeight = -height; // rows top to bottom
    info.bmiHeader.biPlanes = 1;
    info.bmiHeader.biBitCount = 32;
    info.bmiHeader.biCompression = BI_RGB;
    // Points into memory that belongs to the section and goes away with it.
    void *bits = nullptr;
    HBITMAP section = CreateDIBSection(nullptr, &info, DIB_RGB_COLORS, &bits, nullptr, 0);
    if (section == nullptr)
        return nullptr;
    // The constructor is private, which rules out make_unique. Once bitmap_ is set, the destructor
    // frees the section.
    std::unique_ptr<ScaledDrawing> drawing(new ScaledDrawing);
    drawing->bitmap_ = section;
    drawing->pixels_ = static_cast<std::uint32_t *>(bits);
    drawing->width_ = width;
    drawing->height_ = height;
    drawing->scale_ = scale;
    drawing->drawn_.resize(static_cast<std::size_t>(width) * static_cast<std::size_t>(height));
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x)
            drawing->drawn_[static_cast<std::size_t>(y) * static_cast<std::size_t>(width)
                            + static_cast<std::size_t>(x)]
                    = Average(samples, width * Samples, x, y);
    }
    // One copy is enough because 32-bit DIB rows have no padding. Until FillMark is called, the
    // marks' faces show their outline colour.
    std::memcpy(drawing->pixels_, drawing->drawn_.data(),
                drawing->drawn_.size() * sizeof(std::uint32_t));
    return drawing;
}

// Frees the pixels behind pixels_ as well. The bitmap must not be selected into a device context
// at this point, or GDI will not delete it.
ScaledDrawing::~ScaledDrawing()
{
    DeleteObject(bitmap_);
}

// Starts from drawn_ each time, never from the shown pixels, so repeated calls do not build up old
// colours along the edges. Pixels outside this mark's face are left alone.
void ScaledDrawing::FillMark(std::size_t mark, const drawing::MarkChoices &choices)
{
    // Each device pixel the mark's shapes cover shows them over the drawing as it was drawn,
    // each in the share of the pixel it covers, back to front.
    const auto covered = [](int at, double from, double to) {
        // The length of pixel `at` that lies between the two edges: pixel 4 against 4.75 to 10
        // gives 5 - 4.75 = 0.25. Without the clamp, a pixel outside the span would get a negative
        // share.
        return std::max(0.0, std::min<double>(at + 1, to) - std::max<double>(at, from));
    };
    const drawing::PixelRect outer = drawing::MarkFace(mark);
    // Rounding down takes in a first row that is covered only in part: an edge at 13.75 starts at
    // row 13.
    const int firstRow = std::max(0, static_cast<int>(outer.top * scale_));
    const int firstColumn = std::max(0, static_cast<int>(outer.left * scale_));
    // The end is compared as a fraction, so a bottom edge at 20.5 still includes row 20. The
    // bitmap's own size limits both loops when the window is smaller than the drawing.
    for (int y = firstRow; y < std::min<double>(height_, outer.bottom() * scale_); ++y) {
        for (int x = firstColumn; x < std::min<double>(width_, outer.right() * scale_); ++x) {
            const std::size_t at = static_cast<std::size_t>(y) * static_cast<std::size_t>(width_)
                    + static_cast<std::size_t>(x);
            std::array<double, 3> mixed{};
            for (std::size_t channel = 0; channel < mixed.size(); ++channel)
                mixed.at(channel) = drawn_[at] >> (8U * channel) & 0xFFU;
            for (const drawing::Shape &shape : drawing::Shapes) {
                if (!drawing::ShowsChoice(shape) || shape.mark != mark)
                    continue;
                const drawing::PixelRect &rect = shape.rect;
                // Area is height share times width share: half a pixel down and a quarter across
                // cover 0.125 of it.
                const double share = covered(y, rect.top * scale_, rect.bottom() * scale_)
                        * covered(x, rect.left * scale_, rect.right() * scale_);
                const layout::Rgb colour = drawing::ColourOf(shape, choices);
                // Blue comes first, to match the channel order of `mixed`.
                const std::array<int, 3> wanted{ colour.blue, colour.green, colour.red };
                // Moves each channel towards the shape's colour by its share: from 100 towards 200
                // at 0.25 gives 125. A share of 0 changes nothing, and 1 replaces what lies
                // beneath.
                for (std::size_t channel = 0; channel < mixed.size(); ++channel)
                    mixed.at(channel) += (wanted.at(channel) - mixed.at(channel)) * share;
            }
            std::uint32_t pixel = drawn_[at] & 0xFF000000U;
            for (std::size_t channel = 0; channel < mixed.size(); ++channel)
                pixel |= static_cast<std::uint32_t>(std::lround(mixed.at(channel)))
                        << (8U * channel);
            pixels_[at] = pixel;
        }
    }
}

GdiplusLifetime::GdiplusLifetime()
{
    const Gdiplus::GdiplusStartupInput input;
    // A token of 0 marks a failed start, so the destructor knows there is nothing to shut down.
    if (Gdiplus::GdiplusStartup(&token_, &input, nullptr) != Gdiplus::Ok)
        token_ = 0;
}

// GDI+ objects must be gone before shutdown. DrawSamples releases its own before returning, and a
// ScaledDrawing holds just a GDI bitmap, so it may outlive this.
GdiplusLifetime::~GdiplusLifetime()
{
    if (token_ != 0)
        Gdiplus::GdiplusShutdown(token_);
}

} // namespace makimakin::win32
