// Feeds the evaluation arbitrary texts and checks what it promises, not only that it
// survives: an outcome is always one of the two defined ones; a result comes only from
// three names the lists offer, reads as a plain number and a unit phrase, and is the
// sentence that the colour-code rule gives, worked out here again in whole numbers.
//
// An input is split into the three list texts at its first two line feeds; the rest, line
// feeds and all, is the third text.

#include "core/colourcode.h"
#include "core/evaluation.h"

#include <array>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <optional>
#include <string>
#include <string_view>

using namespace makimakin;

namespace {

// The twelve names, written out here rather than taken from the table under test.
constexpr std::array<std::string_view, 12> Names{ "黒", "茶", "赤", "橙", "黄", "緑",
                                                  "青", "紫", "灰", "白", "金", "銀" };

std::optional<int> IndexOf(std::string_view text, std::size_t count)
{
    for (std::size_t i = 0; i < count; ++i)
        if (Names[i] == text)
            return static_cast<int>(i);
    return std::nullopt;
}

[[noreturn]] void Fail(const char *what, const BandSelection &selection, const std::string &text)
{
    std::fprintf(stderr, "%s\n  first: '%s'\n  second: '%s'\n  multiplier: '%s'\n  text: '%s'\n",
                 what, selection.first.c_str(), selection.second.c_str(),
                 selection.multiplier.c_str(), text.c_str());
    std::abort();
}

// Whole units and hundredths, with trailing zeros of the hundredths dropped.
std::string DecimalText(std::uint64_t hundredths, bool grouped)
{
    std::string whole = std::to_string(hundredths / 100);
    if (grouped) {
        if (whole.size() < 3)
            whole.insert(0, 3 - whole.size(), '0');
        for (auto i = static_cast<std::ptrdiff_t>(whole.size()) - 3; i > 0; i -= 3)
            whole.insert(static_cast<std::size_t>(i), ",");
        return whole;
    }
    const std::uint64_t fraction = hundredths % 100;
    if (fraction == 0)
        return whole;
    std::string digits
            = { static_cast<char>('0' + fraction / 10), static_cast<char>('0' + fraction % 10) };
    if (digits[1] == '0')
        digits.pop_back();
    return whole + "." + digits;
}

// The rule, in hundredths of a microhenry so that every step is exact: every value the
// lists can make has at most two decimals, so rounding to 15 digits changes nothing.
std::string ExpectedText(int first, int second, int multiplierIndex)
{
    const std::uint64_t number = static_cast<std::uint64_t>(first) * 10 + second;
    std::uint64_t perUnit = 1; // hundredths of a microhenry per unit, silver
    if (multiplierIndex == 10) {
        perUnit = 10; // gold
    } else if (multiplierIndex < 10) {
        perUnit = 100;
        for (int i = 0; i < multiplierIndex; ++i)
            perUnit *= 10;
    }
    const std::uint64_t value = number * perUnit;
    if (value < 1000 * 100)
        return DecimalText(value, false) + std::string(MicrohenryPhrase);
    if (value < 1000000 * 100)
        return DecimalText(value / 1000, false) + std::string(MillihenryPhrase);
    if (value < std::uint64_t(1000000000) * 100)
        return DecimalText(value / 1000000, false) + std::string(HenryPhrase);
    return DecimalText(value / 1000000, true) + std::string(HenryPhrase);
}

bool EndsWith(std::string_view text, std::string_view suffix)
{
    return text.size() >= suffix.size() && text.substr(text.size() - suffix.size()) == suffix;
}

// Digits, optionally grouped in threes, optionally a full stop and one or two digits.
bool IsPlainNumber(std::string_view number)
{
    const std::size_t point = number.find('.');
    const std::string_view whole = number.substr(0, point);
    if (whole.empty())
        return false;
    const bool grouped = whole.find(',') != std::string_view::npos;
    for (std::size_t i = 0; i < whole.size(); ++i) {
        const bool commaHere = grouped && (whole.size() - i) % 4 == 0;
        if (commaHere ? whole[i] != ',' : (whole[i] < '0' || whole[i] > '9'))
            return false;
    }
    if (point == std::string_view::npos)
        return true;
    const std::string_view fraction = number.substr(point + 1);
    if (grouped || fraction.empty() || fraction.size() > 2)
        return false;
    for (const char c : fraction)
        if (c < '0' || c > '9')
            return false;
    return true;
}

void CheckResult(const BandSelection &selection, const std::string &text)
{
    std::string_view number = text;
    bool hasPhrase = false;
    for (const std::string_view phrase : { MicrohenryPhrase, MillihenryPhrase, HenryPhrase }) {
        if (EndsWith(text, phrase)) {
            number.remove_suffix(phrase.size());
            hasPhrase = true;
            break;
        }
    }
    if (!hasPhrase)
        Fail("result without a unit phrase", selection, text);
    if (!IsPlainNumber(number))
        Fail("result number is not plain (exponent, space, sign or more than two decimals)",
             selection, text);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size)
{
    const std::string input(reinterpret_cast<const char *>(data), size);
    const std::size_t firstBreak = input.find('\n');
    const std::size_t secondBreak = firstBreak == std::string::npos
            ? std::string::npos
            : input.find('\n', firstBreak + 1);
    BandSelection selection;
    selection.first = input.substr(0, firstBreak);
    if (firstBreak != std::string::npos)
        selection.second = input.substr(firstBreak + 1, secondBreak - firstBreak - 1);
    if (secondBreak != std::string::npos)
        selection.multiplier = input.substr(secondBreak + 1);

    const EvaluationOutcome outcome = EvaluateSelection(selection);
    if (outcome.valueless_by_exception())
        Fail("outcome holds nothing", selection, {});

    const auto first = IndexOf(selection.first, DigitColourCount);
    const auto second = IndexOf(selection.second, DigitColourCount);
    const auto multiplier = IndexOf(selection.multiplier, Names.size());
    const bool offered = first && second && multiplier;

    const auto *result = std::get_if<Result>(&outcome);
    if (!result) {
        if (!std::holds_alternative<MissingSelection>(outcome))
            Fail("outcome is neither a result nor a missing selection", selection, {});
        if (offered)
            Fail("three offered names give no result", selection, {});
        return 0;
    }
    if (!offered)
        Fail("a result from a text that no list offers", selection, result->text);
    CheckResult(selection, result->text);
    if (result->text != ExpectedText(*first, *second, *multiplier))
        Fail("result differs from the rule", selection, result->text);
    return 0;
}
