/*
 * Turns typed text into either a colour selection or a message to show. The text is first parsed
 * into a value, then the value is looked up in the core; a failure at either step ends in its own
 * kind of message.
 */
#include "window/reverselookup.h"

#include "core/reverselookup.h"
#include "window/texts.h"

#include <optional>

namespace makimakin {

namespace {

// A value as the result field writes it, without the sentence's end.
std::string ValueText(double microhenries, const NumberSeparators &separators)
{
    std::string text = InductanceText(microhenries, separators);
    constexpr std::string_view end = "\u3067\u3059\u3002"; // です。
    // The ending is three characters but nine bytes in UTF-8, and size() counts bytes. Text
    // without it stays whole.
    if (text.ends_with(end))
        text.erase(text.size() - end.size());
    return text;
}

std::string NearestText(const NotStatable &nearest, const NumberSeparators &separators)
{
    // Either neighbour may be absent: the separator appears only between two, and one alone
    // directly follows the lead.
    std::string text(texts::NearestLead);
    if (nearest.below)
        text += ValueText(*nearest.below, separators);
    if (nearest.below && nearest.above)
        text += texts::NearestSeparator;
    if (nearest.above)
        text += ValueText(*nearest.above, separators);
    return text;
}

} // namespace

ReverseLookupAnswer ReverseLookUp(std::string_view typed, const NumberSeparators &separators)
{
    const std::optional<TypedValue> value = ReadInductance(typed, separators);
    if (!value) {
        return ReverseLookupMessage{ MessageKind::Unreadable,
                                     std::string(texts::UnreadableLine) + '\r'
                                             + std::string(texts::ReverseHint) };
    }
    const ColourLookup lookup = ColoursOfValue(*value);
    if (const auto *choice = std::get_if<ColourChoice>(&lookup))
        return SelectionOf(*choice);
    // std::get throws for any other alternative, so a further lookup outcome would need its own
    // branch before this.
    return ReverseLookupMessage{ MessageKind::NotStatable,
                                 std::string(texts::NotStatableLine) + '\r'
                                         + NearestText(std::get<NotStatable>(lookup), separators) };
}

} // namespace makimakin
