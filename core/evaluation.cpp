#include "core/evaluation.h"

#include "core/colourcode.h"

#include <algorithm>
#include <array>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <limits>
#include <string_view>
#include <vector>

namespace makimakin {

namespace {

std::string NonFiniteText(double value)
{
    if (std::isnan(value))
        return "NaN";
    return value < 0 ? "-Infinity" : "Infinity";
}

// A finite value's exact decimal digits: value = digits x 10^exponent, the digits without
// leading zeros ("0" for zero). A double is a whole number times a power of two, and a
// negative power of two is a power of five over the same power of ten, so the digits end.
// Written out here rather than by printf, which is most of the core in the web page.
struct Decimal
{
    std::string digits;
    int exponent = 0;
};

Decimal ExactDecimal(double value)
{
    if (value == 0)
        return { std::string(1, '0'), 0 };
    int binaryExponent = 0;
    const double fraction = std::frexp(std::fabs(value), &binaryExponent);
    constexpr int MantissaBits = std::numeric_limits<double>::digits;
    auto mantissa = static_cast<std::uint64_t>(std::ldexp(fraction, MantissaBits));
    int twos = binaryExponent - MantissaBits;

    // The whole number in base 10^9, least significant part first.
    constexpr std::uint64_t Base = 1000000000;
    std::vector<std::uint64_t> parts;
    for (; mantissa != 0; mantissa /= Base)
        parts.push_back(mantissa % Base);
    const auto multiply = [&parts](std::uint64_t factor) {
        std::uint64_t carry = 0;
        for (std::uint64_t &part : parts) {
            const std::uint64_t product = part * factor + carry;
            part = product % Base;
            carry = product / Base;
        }
        for (; carry != 0; carry /= Base)
            parts.push_back(carry % Base);
    };
    Decimal decimal;
    if (twos < 0)
        decimal.exponent = twos;
    // 2^30 and 5^13 are the largest powers whose products stay within 64 bits.
    for (int left = std::abs(twos); left > 0;) {
        const int step = std::min(left, twos < 0 ? 13 : 30);
        std::uint64_t factor = 1;
        for (int i = 0; i < step; ++i)
            factor *= twos < 0 ? 5 : 2;
        multiply(factor);
        left -= step;
    }

    for (std::size_t at = parts.size(); at-- > 0;) {
        // std::to_string would bring printf back into the web page.
        std::array<char, 20> text{};
        const std::string_view group(
                text.data(),
                static_cast<std::size_t>(
                        std::to_chars(text.data(), text.data() + text.size(), parts[at]).ptr
                        - text.data()));
        if (!decimal.digits.empty())
            decimal.digits.append(9 - group.size(), '0');
        decimal.digits += group;
    }
    return decimal;
}

// Trailing zeros moved into the exponent.
void DropTrailingZeros(Decimal &decimal)
{
    while (decimal.digits.size() > 1 && decimal.digits.back() == '0') {
        decimal.digits.pop_back();
        ++decimal.exponent;
    }
}

// The digits rounded to at most this many, to nearest with ties to even as printf rounds,
// without trailing zeros.
Decimal Rounded(Decimal decimal, std::size_t significant)
{
    std::string &digits = decimal.digits;
    if (digits.size() > significant) {
        const char first = digits[significant];
        const bool beyondHalf = digits.find_first_not_of('0', significant + 1) != std::string::npos;
        const bool odd = (digits[significant - 1] - '0') % 2 != 0;
        decimal.exponent += static_cast<int>(digits.size() - significant);
        digits.resize(significant);
        if (first > '5' || (first == '5' && (beyondHalf || odd))) {
            std::size_t at = digits.size();
            while (at > 0 && digits[at - 1] == '9')
                digits[--at] = '0';
            if (at == 0)
                digits.insert(digits.begin(), '1');
            else
                ++digits[at - 1];
        }
    }
    DropTrailingZeros(decimal);
    return decimal;
}

} // namespace

std::string PlainNumberText(double value, const NumberSeparators &separators)
{
    if (!std::isfinite(value))
        return NonFiniteText(value);

    // Rounded to 15 significant digits, as "%.14e" would round the exact binary value.
    const Decimal rounded = Rounded(ExactDecimal(value), 15);
    const std::string &digits = rounded.digits;
    if (digits == "0")
        return "0";
    // The power of ten of the first digit.
    const int exponent = rounded.exponent + static_cast<int>(digits.size()) - 1;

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
    // A whole number: without its trailing zeros its exponent is not negative.
    Decimal whole = ExactDecimal(rounded);
    DropTrailingZeros(whole);
    std::string digits = whole.digits + std::string(static_cast<std::size_t>(whole.exponent), '0');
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
