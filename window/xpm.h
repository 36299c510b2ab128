#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <string_view>
#include <vector>

// The program's images are kept as XPM, as text; each front end shows them from these pixels.
namespace makimakin {

// An image decoded from XPM: rows top to bottom, each pixel 0xAARRGGBB, alpha 0 where the art
// says "None".
struct Pixels
{
    int width = 0;
    int height = 0;
    std::vector<std::uint32_t> argb;
};

// Reads XPM 3 as the art is kept in it: the values, the colours as "c #RRGGBB" or "c None",
// then the rows. Nothing for what is not such an image.
// From the text of an XPM file, as a resource holds it:
std::optional<Pixels> DecodeXpm(std::string_view text);
// From its strings, as a compiled XPM array holds them:
std::optional<Pixels> DecodeXpm(std::span<const char *const> strings);

} // namespace makimakin
