// The core's C interface for the page, compiled to WebAssembly: plain UTF-8 strings in and
// out, so that the page's loader needs no more than malloc and free.

#include "core/evaluation.h"
#include "window/reverselookup.h"

#include <string>
#include <variant>

extern "C" {

// The result text for the three list texts, with the browser's separators; an empty text
// for an incomplete selection. The text stays valid until the next call.
__attribute__((used)) const char *makimakin_evaluate(const char *first, const char *second,
                                                     const char *multiplier,
                                                     const char *decimalSeparator,
                                                     const char *groupingSeparator)
{
    static std::string text;
    const makimakin::EvaluationOutcome outcome = makimakin::EvaluateSelection(
            { first, second, multiplier }, { decimalSeparator, groupingSeparator });
    const auto *result = std::get_if<makimakin::Result>(&outcome);
    text = result ? result->text : std::string();
    return text.c_str();
}
}

extern "C" {

// The 逆引き command's answer to a typed text, with the browser's separators: "=" and the
// three list texts separated by tabs, or the box's text after "!" for text that is no value
// or "?" for a value the marks cannot state, its lines separated by a carriage return. The
// text stays valid until the next call.
__attribute__((used)) const char *makimakin_reverse_lookup(const char *typed,
                                                           const char *decimalSeparator,
                                                           const char *groupingSeparator)
{
    static std::string text;
    const makimakin::ReverseLookupAnswer answer
            = makimakin::ReverseLookUp(typed, { decimalSeparator, groupingSeparator });
    if (const auto *selection = std::get_if<makimakin::BandSelection>(&answer))
        text = '=' + selection->first + '\t' + selection->second + '\t' + selection->multiplier;
    else {
        const auto &message = std::get<makimakin::ReverseLookupMessage>(answer);
        text = (message.kind == makimakin::MessageKind::Unreadable ? '!' : '?') + message.text;
    }
    return text.c_str();
}
}
