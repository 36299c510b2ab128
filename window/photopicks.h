#pragma once

#include "core/evaluation.h"
#include "core/photoreading.h"

#include <array>
#include <cstddef>
#include <optional>
#include <span>
#include <string>
#include <vector>

// The 写真 box's state, the same in every front end: the photo's taps so far, what each read
// and what the box says about them. A front end decodes and shows the photo, turns a tap into
// photo pixels and hands it here.
namespace makimakin {

// A tap samples a disc of this radius in screen pixels (CSS pixels on the page): zooming in is
// how one picks a tiny dot.
inline constexpr double TapRadius = 3.0;
// Photos are decoded to at most this many pixels: a 50-megapixel photo would take 200 MB as
// RGBA, and an iPhone's canvas holds 16.7 megapixels.
inline constexpr double MostPhotoPixels = 12.0e6;
// Enough of a photo file's start to find its size behind a phone's Exif and colour profile.
inline constexpr int PhotoHeadBytes = 1 << 19;

struct PixelSize
{
    int width, height;
};

// The size to decode a photo of the given size to: itself, or scaled down to fit
// MostPhotoPixels with its shape kept.
PixelSize DecodedSize(PixelSize stored);

// The EXIF orientation (1 to 8) of a JPEG, from its first bytes; none where it has none or the
// bytes are not a JPEG. For decoders that do not apply it themselves.
std::optional<int> JpegOrientation(std::span<const std::uint8_t> bytes);

// A photo's size as its first bytes give it, upright by its EXIF orientation: JPEG, PNG and
// WebP; none for other formats, a header cut short, a side of no pixels, or a PNG or WebP with
// Exif (whose turn this does not read). For decoders that scale while they decode once they
// are told the size to decode to.
std::optional<PixelSize> UprightSize(std::span<const std::uint8_t> head);

class PhotoPicks
{
public:
    struct Pick
    {
        double x, y; // photo pixels
        std::vector<ColourMatch> ranked;
    };

    // A new photo: every pick goes, and its light is estimated.
    void SetPhoto(const PhotoPixels &photo);
    bool HasPhoto() const { return m_hasPhoto; }

    // Reads the tap as the next mark; false where the box is full or the tap is not on the
    // photo.
    bool Tap(double x, double y, double radius);
    void TakeBack();

    std::size_t Count() const { return m_picks.size(); }
    bool Complete() const { return m_picks.size() == 3; }
    const std::vector<Pick> &Picks() const { return m_picks; }

    // The instruction, which is also the box's description.
    std::string Instruction() const;
    // "1：赤（次点 茶）" for a pick made, else empty.
    std::string Line(std::size_t pick) const;
    // "1番目の印：赤、次点は茶".
    std::string Announcement(std::size_t pick) const;
    // The three first colours as the lists name them, once three are picked.
    std::optional<BandSelection> Selection() const;

private:
    PhotoPixels m_photo;
    PhotoLight m_light;
    bool m_hasPhoto = false;
    std::vector<Pick> m_picks;
};

} // namespace makimakin
