#include "photoscenes.h"

#include "core/photoreading.h"

#include <QBuffer>
#include <QImage>

#include <algorithm>
#include <cmath>
#include <random>

namespace makimakin::scenes {

namespace {

using Linear = std::array<double, 3>;

constexpr int Width = 160;
constexpr int Height = 100;
constexpr double MarkX = 80.0;
constexpr double MarkY = 50.0;
constexpr double MarkRadius = 9.0;

Linear LinearOf(std::uint8_t r, std::uint8_t g, std::uint8_t b)
{
    return { LinearOfSrgb(r / 255.0), LinearOfSrgb(g / 255.0), LinearOfSrgb(b / 255.0) };
}

// Paints as bands photograph in daylight: darker and duller than a colour chart, brown near
// black and red near brown. Chosen by eye from how such parts look, not from the references.
Linear PaintOf(BandColour colour, double across)
{
    // Metal changes along the band's width: the sheen of a round band, bright in its middle.
    const double sheen = std::cos(across * 1.4);
    const auto metal = [sheen](Linear dark, Linear bright) {
        const double t = std::clamp(0.5 + 0.5 * sheen, 0.0, 1.0);
        return Linear{ dark[0] + t * (bright[0] - dark[0]), dark[1] + t * (bright[1] - dark[1]),
                       dark[2] + t * (bright[2] - dark[2]) };
    };
    switch (colour) {
    case BandColour::Black: return LinearOf(30, 28, 28);
    case BandColour::Brown: return LinearOf(95, 55, 35);
    case BandColour::Red: return LinearOf(170, 40, 40);
    case BandColour::Orange: return LinearOf(215, 105, 35);
    case BandColour::Yellow: return LinearOf(220, 185, 40);
    case BandColour::Green: return LinearOf(40, 120, 70);
    case BandColour::Blue: return LinearOf(40, 80, 150);
    case BandColour::Violet: return LinearOf(110, 70, 140);
    case BandColour::Grey: return LinearOf(125, 125, 122);
    case BandColour::White: return LinearOf(225, 225, 220);
    case BandColour::Gold: return metal(LinearOf(120, 95, 40), LinearOf(200, 170, 90));
    case BandColour::Silver: return metal(LinearOf(150, 152, 155), LinearOf(205, 207, 210));
    }
    return {};
}

Linear BodyOf(Body body)
{
    switch (body) {
    case Body::DrawingGrey: return LinearOf(128, 128, 128);
    case Body::LightBlue: return LinearOf(150, 190, 215);
    case Body::Beige: return LinearOf(215, 195, 160);
    case Body::Green: return LinearOf(90, 140, 95);
    }
    return {};
}

// The light's white in linear sRGB, at luminance 1: CIE XYZ of the white point (A, D65 and
// F11 from CIE 15; the LED at 4000 K on the Planckian locus), taken to sRGB with no adaptation.
Linear UnbalancedWhiteOf(Light light)
{
    const auto fromXyz = [](double x, double z) {
        return Linear{ 3.2404542 * x - 1.5371385 - 0.4985314 * z,
                       -0.9692660 * x + 1.8760108 + 0.0415560 * z,
                       0.0556434 * x - 0.2040259 + 1.0572252 * z };
    };
    switch (light) {
    case Light::A: return fromXyz(1.09850, 0.35585);
    case Light::D65: return fromXyz(0.95047, 1.08883);
    case Light::F11: return fromXyz(1.00962, 0.64350);
    case Light::Led4000: return fromXyz(1.01002, 0.64473);
    }
    return {};
}

// What the camera makes of the light's white. A phone balances its white per channel but keeps
// part of a warm or cool light's cast on purpose: a third of it (in stops) is left here, for
// the reading to take out.
Linear WhiteOf(Light light)
{
    const Linear white = UnbalancedWhiteOf(light);
    Linear kept{};
    for (int c = 0; c < 3; ++c)
        kept[c] = std::cbrt(white[c]);
    const double luminance = 0.2126729 * kept[0] + 0.7151522 * kept[1] + 0.0721750 * kept[2];
    for (double &channel : kept)
        channel /= luminance;
    return kept;
}

bool InRoundedRect(double x, double y, double left, double top, double right, double bottom,
                   double radius)
{
    const double cx = std::clamp(x, left + radius, right - radius);
    const double cy = std::clamp(y, top + radius, bottom - radius);
    return x >= left && x <= right && y >= top && y <= bottom
            && (x - cx) * (x - cx) + (y - cy) * (y - cy) <= radius * radius;
}

// Reflectance at a point of the scene: paper, the body, the mark.
Linear SceneAt(const Scene &scene, double x, double y)
{
    const double dx = x - MarkX;
    const double dy = y - MarkY;
    if (dx * dx + dy * dy <= MarkRadius * MarkRadius)
        return PaintOf(scene.colour, dx / MarkRadius);
    if (InRoundedRect(x, y, 30, 25, 130, 75, 12))
        return BodyOf(scene.body);
    return LinearOf(235, 235, 230); // white paper
}

void Blur(std::vector<Linear> &image)
{
    // A Gaussian of sigma 1.5 pixels, as a slightly missed focus.
    constexpr int reach = 4;
    std::array<double, 2 * reach + 1> kernel{};
    double sum = 0;
    for (int i = -reach; i <= reach; ++i)
        sum += kernel[i + reach] = std::exp(-i * i / (2 * 1.5 * 1.5));
    for (double &k : kernel)
        k /= sum;
    for (const bool across : { true, false }) {
        std::vector<Linear> out(image.size());
        for (int y = 0; y < Height; ++y)
            for (int x = 0; x < Width; ++x) {
                Linear total{};
                for (int i = -reach; i <= reach; ++i) {
                    const int sx = across ? std::clamp(x + i, 0, Width - 1) : x;
                    const int sy = across ? y : std::clamp(y + i, 0, Height - 1);
                    for (int c = 0; c < 3; ++c)
                        total[c] += kernel[i + reach] * image[sy * Width + sx][c];
                }
                out[y * Width + x] = total;
            }
        image = std::move(out);
    }
}

void RoundTripJpeg(std::vector<std::uint8_t> &rgba)
{
    QImage image(rgba.data(), Width, Height, Width * 4, QImage::Format_RGBA8888);
    QBuffer buffer;
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "JPG", 70);
    QImage back = QImage::fromData(buffer.data(), "JPG").convertToFormat(QImage::Format_RGBA8888);
    for (int y = 0; y < Height; ++y)
        std::copy_n(back.constScanLine(y), Width * 4, rgba.begin() + y * Width * 4);
}

} // namespace

std::string_view NameOf(Light light)
{
    switch (light) {
    case Light::A: return "A 2856 K";
    case Light::D65: return "D65";
    case Light::F11: return "F11";
    case Light::Led4000: return "LED 4000 K";
    }
    return {};
}

std::string_view NameOf(Body body)
{
    switch (body) {
    case Body::DrawingGrey: return "grey";
    case Body::LightBlue: return "light blue";
    case Body::Beige: return "beige";
    case Body::Green: return "green";
    }
    return {};
}

std::string_view NameOf(Spoil spoil)
{
    switch (spoil) {
    case Spoil::None: return "clean";
    case Spoil::Blur: return "blur";
    case Spoil::Noise: return "noise";
    case Spoil::Jpeg70: return "JPEG 70";
    case Spoil::Darker: return "-1 EV";
    case Spoil::Brighter: return "+1 EV";
    case Spoil::Highlight: return "highlight";
    }
    return {};
}

Photo Render(const Scene &scene)
{
    const Linear white = WhiteOf(scene.light);
    const double exposure = scene.spoil == Spoil::Darker ? 0.5
            : scene.spoil == Spoil::Brighter             ? 2.0
                                                         : 1.0;
    std::vector<Linear> image(static_cast<std::size_t>(Width) * Height);
    for (int y = 0; y < Height; ++y)
        for (int x = 0; x < Width; ++x) {
            // Four samples a pixel, so that edges are as a lens draws them.
            Linear total{};
            for (const double oy : { 0.25, 0.75 })
                for (const double ox : { 0.25, 0.75 }) {
                    const Linear reflectance = SceneAt(scene, x + ox, y + oy);
                    for (int c = 0; c < 3; ++c)
                        total[c] += reflectance[c] / 4;
                }
            // A highlight: the light itself, mirrored in a streak two pixels wide across the
            // mark's middle.
            const double streak = std::abs((x + 0.5 - MarkX) - 0.6 * (y + 0.5 - MarkY));
            const bool onMark = std::hypot(x + 0.5 - MarkX, y + 0.5 - MarkY) < MarkRadius;
            const double shine = scene.spoil == Spoil::Highlight && onMark && streak < 1.0 ? 0.7 : 0;
            for (int c = 0; c < 3; ++c)
                image[y * Width + x][c] = (total[c] + shine) * white[c] * exposure;
        }
    if (scene.spoil == Spoil::Blur)
        Blur(image);

    std::mt19937 random(static_cast<unsigned>(scene.colour) * 131 + static_cast<unsigned>(scene.body) * 17
                        + static_cast<unsigned>(scene.light));
    std::normal_distribution<double> noise(0.0, 4.0);
    Photo photo{ Width, Height, std::vector<std::uint8_t>(image.size() * 4), MarkX, MarkY };
    for (std::size_t i = 0; i < image.size(); ++i) {
        for (int c = 0; c < 3; ++c) {
            double value = 255.0 * SrgbOfLinear(std::clamp(image[i][c], 0.0, 1.0));
            if (scene.spoil == Spoil::Noise)
                value += noise(random);
            photo.rgba[i * 4 + c] = static_cast<std::uint8_t>(std::clamp(std::lround(value), 0L, 255L));
        }
        photo.rgba[i * 4 + 3] = 255;
    }
    if (scene.spoil == Spoil::Jpeg70)
        RoundTripJpeg(photo.rgba);
    return photo;
}

} // namespace makimakin::scenes
