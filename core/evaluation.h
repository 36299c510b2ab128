#pragma once

#include <string>
#include <string_view>
#include <variant>

namespace makimakin {

// The three list texts: first digit, second digit, multiplier. Empty means "nothing chosen".
struct BandSelection
{
    std::string first;
    std::string second;
    std::string multiplier;
};

// At least one list has nothing chosen, or holds a text that its list does not offer.
struct MissingSelection
{
    friend bool operator==(const MissingSelection &, const MissingSelection &) = default;
};

struct Result
{
    std::string text; // e.g. "4.7μＨです。"
    friend bool operator==(const Result &, const Result &) = default;
};

using EvaluationOutcome = std::variant<MissingSelection, Result>;

// The user's locale's separators, UTF-8. The defaults are those of the Japanese locale.
struct NumberSeparators
{
    std::string decimal = ".";
    std::string grouping = ",";
};

inline constexpr std::string_view MicrohenryPhrase = "\u03BC\uFF28\u3067\u3059\u3002"; // μＨです。
inline constexpr std::string_view MillihenryPhrase = "\uFF4D\uFF28\u3067\u3059\u3002"; // ｍＨです。
inline constexpr std::string_view HenryPhrase = "\uFF28\u3067\u3059\u3002"; // Ｈです。

// 15 significant digits, plain decimal notation, no trailing zeros, no grouping.
std::string PlainNumberText(double value, const NumberSeparators &separators = {});
// The pattern "##,000": a whole number, grouped in threes, at least three digits.
std::string GroupedNumberText(double value, const NumberSeparators &separators = {});
// The result sentence for an inductance in microhenries.
std::string InductanceText(double microhenries, const NumberSeparators &separators = {});

EvaluationOutcome EvaluateSelection(const BandSelection &selection,
                                    const NumberSeparators &separators = {});

} // namespace makimakin
