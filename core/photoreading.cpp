#include "core/photoreading.h"

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <numbers>

namespace makimakin {

namespace {

using Matrix = std::array<std::array<double, 3>, 3>;
using Vector = std::array<double, 3>;

Vector operator*(const Matrix &m, const Vector &v)
{
    Vector out{};
    for (std::size_t row = 0; row < 3; ++row)
        out[row] = m[row][0] * v[0] + m[row][1] * v[1] + m[row][2] * v[2];
    return out;
}

Matrix operator*(const Matrix &m, const Matrix &n)
{
    Matrix out{};
    for (std::size_t row = 0; row < 3; ++row)
        for (std::size_t column = 0; column < 3; ++column)
            out[row][column] = m[row][0] * n[0][column] + m[row][1] * n[1][column]
                    + m[row][2] * n[2][column];
    return out;
}

// Linear sRGB to CIE XYZ, D65 (IEC 61966-2-1).
constexpr Matrix SrgbToXyz{ { { 0.4124564, 0.3575761, 0.1804375 },
                              { 0.2126729, 0.7151522, 0.0721750 },
                              { 0.0193339, 0.1191920, 0.9503041 } } };
// The Bradford cone response and its inverse (Lam 1985, as in CIECAM97s).
constexpr Matrix Bradford{ { { 0.8951, 0.2664, -0.1614 },
                             { -0.7502, 1.7135, 0.0367 },
                             { 0.0389, -0.0685, 1.0296 } } };
constexpr Matrix BradfordInverse{ { { 0.9869929, -0.1470543, 0.1599627 },
                                    { 0.4323053, 0.5183603, 0.0492912 },
                                    { -0.0085287, 0.0400428, 0.9684867 } } };
constexpr Vector D65{ 0.95047, 1.0, 1.08883 };

// A white paper's luminance: the ISCC-NBS White centroid is Y = 0.90.
constexpr double PaperLuminance = 0.90;
// Exposure is corrected by at most one stop either way: a photo with no white surface in it
// (a part on a dark bench) must not be brightened until its black reads grey.
constexpr double MostGain = 2.0;
constexpr double LeastGain = 0.5;
// Enough pixels for a stable estimate of the light; a 12-megapixel photo is read on a grid.
constexpr double LightSamples = 262144.0;
// Enough pixels for a disc's median, however large the radius.
constexpr double DiscSamples = 4096.0;
// Lightness weighs half (kL = 2, the weight CIE 116 sets for textiles): shading across a round
// part and the exposure move lightness far more than they move hue and chroma.
constexpr double LightnessWeight = 2.0;

double Luminance(const Vector &linear)
{
    return SrgbToXyz[1][0] * linear[0] + SrgbToXyz[1][1] * linear[1]
            + SrgbToXyz[1][2] * linear[2];
}

const std::array<double, 256> &DecodedChannel()
{
    static const std::array<double, 256> table = [] {
        std::array<double, 256> values{};
        for (std::size_t i = 0; i < values.size(); ++i)
            values[i] = LinearOfSrgb(static_cast<double>(i) / 255.0);
        return values;
    }();
    return table;
}

Vector LinearAt(const PhotoPixels &photo, std::size_t pixel)
{
    const auto &decode = DecodedChannel();
    const std::size_t at = pixel * 4;
    return { decode[photo.rgba[at]], decode[photo.rgba[at + 1]], decode[photo.rgba[at + 2]] };
}

bool Clipped(const PhotoPixels &photo, std::size_t pixel)
{
    const std::size_t at = pixel * 4;
    return std::max({ photo.rgba[at], photo.rgba[at + 1], photo.rgba[at + 2] }) >= 250;
}

Lab LabOfXyz(const Vector &xyz)
{
    constexpr double epsilon = 216.0 / 24389.0;
    constexpr double kappa = 24389.0 / 27.0;
    const auto f = [](double t) { return t > epsilon ? std::cbrt(t) : (kappa * t + 16.0) / 116.0; };
    const double fx = f(xyz[0] / D65[0]);
    const double fy = f(xyz[1] / D65[1]);
    const double fz = f(xyz[2] / D65[2]);
    return { 116.0 * fy - 16.0, 500.0 * (fx - fy), 200.0 * (fy - fz) };
}

double Chroma(const Lab &colour)
{
    return std::hypot(colour.a, colour.b);
}

// The median of one value of the items; reorders them.
template <typename Item, typename Key>
double MedianOf(std::vector<Item> &items, Key key)
{
    const auto middle = items.begin() + static_cast<std::ptrdiff_t>(items.size() / 2);
    std::nth_element(items.begin(), middle, items.end(),
                     [&key](const Item &one, const Item &other) { return key(one) < key(other); });
    return key(*middle);
}

bool Usable(const PhotoPixels &photo)
{
    if (photo.width <= 0 || photo.height <= 0)
        return false;
    const auto pixels = static_cast<std::uint64_t>(photo.width)
            * static_cast<std::uint64_t>(photo.height);
    return photo.rgba.data() != nullptr && photo.rgba.size() / 4 == pixels
            && photo.rgba.size() % 4 == 0;
}

// Linear sRGB in the photo's light to XYZ as under D65, with the exposure corrected.
Matrix Adaptation(const PhotoLight &light)
{
    Vector white = light.white;
    const bool sound = std::all_of(white.begin(), white.end(),
                                   [](double v) { return std::isfinite(v) && v > 0; })
            && std::isfinite(light.gain) && light.gain > 0;
    const double gain = sound ? light.gain : 1.0;
    if (!sound)
        white = { 1.0, 1.0, 1.0 };
    const Vector sourceCone = Bradford * (SrgbToXyz * white);
    const Vector targetCone = Bradford * D65;
    Matrix scale{};
    for (std::size_t i = 0; i < 3; ++i)
        scale[i][i] = gain * targetCone[i] / sourceCone[i];
    return BradfordInverse * scale * Bradford * SrgbToXyz;
}

struct DiscPixel
{
    Lab colour;
    bool clipped;
};

std::vector<DiscPixel> DiscPixels(const PhotoPixels &photo, const Matrix &adapt, double x,
                                  double y, double radius)
{
    const auto bound = [](double v, int size) {
        return static_cast<int>(std::clamp(std::floor(v), 0.0, static_cast<double>(size - 1)));
    };
    const int left = bound(x - radius, photo.width);
    const int right = bound(x + radius, photo.width);
    const int top = bound(y - radius, photo.height);
    const int bottom = bound(y + radius, photo.height);
    const double area = (static_cast<double>(right) - left + 1) * (static_cast<double>(bottom) - top + 1);
    const int step = std::max(1, static_cast<int>(std::ceil(std::sqrt(area / DiscSamples))));

    const auto pixelOf = [&photo](int column, int row) {
        return static_cast<std::size_t>(row) * static_cast<std::size_t>(photo.width)
                + static_cast<std::size_t>(column);
    };
    const auto read = [&](std::size_t pixel) {
        return DiscPixel{ LabOfXyz(adapt * LinearAt(photo, pixel)), Clipped(photo, pixel) };
    };
    std::vector<DiscPixel> disc;
    for (int row = top; row <= bottom; row += step)
        for (int column = left; column <= right; column += step) {
            const double dx = column + 0.5 - x;
            const double dy = row + 0.5 - y;
            if (dx * dx + dy * dy <= radius * radius)
                disc.push_back(read(pixelOf(column, row)));
        }
    // A disc smaller than a pixel is the pixel under the point.
    if (disc.empty())
        disc.push_back(read(pixelOf(bound(x, photo.width), bound(y, photo.height))));
    return disc;
}

// Highlights are brighter and less coloured than the paint around them; clipped pixels tell
// nothing of the paint. Both go, unless they are most of the disc (a white mark in a bright
// photo), where they are the mark.
void DropHighlights(std::vector<DiscPixel> &disc)
{
    std::vector<DiscPixel> ordered = disc;
    const double lightness = MedianOf(ordered, [](const DiscPixel &p) { return p.colour.l; });
    const double chroma = MedianOf(ordered, [](const DiscPixel &p) { return Chroma(p.colour); });
    std::vector<DiscPixel> kept;
    std::copy_if(disc.begin(), disc.end(), std::back_inserter(kept), [&](const DiscPixel &p) {
        const bool highlight = p.colour.l > lightness + 10.0 && Chroma(p.colour) < chroma;
        return !highlight && !p.clipped;
    });
    if (kept.size() * 4 >= disc.size())
        disc = std::move(kept);
}

Lab MedianColour(std::vector<DiscPixel> &disc)
{
    return { MedianOf(disc, [](const DiscPixel &p) { return p.colour.l; }),
             MedianOf(disc, [](const DiscPixel &p) { return p.colour.a; }),
             MedianOf(disc, [](const DiscPixel &p) { return p.colour.b; }) };
}

// The half of the disc nearest its median, and the median of that half: pixels of the body or
// the next mark at the disc's edge count for nothing.
Lab TrimmedMedian(std::vector<DiscPixel> disc)
{
    const Lab centre = MedianColour(disc);
    const auto distance = [&centre](const DiscPixel &p) {
        return std::hypot(p.colour.l - centre.l, p.colour.a - centre.a, p.colour.b - centre.b);
    };
    const std::size_t half = (disc.size() + 1) / 2;
    std::nth_element(disc.begin(), disc.begin() + static_cast<std::ptrdiff_t>(half - 1),
                     disc.end(), [&distance](const DiscPixel &one, const DiscPixel &other) {
                         return distance(one) < distance(other);
                     });
    disc.resize(half);
    return MedianColour(disc);
}

struct ReferenceLab
{
    BandColour colour;
    Lab lab;
};

const std::array<ReferenceLab, MarkReferences.size()> &ReferenceLabs()
{
    static const std::array<ReferenceLab, MarkReferences.size()> labs = [] {
        std::array<ReferenceLab, MarkReferences.size()> out{};
        std::transform(MarkReferences.begin(), MarkReferences.end(), out.begin(),
                       [](const MarkReference &r) {
                           return ReferenceLab{ r.colour, LabOfSrgb(r.r, r.g, r.b) };
                       });
        return out;
    }();
    return labs;
}

std::vector<ColourMatch> Ranked(const Lab &colour, MarkPlace place)
{
    const std::size_t count = place == MarkPlace::Digit ? DigitColourCount : ColourTable.size();
    std::vector<ColourMatch> ranked;
    for (std::size_t i = 0; i < count; ++i) {
        double nearest = INFINITY;
        for (const ReferenceLab &reference : ReferenceLabs())
            if (reference.colour == ColourTable[i].colour)
                nearest = std::min(nearest, DeltaE2000(colour, reference.lab, LightnessWeight));
        ranked.push_back({ ColourTable[i].colour, nearest });
    }
    std::stable_sort(ranked.begin(), ranked.end(),
                     [](const ColourMatch &one, const ColourMatch &other) {
                         return one.distance < other.distance;
                     });
    return ranked;
}

double Degrees(double radians)
{
    return radians * 180.0 / std::numbers::pi;
}

double Radians(double degrees)
{
    return degrees * std::numbers::pi / 180.0;
}

} // namespace

double LinearOfSrgb(double encoded)
{
    return encoded <= 0.04045 ? encoded / 12.92 : std::pow((encoded + 0.055) / 1.055, 2.4);
}

double SrgbOfLinear(double linear)
{
    return linear <= 0.0031308 ? linear * 12.92 : 1.055 * std::pow(linear, 1.0 / 2.4) - 0.055;
}

Lab LabOfSrgb(std::uint8_t r, std::uint8_t g, std::uint8_t b)
{
    const auto &decode = DecodedChannel();
    return LabOfXyz(SrgbToXyz * Vector{ decode[r], decode[g], decode[b] });
}

// CIEDE2000 as in G. Sharma, W. Wu and E. N. Dalal, "The CIEDE2000 Color-Difference Formula:
// Implementation Notes, Supplementary Test Data, and Mathematical Observations" (2005).
double DeltaE2000(const Lab &one, const Lab &other, double kL)
{
    constexpr double pow25to7 = 6103515625.0;
    const double meanChroma = (Chroma(one) + Chroma(other)) / 2.0;
    const double meanChroma7 = std::pow(meanChroma, 7.0);
    const double g = 0.5 * (1.0 - std::sqrt(meanChroma7 / (meanChroma7 + pow25to7)));
    const double a1 = (1.0 + g) * one.a;
    const double a2 = (1.0 + g) * other.a;
    const double c1 = std::hypot(a1, one.b);
    const double c2 = std::hypot(a2, other.b);
    const auto hue = [](double b, double a) {
        if (a == 0 && b == 0)
            return 0.0;
        const double h = Degrees(std::atan2(b, a));
        return h < 0 ? h + 360.0 : h;
    };
    const double h1 = hue(one.b, a1);
    const double h2 = hue(other.b, a2);
    const bool grey = c1 * c2 == 0;

    double dh = grey ? 0.0 : h2 - h1;
    if (dh > 180.0)
        dh -= 360.0;
    else if (dh < -180.0)
        dh += 360.0;
    const double dL = other.l - one.l;
    const double dC = c2 - c1;
    const double dH = 2.0 * std::sqrt(c1 * c2) * std::sin(Radians(dh / 2.0));

    const double meanL = (one.l + other.l) / 2.0;
    const double meanC = (c1 + c2) / 2.0;
    double meanH = h1 + h2;
    if (!grey)
        meanH = std::abs(h1 - h2) <= 180.0 ? meanH / 2.0
                : meanH < 360.0            ? (meanH + 360.0) / 2.0
                                           : (meanH - 360.0) / 2.0;
    const double t = 1.0 - 0.17 * std::cos(Radians(meanH - 30.0))
            + 0.24 * std::cos(Radians(2.0 * meanH)) + 0.32 * std::cos(Radians(3.0 * meanH + 6.0))
            - 0.20 * std::cos(Radians(4.0 * meanH - 63.0));
    const double theta = 30.0 * std::exp(-std::pow((meanH - 275.0) / 25.0, 2.0));
    const double meanC7 = std::pow(meanC, 7.0);
    const double rc = 2.0 * std::sqrt(meanC7 / (meanC7 + pow25to7));
    const double sl = 1.0
            + 0.015 * (meanL - 50.0) * (meanL - 50.0)
                    / std::sqrt(20.0 + (meanL - 50.0) * (meanL - 50.0));
    const double sc = 1.0 + 0.045 * meanC;
    const double sh = 1.0 + 0.015 * meanC * t;
    const double rt = -std::sin(Radians(2.0 * theta)) * rc;
    const double l = dL / (kL * sl);
    const double c = dC / sc;
    const double h = dH / sh;
    return std::sqrt(l * l + c * c + h * h + rt * c * h);
}

// The light is taken from the photo's brightest surfaces, those within a fifth of the 95th
// percentile of luminance (so that a small highlight does not set it): a part is photographed
// on paper or a bench, which fills more of the photo than anything as bright. The more
// coloured half of them (a yellow mark, a light body) is left out and the median of the rest
// is the light's colour: a "white patch" estimate made robust with medians. Their luminance
// gives the exposure.
PhotoLight EstimateLight(const PhotoPixels &photo)
{
    if (!Usable(photo))
        return {};
    const double pixels = static_cast<double>(photo.width) * photo.height;
    const int step = std::max(1, static_cast<int>(std::ceil(std::sqrt(pixels / LightSamples))));

    struct Sample
    {
        Vector linear;
        double luminance;
        bool clipped;
    };
    std::vector<Sample> samples;
    for (int row = 0; row < photo.height; row += step)
        for (int column = 0; column < photo.width; column += step) {
            const std::size_t pixel = static_cast<std::size_t>(row) * photo.width + column;
            const Vector linear = LinearAt(photo, pixel);
            samples.push_back({ linear, Luminance(linear), Clipped(photo, pixel) });
        }

    const auto nth = samples.begin() + static_cast<std::ptrdiff_t>(samples.size() * 95 / 100);
    std::nth_element(samples.begin(), nth, samples.end(),
                     [](const Sample &one, const Sample &other) {
                         return one.luminance < other.luminance;
                     });
    const double bright = nth->luminance;
    if (bright <= 0)
        return {};

    std::vector<Sample> surfaces;
    std::copy_if(samples.begin(), samples.end(), std::back_inserter(surfaces),
                 [bright](const Sample &s) { return s.luminance >= bright * 0.8; });
    // A clipped channel understates its share of the light; but where the bright surface is
    // all clipped (an overexposed paper), its other channels are still the best guess there is.
    std::vector<Sample> unclipped;
    std::copy_if(surfaces.begin(), surfaces.end(), std::back_inserter(unclipped),
                 [](const Sample &s) { return !s.clipped; });
    if (unclipped.size() * 10 >= surfaces.size())
        surfaces = std::move(unclipped);
    PhotoLight light;
    light.gain = std::clamp(PaperLuminance / bright, LeastGain, MostGain);

    const auto saturation = [](const Sample &s) {
        const double most = std::max({ s.linear[0], s.linear[1], s.linear[2] });
        const double least = std::min({ s.linear[0], s.linear[1], s.linear[2] });
        return (most - least) / most;
    };
    const std::size_t half = (surfaces.size() + 1) / 2;
    std::nth_element(surfaces.begin(), surfaces.begin() + static_cast<std::ptrdiff_t>(half - 1),
                     surfaces.end(), [&saturation](const Sample &one, const Sample &other) {
                         return saturation(one) < saturation(other);
                     });
    surfaces.resize(half);
    for (std::size_t channel = 0; channel < 3; ++channel)
        light.white[channel] = std::max(
                0.02, MedianOf(surfaces, [channel](const Sample &s) {
                    return s.linear[channel] / s.luminance;
                }));
    return light;
}

MarkReading ReadMark(const PhotoPixels &photo, const PhotoLight &light, double x, double y,
                     double radius, MarkPlace place)
{
    if (!Usable(photo))
        return PhotoRefusal::NoPhoto;
    if (!std::isfinite(radius) || radius <= 0)
        return PhotoRefusal::NoDisc;
    if (!std::isfinite(x) || !std::isfinite(y) || x < 0 || y < 0 || x >= photo.width
        || y >= photo.height)
        return PhotoRefusal::OutsidePhoto;

    std::vector<DiscPixel> disc = DiscPixels(photo, Adaptation(light), x, y, radius);
    DropHighlights(disc);
    return Ranked(TrimmedMedian(std::move(disc)), place);
}

} // namespace makimakin
