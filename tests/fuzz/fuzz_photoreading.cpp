// Feeds the colour reading photos of any size (one pixel up to a megapixel, filled from the
// input), points at, near and beyond the edges, any radius, NaN and infinities included, and
// pixel buffers that do not match their size. Checks what it promises: a refusal exactly when
// the photo, the radius or the point is not sound, and otherwise every colour of the mark's
// place once, best first, at finite distances. The same bytes, as a file's start, go to the
// reading of a JPEG's EXIF orientation. ASan sees every read.

#include "core/colourcode.h"
#include "core/photoreading.h"
#include "window/photopicks.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <string_view>
#include <variant>
#include <vector>

using namespace makimakin;

namespace {

[[noreturn]] void Fail(const char *what)
{
    std::fprintf(stderr, "%s\n", what);
    std::abort();
}

class Input
{
public:
    Input(const std::uint8_t *data, std::size_t size) : m_data(data), m_size(size) { }

    template <typename T>
    T Take()
    {
        T value{};
        const std::size_t n = std::min(sizeof(T), m_size - m_at);
        std::memcpy(&value, m_data + m_at, n);
        m_at += n;
        return value;
    }

    // A coordinate: mostly near the photo (its edges included), sometimes any double.
    double Coordinate(int extent)
    {
        const auto kind = Take<std::uint8_t>();
        if (kind % 4 == 0)
            return Take<double>();
        return (Take<std::uint16_t>() / 65535.0) * (extent + 2.0) - 1.0;
    }

    std::span<const std::uint8_t> Rest() const { return { m_data + m_at, m_size - m_at }; }

private:
    const std::uint8_t *m_data;
    std::size_t m_size;
    std::size_t m_at = 0;
};

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size)
{
    // As a photo's first bytes, with the start of a JPEG, a PNG or a WebP in front now and
    // then (the first byte chooses, and stays in: "V" of a WebP's chunk picks the WebP); in a
    // buffer of exactly its size, so that ASan sees a read past its end.
    constexpr std::array<std::string_view, 4> starts{
        std::string_view("\xFF\xD8\xFF\xE1", 4),
        std::string_view("\x89PNG\r\n\x1A\n\0\0\0\x0DIHDR", 16),
        std::string_view("RIFF\0\0\0\0WEBP", 12), std::string_view()
    };
    const std::string_view start = size > 0 ? starts[data[0] % starts.size()] : std::string_view();
    const std::size_t fileSize = size + start.size();
    const auto file = std::make_unique<std::uint8_t[]>(fileSize);
    if (!start.empty())
        std::memcpy(file.get(), start.data(), start.size());
    if (size > 0)
        std::memcpy(file.get() + start.size(), data, size);
    if (const auto orientation = JpegOrientation({ file.get(), fileSize });
        orientation && (*orientation < 1 || *orientation > 8))
        Fail("an orientation that is none");
    if (const auto upright = UprightSize({ file.get(), fileSize });
        upright && (upright->width <= 0 || upright->height <= 0))
        Fail("a size of no pixels");

    Input input(data, size);
    const auto shape = input.Take<std::uint8_t>();
    // Mostly small photos; now and then up to 1024 x 1024.
    const int limit = (shape & 0xC0) == 0xC0 ? 1024 : 64;
    const int width = 1 + input.Take<std::uint16_t>() % limit;
    const int height = 1 + input.Take<std::uint16_t>() % limit;
    const double x = input.Coordinate(width);
    const double y = input.Coordinate(height);
    const auto radiusKind = input.Take<std::uint8_t>();
    const double radius = radiusKind % 4 == 0 ? input.Take<double>()
                                              : input.Take<std::uint8_t>() / 8.0;
    const MarkPlace place = shape & 1 ? MarkPlace::Multiplier : MarkPlace::Digit;
    // Now and then a buffer a pixel short or a byte long of what the size says.
    const std::ptrdiff_t misfit = shape & 2 ? (shape & 4 ? -4 : 1) : 0;

    const auto rest = input.Rest();
    std::vector<std::uint8_t> rgba(static_cast<std::size_t>(
            static_cast<std::ptrdiff_t>(width) * height * 4 + misfit));
    for (std::size_t i = 0; i < rgba.size(); ++i)
        rgba[i] = rest.empty() ? static_cast<std::uint8_t>(i * 37) : rest[i % rest.size()];
    const PhotoPixels photo{ width, height, rgba };

    const PhotoLight light = EstimateLight(photo);
    const MarkReading reading = ReadMark(photo, light, x, y, radius, place);
    const bool soundPhoto = misfit == 0;
    const bool soundRadius = std::isfinite(radius) && radius > 0;
    const bool onPhoto = std::isfinite(x) && std::isfinite(y) && x >= 0 && y >= 0 && x < width
            && y < height;

    if (const auto *refusal = std::get_if<PhotoRefusal>(&reading)) {
        const PhotoRefusal expected = !soundPhoto ? PhotoRefusal::NoPhoto
                : !soundRadius                    ? PhotoRefusal::NoDisc
                                                  : PhotoRefusal::OutsidePhoto;
        if (soundPhoto && soundRadius && onPhoto)
            Fail("a sound tap refused");
        if (*refusal != expected)
            Fail("the wrong refusal");
        return 0;
    }
    if (!soundPhoto || !soundRadius || !onPhoto)
        Fail("an unsound tap answered");
    const auto &ranked = std::get<std::vector<ColourMatch>>(reading);
    const std::size_t expected = place == MarkPlace::Digit ? DigitColourCount : ColourTable.size();
    if (ranked.size() != expected)
        Fail("not every colour of the place ranked");
    for (std::size_t i = 0; i < ranked.size(); ++i) {
        if (!std::isfinite(ranked[i].distance) || ranked[i].distance < 0)
            Fail("a distance that is no distance");
        if (i > 0 && ranked[i].distance < ranked[i - 1].distance)
            Fail("not best first");
        if (static_cast<std::size_t>(ranked[i].colour) >= expected)
            Fail("a colour the place cannot have");
        for (std::size_t j = 0; j < i; ++j)
            if (ranked[j].colour == ranked[i].colour)
                Fail("a colour ranked twice");
    }
    return 0;
}
