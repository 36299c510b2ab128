// Prints the core's answer to every selection the lists allow, the incomplete ones included,
// for the separators given: one line per selection, "first<TAB>second<TAB>multiplier<TAB>
// result", with an empty result for an incomplete one. The web test compares the
// WebAssembly build with it.
//
//   makimakin_selections DECIMAL GROUPING

#include "core/colourcode.h"
#include "core/evaluation.h"

#include <cstdio>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

int main(int argc, char *argv[])
{
    using namespace makimakin;
    if (argc != 3) {
        std::fputs("usage: makimakin_selections DECIMAL GROUPING\n", stderr);
        return 1;
    }
    const NumberSeparators separators{ argv[1], argv[2] };
    const auto withNothing = [](const auto &list) {
        std::vector<std::string> texts{ "" };
        texts.insert(texts.end(), list.begin(), list.end());
        return texts;
    };
    const auto digits = withNothing(DigitList());
    const auto multipliers = withNothing(MultiplierList());
    for (const auto &first : digits) {
        for (const auto &second : digits) {
            for (const auto &multiplier : multipliers) {
                const auto outcome = EvaluateSelection({ first, second, multiplier }, separators);
                const auto *result = std::get_if<Result>(&outcome);
                std::printf("%s\t%s\t%s\t%s\n", first.c_str(), second.c_str(), multiplier.c_str(),
                            result ? result->text.c_str() : "");
            }
        }
    }
    return 0;
}
