#pragma once

#include "core/evaluation.h"

#include <string>
#include <string_view>
#include <variant>

// The 逆引き command's answer to what the user typed, the same in every front end: the list
// texts that state the value, for the lists to take and 計算 to evaluate, or the text of the
// box titled 逆引き that says why there are none, with its lines separated by a lone
// carriage return.
namespace makimakin {

// Why there are no colours: text that is no value, the user's slip, warned of as a missing
// colour is; or a value that the marks cannot state, which is only information and which
// the user may correct in the box again.
enum class MessageKind {
    Unreadable,
    NotStatable,
};

struct ReverseLookupMessage
{
    MessageKind kind;
    std::string text;
    friend bool operator==(const ReverseLookupMessage &, const ReverseLookupMessage &) = default;
};

using ReverseLookupAnswer = std::variant<BandSelection, ReverseLookupMessage>;

ReverseLookupAnswer ReverseLookUp(std::string_view typed, const NumberSeparators &separators = {});

} // namespace makimakin
