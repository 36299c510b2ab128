#pragma once

#include "core/colourcode.h"
#include "core/evaluation.h"

#include <optional>
#include <string>
#include <string_view>
#include <variant>

// From a value to its colours: what a user types for an inductance, read exactly, and the
// three marks that state it.
namespace makimakin {

// A value read exactly, in microhenries: the number `digits` times ten to `exponent`.
// `digits` has no leading or trailing zeros, and is empty for zero.
struct TypedValue
{
    std::string digits;
    int exponent = 0;
    friend bool operator==(const TypedValue &, const TypedValue &) = default;
};

// Reads a number and an optional unit, as people type them: spaces around them; a bare
// number is microhenries; "μ", "µ" and "u" are micro, "m" milli, "n" nano, and a trailing
// "H" or "h" is optional ("H" alone is henries); "4R7" is 4.7; full-width digits, letters
// and signs as a Japanese input method types them; "." and the locale's decimal separator;
// the locale's grouping separator between groups of three digits. Nothing for text that is
// not such a value, a negative one included.
std::optional<TypedValue> ReadInductance(std::string_view typed,
                                         const NumberSeparators &separators = {});

// The three marks, first digit, second digit, multiplier.
struct ColourChoice
{
    BandColour first;
    BandColour second;
    BandColour multiplier;
    friend bool operator==(const ColourChoice &, const ColourChoice &) = default;
};

// A value the marks cannot state: the nearest they can, in microhenries as the evaluation
// computes them, below and above; none where there is none on that side.
struct NotStatable
{
    std::optional<double> below;
    std::optional<double> above;
};

using ColourLookup = std::variant<ColourChoice, NotStatable>;

// The marks that state the value exactly; where two choices do, the one whose first digit is
// not black (1μ is brown, black, gold, not black, brown, silver).
ColourLookup ColoursOfValue(const TypedValue &value);

// What the lists show for a choice, as EvaluateSelection reads them.
BandSelection SelectionOf(const ColourChoice &choice);

} // namespace makimakin
