#include "core/reverselookup.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <numeric>

namespace makimakin {

namespace {

// The next code point of UTF-8 text, and how many bytes it took; a malformed byte is
// taken alone, as a code point no rule below maps.
std::pair<char32_t, std::size_t> NextCodePoint(std::string_view text)
{
    const auto lead = static_cast<unsigned char>(text.front());
    std::size_t length = lead < 0x80 ? 1
            : (lead >> 5) == 0x6     ? 2
            : (lead >> 4) == 0xE     ? 3
            : (lead >> 3) == 0x1E    ? 4
                                     : 0;
    if (length == 0 || length > text.size())
        return { 0xFFFD, 1 };
    if (length == 1)
        return { lead, 1 };
    char32_t code = lead & (0x7F >> length);
    for (std::size_t i = 1; i < length; ++i) {
        const auto next = static_cast<unsigned char>(text[i]);
        if ((next >> 6) != 0x2)
            return { 0xFFFD, 1 };
        code = (code << 6) | (next & 0x3F);
    }
    // An overlong form, a surrogate or a value past Unicode is no character either.
    constexpr std::array<char32_t, 5> Smallest{ 0, 0, 0x80, 0x800, 0x10000 };
    if (code < Smallest[length] || (code >= 0xD800 && code <= 0xDFFF) || code > 0x10FFFF)
        return { 0xFFFD, 1 };
    return { code, length };
}

// Unicode's space separators (Zs) and Tab: what datasheets and word processors set between a
// number and its unit (no-break, thin, narrow no-break) as well as what a keyboard types.
bool IsSpace(char32_t code)
{
    return code == U' ' || code == U'\t' || code == U'\u00A0' || code == U'\u1680'
            || (code >= U'\u2000' && code <= U'\u200A') || code == U'\u202F' || code == U'\u205F'
            || code == U'\u3000';
}

// The text with what a Japanese input method types full-width made ASCII, every kind of
// space a plain space, and both micro signs "u"; anything else as it was.
std::string Folded(std::string_view text)
{
    std::string folded;
    while (!text.empty()) {
        const auto [code, length] = NextCodePoint(text);
        if (code >= U'\uFF01' && code <= U'\uFF5E') // full-width ASCII
            folded += static_cast<char>(code - 0xFEE0);
        else if (IsSpace(code))
            folded += ' ';
        else if (code == U'\u03BC' || code == U'\u00B5')
            folded += 'u';
        else if (code == U'\u2212')
            folded += '-';
        else
            folded.append(text.substr(0, length));
        text.remove_prefix(length);
    }
    return folded;
}

std::string_view Trimmed(std::string_view text)
{
    while (!text.empty() && text.front() == ' ')
        text.remove_prefix(1);
    while (!text.empty() && text.back() == ' ')
        text.remove_suffix(1);
    return text;
}

bool IsDigit(char character)
{
    return character >= '0' && character <= '9';
}

bool AllDigits(std::string_view text)
{
    return std::all_of(text.begin(), text.end(), IsDigit);
}

// The number's whole and fractional digits. (cppcheck misses their use through an optional.)
struct Number
{
    // cppcheck-suppress unusedStructMember
    std::string whole;
    // cppcheck-suppress unusedStructMember
    std::string fraction;
};

// "4R7", "R47", "47R": R stands where the decimal point would.
std::optional<Number> ReadRNotation(std::string_view text)
{
    const std::size_t r = text.find_first_of("Rr");
    if (r == std::string_view::npos || text.find_first_of("Rr", r + 1) != std::string_view::npos)
        return std::nullopt;
    const std::string_view whole = text.substr(0, r);
    const std::string_view fraction = text.substr(r + 1);
    if (!AllDigits(whole) || !AllDigits(fraction) || whole.size() + fraction.size() == 0)
        return std::nullopt;
    return Number{ std::string(whole), std::string(fraction) };
}

// "1,000" or "1,000.5" with the locale's grouping separator: groups of three after the first.
std::optional<Number> ReadGrouped(std::string_view text, std::string_view grouping,
                                  std::string_view decimal)
{
    if (grouping.empty() || text.find(grouping) == std::string_view::npos)
        return std::nullopt;
    std::string_view fraction;
    for (const std::string_view point : { decimal, std::string_view(".") }) {
        if (point.empty() || point == grouping)
            continue;
        if (const std::size_t at = text.find(point); at != std::string_view::npos) {
            fraction = text.substr(at + point.size());
            text = text.substr(0, at);
            if (fraction.empty() || !AllDigits(fraction))
                return std::nullopt;
            break;
        }
    }
    std::string whole;
    std::size_t group = 0;
    while (true) {
        const std::size_t at = text.find(grouping);
        const std::string_view digits = text.substr(0, at);
        const bool first = group == 0;
        // A first group of "0" is a decimal point misread: "0.500" is a half.
        if (!AllDigits(digits)
            || (first ? digits.empty() || digits.size() > 3 || digits.front() == '0'
                      : digits.size() != 3))
            return std::nullopt;
        whole += digits;
        ++group;
        if (at == std::string_view::npos)
            break;
        text.remove_prefix(at + grouping.size());
    }
    return Number{ whole, std::string(fraction) };
}

// "4.7", "4,7" where the locale writes so, ".47", "47".
std::optional<Number> ReadDecimal(std::string_view text, std::string_view decimal)
{
    std::size_t at = std::string_view::npos;
    std::size_t pointSize = 0;
    for (const std::string_view point : { std::string_view("."), decimal }) {
        if (point.empty())
            continue;
        if (const std::size_t found = text.find(point); found != std::string_view::npos) {
            if (at != std::string_view::npos && found != at)
                return std::nullopt; // two points
            at = found;
            pointSize = point.size();
        }
    }
    const std::string_view whole = text.substr(0, at);
    const std::string_view fraction
            = at == std::string_view::npos ? std::string_view() : text.substr(at + pointSize);
    if (!AllDigits(whole) || !AllDigits(fraction) || whole.size() + fraction.size() == 0)
        return std::nullopt;
    return Number{ std::string(whole), std::string(fraction) };
}

// The power of ten a unit's prefix stands for, in microhenries.
std::optional<int> PrefixExponent(char prefix)
{
    switch (prefix) {
    case 'u':
        return 0;
    case 'm':
        return 3;
    case 'n':
        return -3;
    default:
        return std::nullopt;
    }
}

bool IsHenry(char character)
{
    return character == 'H' || character == 'h';
}

// The power of ten a unit stands for, in microhenries. All-caps exports write "UH", "NH" and
// "MH", and there M is milli as in SPICE: no part is a megahenry.
std::optional<int> UnitExponent(std::string_view unit)
{
    if (unit.empty())
        return 0;
    if (unit.size() > 2 || (unit.size() == 2 && !IsHenry(unit.back())))
        return std::nullopt;
    if (unit.size() == 1 && IsHenry(unit.front()))
        return 6;
    const char prefix = unit.front();
    const bool allCaps = unit.size() == 2 && unit.back() == 'H'
            && (prefix == 'U' || prefix == 'N' || prefix == 'M');
    return PrefixExponent(allCaps ? static_cast<char>(prefix - 'A' + 'a') : prefix);
}

// What may stand between a value with its unit and the notes that follow it in a parts list
// or a schematic ("10µH 10A", "4.7uH, 2A", "33uH 20% 0603").
constexpr std::string_view NoteSeparators = " ,;/";

// The unit that follows a number, with what follows it: the unit alone, or a unit in henries
// (ending in H) before notes that are no concern of the marks. A capacitance or a bare number
// followed by text stays unread.
std::optional<int> UnitBeforeNotes(std::string_view rest)
{
    rest = Trimmed(rest);
    const std::size_t notes = rest.find_first_of(NoteSeparators);
    if (notes == std::string_view::npos)
        return UnitExponent(rest);
    const std::string_view unit = rest.substr(0, notes);
    if (unit.empty() || !IsHenry(unit.back()))
        return std::nullopt;
    return UnitExponent(unit);
}

// Zero: no digits. Anything else: no leading or trailing zeros.
TypedValue Normalised(std::string digits, int exponent)
{
    digits.erase(0, std::min(digits.find_first_not_of('0'), digits.size()));
    while (!digits.empty() && digits.back() == '0') {
        digits.pop_back();
        ++exponent;
    }
    return digits.empty() ? TypedValue{} : TypedValue{ digits, exponent };
}

// -1, 0 or 1 as a is less than, equal to or greater than b; exactly.
int Compare(const TypedValue &a, const TypedValue &b)
{
    if (a.digits.empty() || b.digits.empty())
        return a.digits.empty() == b.digits.empty() ? 0 : a.digits.empty() ? -1 : 1;
    const long magnitudeA = long(a.digits.size()) + a.exponent;
    const long magnitudeB = long(b.digits.size()) + b.exponent;
    if (magnitudeA != magnitudeB)
        return magnitudeA < magnitudeB ? -1 : 1;
    const std::size_t length = std::max(a.digits.size(), b.digits.size());
    std::string paddedA = a.digits;
    std::string paddedB = b.digits;
    paddedA.resize(length, '0');
    paddedB.resize(length, '0');
    return paddedA == paddedB ? 0 : paddedA < paddedB ? -1 : 1;
}

const BandColourEntry &DigitColour(int digit)
{
    return *std::find_if(ColourTable.begin(), ColourTable.end(),
                         [digit](const BandColourEntry &entry) { return entry.digit == digit; });
}

// The power of ten a colour's multiplier is.
int PowerOf(const BandColourEntry &entry)
{
    return static_cast<int>(std::lround(std::log10(entry.multiplier)));
}

// The colour whose multiplier is ten to this power, if the third mark has one.
const BandColourEntry *MultiplierColour(int power)
{
    const auto found = std::find_if(
            ColourTable.begin(), ColourTable.end(),
            [power](const BandColourEntry &entry) { return PowerOf(entry) == power; });
    return found != ColourTable.end() ? &*found : nullptr;
}

// A choice of two digits and a multiplier, if the marks have it.
std::optional<ColourChoice> Choice(int number, int power)
{
    const BandColourEntry *multiplier = MultiplierColour(power);
    if (number < 0 || number > 99 || multiplier == nullptr)
        return std::nullopt;
    return ColourChoice{ DigitColour(number / 10).colour, DigitColour(number % 10).colour,
                         multiplier->colour };
}

// 0 to 99 in digits (std::to_string would bring printf into the web page).
std::string TwoDigitText(int number)
{
    std::string text;
    if (number >= 10)
        text += static_cast<char>('0' + number / 10);
    text += static_cast<char>('0' + number % 10);
    return text;
}

} // namespace

std::optional<TypedValue> ReadInductance(std::string_view typed, const NumberSeparators &separators)
{
    const std::string folded = Folded(typed);
    const std::string decimal = Folded(separators.decimal);
    const std::string grouping = Folded(separators.grouping);
    const std::string_view text = Trimmed(folded);

    // The number runs up to the first character that cannot be in one.
    std::size_t end = 0;
    while (end < text.size()) {
        const std::string_view rest = text.substr(end);
        if (IsDigit(rest.front()) || rest.front() == '.' || rest.front() == 'R'
            || rest.front() == 'r')
            ++end;
        else if (!decimal.empty() && rest.substr(0, decimal.size()) == decimal)
            end += decimal.size();
        // A grouping separator only between digits: a space one may also end the number.
        else if (!grouping.empty() && rest.substr(0, grouping.size()) == grouping
                 && rest.size() > grouping.size() && IsDigit(rest[grouping.size()]))
            end += grouping.size();
        else
            break;
    }
    const std::string_view numberText = text.substr(0, end);
    const std::string_view rest = text.substr(end);
    // "4u7", "2m2", "4n7": the unit's prefix where the point would be, as parts lists write
    // values; read as the same value with a point and the prefix after it ("4.7u").
    if (!numberText.empty() && AllDigits(numberText) && rest.size() > 1 && IsDigit(rest[1])
        && PrefixExponent(rest.front())) {
        const std::size_t fraction = rest.find_first_not_of("0123456789", 1);
        return ReadInductance(std::string(numberText) + (decimal.empty() ? "." : decimal)
                                      + std::string(rest.substr(1, fraction - 1)) + rest.front()
                                      + std::string(rest.substr(std::min(fraction, rest.size()))),
                              separators);
    }
    const auto power = UnitBeforeNotes(rest);
    if (numberText.empty() || !power)
        return std::nullopt;

    std::optional<Number> number = ReadRNotation(numberText);
    if (!number)
        number = ReadGrouped(numberText, grouping, decimal);
    if (!number)
        number = ReadDecimal(numberText, decimal);
    if (!number)
        return std::nullopt;
    return Normalised(number->whole + number->fraction,
                      *power - static_cast<int>(number->fraction.size()));
}

ColourLookup ColoursOfValue(const TypedValue &value)
{
    if (value.digits.empty())
        return *Choice(0, 0);
    // Two significant digits at most; a one-digit value is tried as a two-digit number first,
    // so that the first mark is not black where it need not be.
    if (value.digits.size() <= 2) {
        const int digits
                = std::accumulate(value.digits.begin(), value.digits.end(), 0,
                                  [](int sum, char digit) { return sum * 10 + digit - '0'; });
        if (digits < 10) {
            if (const auto choice = Choice(digits * 10, value.exponent - 1))
                return *choice;
        }
        if (const auto choice = Choice(digits, value.exponent))
            return *choice;
    }

    NotStatable nearest;
    std::optional<TypedValue> below;
    std::optional<TypedValue> above;
    for (int number = 0; number <= 99; ++number) {
        for (const BandColourEntry &entry : ColourTable) {
            const TypedValue statable = Normalised(TwoDigitText(number), PowerOf(entry));
            const int order = Compare(statable, value);
            // In microhenries as the evaluation computes them.
            const double microhenries = number * entry.multiplier;
            if (order < 0 && (!below || Compare(statable, *below) > 0)) {
                below = statable;
                nearest.below = microhenries;
            } else if (order > 0 && (!above || Compare(statable, *above) < 0)) {
                above = statable;
                nearest.above = microhenries;
            }
        }
    }
    return nearest;
}

BandSelection SelectionOf(const ColourChoice &choice)
{
    const auto name
            = [](BandColour colour) { return std::string(ColourTable[std::size_t(colour)].name); };
    return { name(choice.first), name(choice.second), name(choice.multiplier) };
}

} // namespace makimakin
