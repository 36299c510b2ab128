/*
 * Turns XPM text, or an array of its strings, into ARGB pixels. Both DecodeXpm overloads reduce
 * their input to a list of string views for Decode, which reads the header, fills a Palette from
 * the colour lines and then looks up each row's keys in it. The views and the palette's map keys
 * point into the caller's characters, which must stay in place during the call; the returned image
 * holds its own data. Any malformed part makes the whole result empty, never a partial image.
 */
#include "window/xpm.h"

#include <array>
#include <charconv>
#include <map>
#include <string>

namespace makimakin {

namespace {

// The C strings of the file, in order, without their quotes.
std::vector<std::string_view> QuotedStrings(std::string_view text)
{
    std::vector<std::string_view> strings;
    std::size_t pos = 0;
    while ((pos = text.find('"', pos)) != std::string_view::npos) {
        const std::size_t end = text.find('"', pos + 1);
        // An opening quote without a partner ends the scan; the strings found before it are kept.
        if (end == std::string_view::npos)
            break;
        strings.push_back(text.substr(pos + 1, end - pos - 1));
        pos = end + 1;
    }
    return strings;
}

// Takes the number off the front of `text`, so calls in a row read successive fields: "32 16"
// gives 32 and leaves " 16". Empty text, a non-number, an overflow or a negative value gives
// nothing.
std::optional<int> NextNumber(std::string_view &text)
{
    while (!text.empty() && text.front() == ' ')
        text.remove_prefix(1);
    int value = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (error != std::errc() || value < 0)
        return std::nullopt;
    text.remove_prefix(static_cast<std::size_t>(end - text.data()));
    return value;
}

std::optional<std::uint32_t> ColourValue(std::string_view definition)
{
    // The blanks around the c set it apart from the key, so a key that is itself a blank works: "
    // c None" matches from its second character.
    const std::size_t key = definition.find(" c ");
    if (key == std::string_view::npos)
        return std::nullopt;
    std::string_view value = definition.substr(key + 3);
    while (!value.empty() && value.front() == ' ')
        value.remove_prefix(1);
    // Zero is a real colour here, fully transparent, and differs from the empty result for a bad
    // definition.
    if (value.substr(0, 4) == "None")
        return 0U;
    if (value.size() < 7 || value.front() != '#')
        return std::nullopt;
    std::uint32_t rgb = 0;
    const auto [end, error] = std::from_chars(value.data() + 1, value.data() + 7, rgb, 16);
    // All six digits must be used: "#12345G" stops after five and is refused, while "#102030"
    // becomes 0xFF102030.
    if (error != std::errc() || end != value.data() + 7)
        return std::nullopt;
    return 0xFF000000U | rgb;
}

// The colours by their keys. A key of one character, as the program's art has it, is looked
// up in a table by that character, so that each pixel costs one look-up rather than a search.
class Palette
{
public:
    // Must be above 0, which Decode checks: DecodeRow steps by it and would otherwise never
    // advance.
    explicit Palette(std::size_t perPixel) : m_perPixel(perPixel) { }

    // False for a definition that is not a colour this reader knows.
    bool Add(std::string_view definition)
    {
        const auto colour = ColourValue(definition);
        if (definition.size() < m_perPixel || !colour)
            return false;
        const std::string_view key = definition.substr(0, m_perPixel);
        // A repeated key takes the later colour, here and in the table below.
        m_byKey[key] = *colour;
        if (m_perPixel == 1) {
            // Through unsigned char, so a character above 127 does not become a negative index.
            const auto index = static_cast<unsigned char>(key.front());
            m_byCharacter[index] = *colour;
            m_known[index] = true;
        }
        return true;
    }

    // The pixels of one row, in order; false where a pixel's key is not in the palette.
    bool DecodeRow(std::string_view row, std::uint32_t *pixel) const
    {
        if (m_perPixel == 1) {
            for (const char character : row) {
                const auto index = static_cast<unsigned char>(character);
                if (!m_known[index])
                    return false;
                *pixel++ = m_byCharacter[index];
            }
            return true;
        }
        // Relies on Decode having checked the row's length, so each key is whole and `pixel` has
        // room for the row.
        for (std::size_t x = 0; x < row.size(); x += m_perPixel) {
            const auto found = m_byKey.find(row.substr(x, m_perPixel));
            if (found == m_byKey.end())
                return false;
            *pixel++ = found->second;
        }
        return true;
    }

private:
    std::size_t m_perPixel;
    std::map<std::string_view, std::uint32_t> m_byKey;
    std::array<std::uint32_t, 256> m_byCharacter{};
    // Needed beside the colours, since a stored 0 could be either "None" or an unused character.
    std::array<bool, 256> m_known{};
};

std::optional<Pixels> Decode(std::span<const std::string_view> strings)
{
    if (strings.empty())
        return std::nullopt;
    std::string_view values = strings.front();
    const auto width = NextNumber(values);
    const auto height = NextNumber(values);
    const auto colours = NextNumber(values);
    const auto perPixel = NextNumber(values);
    // The string count must match exactly: 16 rows and 4 colours need 1 + 4 + 16 = 21. This also
    // keeps the indexing below in range.
    if (!width || !height || !colours || !perPixel || *width == 0 || *height == 0 || *perPixel == 0
        || strings.size() != 1U + std::size_t(*colours) + std::size_t(*height))
        return std::nullopt;

    Palette palette(static_cast<std::size_t>(*perPixel));
    for (int i = 0; i < *colours; ++i) {
        if (!palette.Add(strings[1 + std::size_t(i)]))
            return std::nullopt;
    }

    Pixels image;
    image.width = *width;
    image.height = *height;
    image.argb.resize(std::size_t(*width) * std::size_t(*height));
    for (int y = 0; y < *height; ++y) {
        const std::string_view row = strings[1 + std::size_t(*colours) + std::size_t(y)];
        // The length is tested first, so DecodeRow cannot write past its row: width 16 at 2
        // characters a pixel needs 32.
        if (row.size() != std::size_t(*width) * std::size_t(*perPixel)
            || !palette.DecodeRow(row, image.argb.data() + std::size_t(y) * std::size_t(*width)))
            return std::nullopt;
    }
    return image;
}

} // namespace

std::optional<Pixels> DecodeXpm(std::string_view text)
{
    const std::vector<std::string_view> strings = QuotedStrings(text);
    return Decode(strings);
}

std::optional<Pixels> DecodeXpm(std::span<const char *const> strings)
{
    // Each pointer is measured up to its terminating zero, so none may be null.
    const std::vector<std::string_view> views(strings.begin(), strings.end());
    return Decode(views);
}

} // namespace makimakin
