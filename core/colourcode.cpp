/*
 * Searches ColourTable by name and copies its names out in table order, so a list entry passed
 * back to its matching lookup is found.
 */
#include "core/colourcode.h"

#include <algorithm>

namespace makimakin {

// Searches the first ten entries only, so gold and silver give nullopt just as an unknown name
// does.
std::optional<int> DigitOfColour(std::string_view name)
{
    const auto end = ColourTable.begin() + DigitColourCount;
    const auto it = std::find_if(ColourTable.begin(), end,
                                 [name](const BandColourEntry &e) { return e.name == name; });
    return it == end ? std::nullopt : it->digit;
}

std::optional<double> MultiplierOfColour(std::string_view name)
{
    const auto it = std::find_if(ColourTable.begin(), ColourTable.end(),
                                 [name](const BandColourEntry &e) { return e.name == name; });
    // The explicit optional is needed because nullopt and a plain double have no common type.
    return it == ColourTable.end() ? std::nullopt : std::optional<double>(it->multiplier);
}

// The views point at the table's string literals, so they stay valid after the array is gone.
std::array<std::string_view, DigitColourCount> DigitList()
{
    std::array<std::string_view, DigitColourCount> names;
    std::transform(ColourTable.begin(), ColourTable.begin() + DigitColourCount, names.begin(),
                   [](const BandColourEntry &e) { return e.name; });
    return names;
}

std::array<std::string_view, ColourTable.size()> MultiplierList()
{
    std::array<std::string_view, ColourTable.size()> names;
    std::transform(ColourTable.begin(), ColourTable.end(), names.begin(),
                   [](const BandColourEntry &e) { return e.name; });
    return names;
}

} // namespace makimakin
