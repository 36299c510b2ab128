#include "core/evaluation.h"

#include "core/colourcode.h"

#include <array>
#include <cmath>
#include <cstdio>
#include <cstdlib>

namespace makimakin {

namespace {

std::string NonFiniteText(double value)
{
    if (std::isnan(value))
        return "NaN";
    return value < 0 ? "-Infinity" : "Infinity";
}

} // namespace

std::string PlainNumberText(double value, const NumberSeparators &separators)
{
    if (!std::isfinite(value))
        return NonFiniteText(value);

    // "%.14e" rounds the exact binary value to 15 significant digits: d.dddddddddddddde±XX.
    std::array<char, 32> buffer{};
    std::snprintf(buffer.data(), buffer.size(), "%.14e", std::fabs(value));
    std::string digits(1, buffer[0]);
    digits.append(buffer.data() + 2, 14);
    const int exponent = std::atoi(buffer.data() + 17);

    const auto last = digits.find_last_not_of('0');
    if (last == std::string::npos)
        return "0";
    digits.erase(last + 1);

    std::string whole;
    std::string fraction;
    if (exponent >= 0) {
        const auto wholeDigits = static_cast<std::size_t>(exponent) + 1;
        if (digits.size() <= wholeDigits) {
            whole = digits + std::string(wholeDigits - digits.size(), '0');
        } else {
            whole = digits.substr(0, wholeDigits);
            fraction = digits.substr(wholeDigits);
        }
    } else {
        whole = "0";
        fraction = std::string(static_cast<std::size_t>(-exponent - 1), '0') + digits;
    }

    std::string text = value < 0 ? "-" : "";
    text += whole;
    if (!fraction.empty())
        text += separators.decimal + fraction;
    return text;
}

std::string GroupedNumberText(double value, const NumberSeparators &separators)
{
    if (!std::isfinite(value))
        return NonFiniteText(value);

    const double rounded = std::round(value);
    std::array<char, 400> buffer{}; // enough for the largest double written out in full
    std::snprintf(buffer.data(), buffer.size(), "%.0f", std::fabs(rounded));
    std::string digits = buffer.data();
    if (digits.size() < 3)
        digits.insert(0, 3 - digits.size(), '0');

    std::string text = rounded < 0 ? "-" : "";
    for (std::size_t i = 0; i < digits.size(); ++i) {
        if (i > 0 && (digits.size() - i) % 3 == 0)
            text += separators.grouping;
        text += digits[i];
    }
    return text;
}

std::string InductanceText(double microhenries, const NumberSeparators &separators)
{
    // Strict less-than: a value on a threshold is shown in the larger unit.
    if (microhenries < 1000.0)
        return PlainNumberText(microhenries, separators).append(MicrohenryPhrase);
    if (microhenries < 1000000.0)
        return PlainNumberText(microhenries / 1000.0, separators).append(MillihenryPhrase);
    if (microhenries < 1000000000.0)
        return PlainNumberText(microhenries / 1000000.0, separators).append(HenryPhrase);
    return GroupedNumberText(microhenries / 1000000.0, separators).append(HenryPhrase);
}

EvaluationOutcome EvaluateSelection(const BandSelection &selection,
                                    const NumberSeparators &separators)
{
    if (selection.first.empty() || selection.second.empty() || selection.multiplier.empty())
        return MissingSelection{};

    const auto first = DigitOfColour(selection.first);
    const auto second = DigitOfColour(selection.second);
    const auto multiplier = MultiplierOfColour(selection.multiplier);
    // The lists never send a text they do not offer; should one arrive anyway, it is no
    // selection at all rather than a number made up from it.
    if (!first || !second || !multiplier)
        return MissingSelection{};

    // The two digits read as a two-character decimal text ("07" is 7) have this value.
    const double number = *first * 10 + *second;
    return Result{ InductanceText(number * *multiplier, separators) };
}

} // namespace makimakin
