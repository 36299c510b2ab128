#pragma once

#include <cstdint>
#include <optional>
#include <string_view>
#include <vector>

namespace makimakin::win32 {

// An image decoded from XPM text: rows top to bottom, each pixel 0xAARRGGBB, alpha 0 where
// the art says "None".
struct Pixels
{
    int width = 0;
    int height = 0;
    std::vector<std::uint32_t> argb;
};

// Reads the XPM 3 text the art is kept in: the quoted strings in order (values, colours,
// rows), colours as "c #RRGGBB" or "c None". Nothing for text that is not such an image.
std::optional<Pixels> DecodeXpm(std::string_view text);

} // namespace makimakin::win32
