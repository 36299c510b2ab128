#pragma once

// Reading a mark's colour from a photo of the part.
//
// The steps, each in its own colour space: 8-bit sRGB is decoded to linear light; the light the
// photo was taken in is estimated once per photo from its brightest near-neutral surfaces; each
// pixel of the tapped disc is adapted from that light to D65 (Bradford) and taken to CIELAB;
// highlights and the disc's stray edge pixels are left out and the rest reduced to one trimmed
// median; that colour is ranked against the published references with CIEDE2000.

#include "core/colourcode.h"

#include <array>
#include <cstdint>
#include <span>
#include <string_view>
#include <variant>
#include <vector>

namespace makimakin {

// A decoded photo: 8-bit sRGB with alpha (ignored), rows top to bottom, no padding.
struct PhotoPixels
{
    int width = 0;
    int height = 0;
    std::span<const std::uint8_t> rgba; // width * height * 4 bytes
};

struct Lab
{
    double l = 0;
    double a = 0;
    double b = 0;
};

// A published colour that stands for a mark's colour. Each band colour has several, since real
// paint photographs darker and duller than a colour chart, and the metallic 金 and 銀 change
// along a band's width.
struct MarkReference
{
    BandColour colour;
    std::string_view source; // the ISCC-NBS centroid's name
    std::uint8_t r, g, b; // that centroid in sRGB
};

// The ISCC-NBS centroid colours (K. L. Kelly and D. B. Judd, "Color: Universal Language and
// Dictionary of Names", NBS Special Publication 440, 1976), in the sRGB that A. Jaffer's
// colour-name dictionaries give for them.
inline constexpr std::array<MarkReference, 38> MarkReferences{ {
        { BandColour::Black, "Black", 0x22, 0x22, 0x22 },
        { BandColour::Brown, "Strong Brown", 0x80, 0x46, 0x1b },
        { BandColour::Brown, "Deep Brown", 0x59, 0x33, 0x19 },
        { BandColour::Brown, "Moderate Brown", 0x6f, 0x4e, 0x37 },
        { BandColour::Brown, "Dark Brown", 0x42, 0x25, 0x18 },
        { BandColour::Red, "Vivid Red", 0xbe, 0x00, 0x32 },
        { BandColour::Red, "Strong Red", 0xbc, 0x3f, 0x4a },
        { BandColour::Red, "Deep Red", 0x84, 0x1b, 0x2d },
        { BandColour::Red, "Moderate Red", 0xab, 0x4e, 0x52 },
        { BandColour::Orange, "Vivid Orange", 0xf3, 0x84, 0x00 },
        { BandColour::Orange, "Strong Orange", 0xed, 0x87, 0x2d },
        { BandColour::Orange, "Deep Orange", 0xbe, 0x65, 0x16 },
        { BandColour::Orange, "Vivid Reddish Orange", 0xe2, 0x58, 0x22 },
        { BandColour::Yellow, "Vivid Yellow", 0xf3, 0xc3, 0x00 },
        { BandColour::Yellow, "Brilliant Yellow", 0xfa, 0xda, 0x5e },
        { BandColour::Yellow, "Vivid Greenish Yellow", 0xdc, 0xd3, 0x00 },
        { BandColour::Green, "Vivid Green", 0x00, 0x88, 0x56 },
        { BandColour::Green, "Strong Green", 0x00, 0x79, 0x59 },
        { BandColour::Green, "Moderate Green", 0x3b, 0x78, 0x61 },
        { BandColour::Green, "Strong Yellowish Green", 0x44, 0x94, 0x4a },
        { BandColour::Blue, "Strong Blue", 0x00, 0x67, 0xa5 },
        { BandColour::Blue, "Deep Blue", 0x00, 0x41, 0x6a },
        { BandColour::Blue, "Moderate Blue", 0x43, 0x6b, 0x95 },
        { BandColour::Blue, "Brilliant Blue", 0x49, 0x97, 0xd0 },
        { BandColour::Violet, "Strong Violet", 0x60, 0x4e, 0x97 },
        { BandColour::Violet, "Moderate Violet", 0x60, 0x4e, 0x81 },
        { BandColour::Violet, "Strong Purple", 0x87, 0x56, 0x92 },
        { BandColour::Violet, "Deep Purple", 0x60, 0x2f, 0x6b },
        { BandColour::Grey, "Medium Gray", 0x84, 0x84, 0x82 },
        { BandColour::Grey, "Dark Gray", 0x55, 0x55, 0x55 },
        { BandColour::White, "White", 0xf2, 0xf3, 0xf4 },
        { BandColour::White, "Yellowish White", 0xf0, 0xea, 0xd6 },
        // The metallic classes span a band's light and dark sides.
        { BandColour::Gold, "Moderate Yellow", 0xc9, 0xae, 0x5d },
        { BandColour::Gold, "Dark Yellow", 0xab, 0x91, 0x44 },
        { BandColour::Gold, "Light Olive Brown", 0x96, 0x71, 0x17 },
        { BandColour::Silver, "Light Gray", 0xb9, 0xb8, 0xb5 },
        { BandColour::Silver, "Light Bluish Gray", 0xb4, 0xbc, 0xc0 },
        // A metal's bright side mirrors the light.
        { BandColour::Silver, "Bluish White", 0xe9, 0xe9, 0xed },
} };

// The light a photo was taken in, as the linear sRGB of a white surface under it, and the
// exposure correction that brings that white to a white paper's lightness.
struct PhotoLight
{
    std::array<double, 3> white{ 1.0, 1.0, 1.0 };
    double gain = 1.0;
};

// Which marks a tap may be: the first two are digits (black to white), the third any colour.
enum class MarkPlace { Digit, Multiplier };

struct ColourMatch
{
    BandColour colour;
    double distance; // CIEDE2000 to the nearest reference of that colour
};

enum class PhotoRefusal {
    NoPhoto, // no pixels, or not as many as the size says
    OutsidePhoto, // the point is not on the photo
    NoDisc, // the radius is not a positive number
};

// The colours a mark may be, best first; or why nothing was read.
using MarkReading = std::variant<std::vector<ColourMatch>, PhotoRefusal>;

// Estimated once per photo; a photo that is no photo gets the neutral light.
PhotoLight EstimateLight(const PhotoPixels &photo);

// Reads the disc of the given radius (photo pixels) about the point (photo pixels, from the
// top left corner of the top left pixel).
MarkReading ReadMark(const PhotoPixels &photo, const PhotoLight &light, double x, double y,
                     double radius, MarkPlace place);

// The colour science, open for tests and for the synthetic photos.
Lab LabOfSrgb(std::uint8_t r, std::uint8_t g, std::uint8_t b);
double LinearOfSrgb(double encoded); // 0..1 both ways
double SrgbOfLinear(double linear);
double DeltaE2000(const Lab &one, const Lab &other, double kL = 1.0);

} // namespace makimakin
