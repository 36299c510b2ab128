/*
 * Finds the size and orientation of a JPEG, PNG or WebP photo from its leading bytes, and turns
 * taps on the photo into the colours of an inductor's marks. UprightSize picks a header reader by
 * the file's signature and then applies the JPEG orientation, while DecodedSize limits how many
 * pixels a size may have. PhotoPicks needs SetPhoto before Tap. Each successful tap adds a ranking
 * of colours to the shared list of picks, whose length decides the next instruction, how the next
 * mark is read and whether a selection is ready.
 */
#include "window/photopicks.h"

#include "core/colourcode.h"
#include "window/texts.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <string_view>
#include <utility>
#include <variant>

namespace makimakin {

namespace {

// The enum value is the index, so BandColour must keep the order of ColourTable.
std::string_view NameOf(BandColour colour)
{
    return ColourTable[static_cast<std::size_t>(colour)].name;
}

} // namespace

PixelSize DecodedSize(PixelSize stored)
{
    // Multiplied as double, because the product of two large sides would overflow an int.
    const double pixels = static_cast<double>(stored.width) * stored.height;
    if (stored.width <= 0 || stored.height <= 0 || pixels <= MostPhotoPixels)
        return stored;
    // The scale applies to both sides, hence the root: a quarter of the pixels means half of each
    // side.
    const double scale = std::sqrt(MostPhotoPixels / pixels);
    int width = std::max(1, static_cast<int>(stored.width * scale));
    int height = std::max(1, static_cast<int>(stored.height * scale));
    // A side of a pixel cannot shrink: the other one then takes all the shrinking.
    if (static_cast<double>(width) * height > MostPhotoPixels) {
        // With a limit of 100, a 1 by 400 photo scales by 0.5 to 1 by 200, still too many, so the
        // height becomes 100 / 1 = 100.
        if (width >= height)
            width = static_cast<int>(MostPhotoPixels / height);
        else
            height = static_cast<int>(MostPhotoPixels / width);
    }
    return { width, height };
}

namespace {

// Whether the bytes hold these letters at the place.
bool Spells(std::span<const std::uint8_t> bytes, std::size_t at, std::string_view letters)
{
    // The size is tested first, so letters reaching past the end give false instead of being read.
    // The cast matters for bytes such as 0x89, which are negative where char is signed.
    return bytes.size() >= at + letters.size()
            && std::equal(letters.begin(), letters.end(),
                          bytes.begin() + static_cast<std::ptrdiff_t>(at),
                          [](char a, std::uint8_t b) { return static_cast<std::uint8_t>(a) == b; });
}

// Does not check the range: the caller makes sure that at + size lies within the bytes, and size
// is at most 4.
std::uint32_t BigEndian(std::span<const std::uint8_t> bytes, std::size_t at, std::size_t size)
{
    std::uint32_t value = 0;
    for (std::size_t i = 0; i < size; ++i)
        value = (value << 8) | bytes[at + i];
    return value;
}

// Hands a JPEG's segments before its image data to `visit` (its marker, its data after the
// length) until it returns true; fill bytes between segments are skipped.
template<typename Visit> void JpegSegments(std::span<const std::uint8_t> bytes, Visit visit)
{
    if (bytes.size() < 4 || bytes[0] != 0xFF || bytes[1] != 0xD8)
        return;
    for (std::size_t at = 2; at + 4 <= bytes.size() && bytes[at] == 0xFF;) {
        const std::uint32_t marker = bytes[at + 1];
        if (marker == 0xFF) {
            ++at;
            continue;
        }
        // The length counts its own two bytes but not the marker. At 2 with length 16, the data is
        // bytes 6 to 19 and the next marker is at 20.
        const std::size_t length = BigEndian(bytes, at + 2, 2);
        // Image data (0xDA) or the end of the image (0xD9) ends the walk, as does a segment that
        // the bytes cut short. A length below 2 would make length - 2 wrap around.
        if (marker == 0xDA || marker == 0xD9 || length < 2 || at + 2 + length > bytes.size())
            return;
        if (visit(marker, bytes.subspan(at + 4, length - 2)))
            return;
        at += 2 + length;
    }
}

// The TIFF data of a JPEG's Exif segment (APP1).
std::span<const std::uint8_t> ExifData(std::span<const std::uint8_t> bytes)
{
    constexpr std::array<std::uint8_t, 6> exif{ 'E', 'x', 'i', 'f', 0, 0 };
    std::span<const std::uint8_t> found;
    JpegSegments(bytes, [&](std::uint32_t marker, std::span<const std::uint8_t> segment) {
        // APP1 segments may carry other data than Exif, so one without this prefix is passed over
        // and the walk goes on.
        if (marker != 0xE1 || segment.size() < exif.size() + 8
            || !std::equal(exif.begin(), exif.end(), segment.begin()))
            return false;
        found = segment.subspan(exif.size());
        return true;
    });
    return found;
}

// The orientation entry (a short) of a TIFF header's first directory, in either byte order.
std::optional<int> TiffOrientation(std::span<const std::uint8_t> tiff)
{
    // Besides rejecting an empty span from ExifData, this keeps the subtractions from tiff.size()
    // below from wrapping around.
    if (tiff.size() < 12)
        return std::nullopt;
    const bool little = tiff[0] == 'I' && tiff[1] == 'I';
    if (!little && !(tiff[0] == 'M' && tiff[1] == 'M'))
        return std::nullopt;
    const auto read = [&](std::size_t offset, std::size_t size) {
        std::uint32_t value = 0;
        for (std::size_t i = 0; i < size; ++i)
            value |= static_cast<std::uint32_t>(tiff[offset + (little ? i : size - 1 - i)]) << (8 * i);
        return value;
    };
    const std::size_t directory = read(4, 4);
    if (directory > tiff.size() - 2)
        return std::nullopt;
    const std::size_t entries = read(directory, 2);
    for (std::size_t i = 0; i < entries; ++i) {
        // An entry is 12 bytes: tag (2), type (2), count (4), value (4). A short sits in the first
        // two bytes of the value, hence entry + 8.
        const std::size_t entry = directory + 2 + i * 12;
        if (entry > tiff.size() - 12)
            return std::nullopt;
        if (read(entry, 2) == 0x0112 && read(entry + 2, 2) == 3) {
            const auto orientation = static_cast<int>(read(entry + 8, 2));
            if (orientation < 1 || orientation > 8)
                return std::nullopt;
            return orientation;
        }
    }
    return std::nullopt;
}

std::uint32_t LittleEndian(std::span<const std::uint8_t> bytes, std::size_t at, std::size_t size)
{
    std::uint32_t value = 0;
    for (std::size_t i = 0; i < size; ++i)
        value |= static_cast<std::uint32_t>(bytes[at + i]) << (8 * i);
    return value;
}

std::optional<PixelSize> SizeOf(std::uint32_t width, std::uint32_t height)
{
    // Keeps both sides well within an int for the casts below.
    constexpr std::uint32_t most = 1U << 30;
    if (width == 0 || height == 0 || width > most || height > most)
        return std::nullopt;
    return PixelSize{ static_cast<int>(width), static_cast<int>(height) };
}

// A JPEG's frame header (any SOF but the markers that share its range: DHT, JPG, DAC).
std::optional<PixelSize> JpegSize(std::span<const std::uint8_t> bytes)
{
    std::optional<PixelSize> size;
    JpegSegments(bytes, [&](std::uint32_t marker, std::span<const std::uint8_t> segment) {
        if (marker < 0xC0 || marker > 0xCF || marker == 0xC4 || marker == 0xC8 || marker == 0xCC)
            return false;
        // The data starts with a precision byte, then height, then width, two bytes each. A
        // thumbnail inside Exif is not mistaken for the photo, since its whole segment is stepped
        // over.
        if (segment.size() >= 5)
            size = SizeOf(BigEndian(segment, 3, 2), BigEndian(segment, 1, 2));
        return true;
    });
    return size;
}

// A PNG's size from its header, where no Exif chunk comes before the image data: browsers
// that turn a PNG by it would give another shape than the header's.
std::optional<PixelSize> PngSize(std::span<const std::uint8_t> bytes)
{
    if (bytes.size() < 24)
        return std::nullopt;
    const auto size = SizeOf(BigEndian(bytes, 16, 4), BigEndian(bytes, 20, 4));
    for (std::size_t at = 8; at + 8 <= bytes.size();) {
        const std::size_t length = BigEndian(bytes, at, 4);
        if (Spells(bytes, at + 4, "IDAT"))
            return size;
        if (Spells(bytes, at + 4, "eXIf") || length > bytes.size())
            return std::nullopt;
        // A chunk is length (4), type (4), data and checksum (4). The 13-byte IHDR at 8 leads to 8
        // + 12 + 13 = 33.
        at += 12 + length;
    }
    // The bytes ended before the image data, so an Exif chunk could still follow and the size is
    // withheld.
    return std::nullopt;
}

std::optional<PixelSize> StoredSize(std::span<const std::uint8_t> bytes)
{
    const auto starts
            = [&](std::string_view magic, std::size_t at = 0) { return Spells(bytes, at, magic); };
    if (bytes.size() >= 4 && bytes[0] == 0xFF && bytes[1] == 0xD8)
        return JpegSize(bytes);
    if (starts("\x89PNG\r\n\x1A\n") && starts("IHDR", 12))
        return PngSize(bytes);
    // 30 bytes cover the furthest read of the three WebP headers below.
    if (!starts("RIFF") || !starts("WEBP", 8) || bytes.size() < 30)
        return std::nullopt;
    // The low 14 bits are the side; the upper two are a scaling hint.
    if (starts("VP8 ", 12) && bytes[23] == 0x9D && bytes[24] == 0x01 && bytes[25] == 0x2A)
        return SizeOf(LittleEndian(bytes, 26, 2) & 0x3FFFU, LittleEndian(bytes, 28, 2) & 0x3FFFU);
    if (starts("VP8L", 12) && bytes[20] == 0x2F) {
        const std::uint32_t bits = LittleEndian(bytes, 21, 4);
        // Both sides are stored less one, in 14 bits each: a field of 639 means 640 pixels.
        return SizeOf((bits & 0x3FFFU) + 1, ((bits >> 14) & 0x3FFFU) + 1);
    }
    // An extended WebP with Exif (its flag 0x08) may be turned by it, as a PNG may.
    if (starts("VP8X", 12) && (bytes[20] & 0x08U) == 0)
        return SizeOf(LittleEndian(bytes, 24, 3) + 1, LittleEndian(bytes, 27, 3) + 1);
    return std::nullopt;
}

} // namespace

std::optional<int> JpegOrientation(std::span<const std::uint8_t> bytes)
{
    return TiffOrientation(ExifData(bytes));
}

// A JPEG stored as 4000 by 3000 with orientation 6 gives 3000 by 4000. PNG and WebP sizes are
// never swapped, as JpegOrientation finds nothing in them.
std::optional<PixelSize> UprightSize(std::span<const std::uint8_t> head)
{
    auto size = StoredSize(head);
    // Orientations 5 to 8 turn the photo a quarter.
    if (const auto orientation = JpegOrientation(head); size && orientation && *orientation >= 5)
        std::swap(size->width, size->height);
    return size;
}

// The light is estimated once here and used for every tap. Earlier picks are dropped, since their
// places and colours belong to the previous photo.
void PhotoPicks::SetPhoto(const PhotoPixels &photo)
{
    m_photo = photo;
    m_light = EstimateLight(photo);
    m_hasPhoto = true;
    m_picks.clear();
}

// Returns false and leaves the picks as they were when there is no photo, when the picks are
// complete, or when ReadMark gives something other than a ranking.
bool PhotoPicks::Tap(double x, double y, double radius)
{
    if (!m_hasPhoto || Complete())
        return false;
    // The first two picks are digits and the third the multiplier, so the marks must be tapped in
    // that order.
    const MarkPlace place = m_picks.size() < 2 ? MarkPlace::Digit : MarkPlace::Multiplier;
    MarkReading reading = ReadMark(m_photo, m_light, x, y, radius, place);
    auto *ranked = std::get_if<std::vector<ColourMatch>>(&reading);
    if (ranked == nullptr)
        return false;
    m_picks.push_back({ x, y, std::move(*ranked) });
    return true;
}

// Removes the latest pick only, so the next tap reads that same mark again; without picks it does
// nothing.
void PhotoPicks::TakeBack()
{
    if (!m_picks.empty())
        m_picks.pop_back();
}

std::string PhotoPicks::Instruction() const
{
    if (!m_hasPhoto)
        return std::string(texts::PhotoWanted);
    switch (m_picks.size()) {
    case 0: return std::string(texts::TapFirstMark);
    case 1: return std::string(texts::TapSecondMark);
    case 2: return std::string(texts::TapThirdMark);
    default: return std::string(texts::PhotoPicked);
    }
}

// Counts picks from 0 but shows them from 1, and gives an empty text for one not yet made. Each
// ranking must hold at least two colours, the best and the runner-up.
std::string PhotoPicks::Line(std::size_t pick) const
{
    if (pick >= m_picks.size())
        return {};
    const auto &ranked = m_picks[pick].ranked;
    return std::string(1, static_cast<char>('1' + pick)) + std::string(texts::PickSeparator)
            + std::string(NameOf(ranked[0].colour)) + std::string(texts::PickRunnerUpOpen)
            + std::string(NameOf(ranked[1].colour)) + std::string(texts::PickRunnerUpClose);
}

std::string PhotoPicks::Announcement(std::size_t pick) const
{
    if (pick >= m_picks.size())
        return {};
    const auto &ranked = m_picks[pick].ranked;
    return std::string(1, static_cast<char>('1' + pick)) + std::string(texts::PickAnnouncedMark)
            + std::string(NameOf(ranked[0].colour)) + std::string(texts::PickAnnouncedRunnerUp)
            + std::string(NameOf(ranked[1].colour));
}

// Takes the best match of each pick, and gives nothing until all are made, so a partial selection
// never gets out.
std::optional<BandSelection> PhotoPicks::Selection() const
{
    if (!Complete())
        return std::nullopt;
    return BandSelection{ std::string(NameOf(m_picks[0].ranked[0].colour)),
                          std::string(NameOf(m_picks[1].ranked[0].colour)),
                          std::string(NameOf(m_picks[2].ranked[0].colour)) };
}

} // namespace makimakin
