#pragma once

#include <array>
#include <optional>
#include <string_view>

namespace makimakin {

// The band colours in the order the lists offer them.
enum class BandColour {
    Black,
    Brown,
    Red,
    Orange,
    Yellow,
    Green,
    Blue,
    Violet,
    Grey,
    White,
    Gold,
    Silver
};

struct BandColourEntry
{
    BandColour colour;
    std::string_view name; // UTF-8; shown in the lists and used for lookups
    std::optional<int> digit;
    double multiplier; // microhenries per unit of the two-digit number
};

// The one table of colours: every name, digit and multiplier of the program comes from here.
inline constexpr std::array<BandColourEntry, 12> ColourTable{ {
        { BandColour::Black, "\u9ED2", 0, 1.0 },
        { BandColour::Brown, "\u8336", 1, 10.0 },
        { BandColour::Red, "\u8D64", 2, 100.0 },
        { BandColour::Orange, "\u6A59", 3, 1000.0 },
        { BandColour::Yellow, "\u9EC4", 4, 10000.0 },
        { BandColour::Green, "\u7DD1", 5, 100000.0 },
        { BandColour::Blue, "\u9752", 6, 1000000.0 },
        { BandColour::Violet, "\u7D2B", 7, 10000000.0 },
        { BandColour::Grey, "\u7070", 8, 100000000.0 },
        { BandColour::White, "\u767D", 9, 1000000000.0 },
        { BandColour::Gold, "\u91D1", std::nullopt, 0.1 },
        { BandColour::Silver, "\u9280", std::nullopt, 0.01 },
} };

inline constexpr std::size_t DigitColourCount = 10;

// Exact lookups: same code units, no folding or trimming.
std::optional<int> DigitOfColour(std::string_view name);
std::optional<double> MultiplierOfColour(std::string_view name);

// The entries of the first two lists (black to white) and of the third (black to silver).
std::array<std::string_view, DigitColourCount> DigitList();
std::array<std::string_view, ColourTable.size()> MultiplierList();

} // namespace makimakin
