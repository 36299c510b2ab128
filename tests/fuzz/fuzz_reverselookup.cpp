// Feeds the reading of typed values arbitrary text, with the separators of a Japanese and of
// a German locale, and checks what it promises: a value the marks state gives three colours
// whose result, typed back, gives the same colours again; a value they do not state has its
// nearest values on either side of it, the lower below the higher.

#include "core/evaluation.h"
#include "core/reverselookup.h"

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <string_view>
#include <variant>

using namespace makimakin;

namespace {

[[noreturn]] void Fail(const char *what, std::string_view typed)
{
    std::fprintf(stderr, "%s\n  typed: '%.*s'\n", what, static_cast<int>(typed.size()),
                 typed.data());
    std::abort();
}

void Check(std::string_view typed, const NumberSeparators &separators)
{
    const auto value = ReadInductance(typed, separators);
    if (!value)
        return;
    if (!value->digits.empty()
        && (value->digits.front() == '0' || value->digits.back() == '0'))
        Fail("digits not normalised", typed);

    const ColourLookup found = ColoursOfValue(*value);
    if (const auto *nearest = std::get_if<NotStatable>(&found)) {
        if (!nearest->below && !nearest->above)
            Fail("no nearest value on either side", typed);
        if (nearest->below && nearest->above && !(*nearest->below < *nearest->above))
            Fail("nearest values out of order", typed);
        return;
    }
    const ColourChoice choice = std::get<ColourChoice>(found);
    const auto result = std::get<Result>(EvaluateSelection(SelectionOf(choice), separators));
    const std::string_view ending = "\u3067\u3059\u3002"; // です。
    const std::string back = result.text.substr(0, result.text.size() - ending.size());
    const auto again = ReadInductance(back, separators);
    if (!again)
        Fail("a result does not read back", typed);
    const ColourLookup foundAgain = ColoursOfValue(*again);
    if (!std::holds_alternative<ColourChoice>(foundAgain)
        || std::get<ColourChoice>(foundAgain) != choice)
        Fail("a result reads back as other colours", typed);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size)
{
    const std::string_view typed(reinterpret_cast<const char *>(data), size);
    Check(typed, NumberSeparators{ ".", "," });
    Check(typed, NumberSeparators{ ",", "." });
    return 0;
}
