// How well the colour reading names marks in synthetic photos: every colour on every body, per
// light and spoiling, read as the third mark (all twelve colours). Prints, per condition, the
// confusion table of the best answer and how often the right colour is first or second, then a
// summary. Markdown, so that it can be pasted where it is reported.

#include "core/colourcode.h"
#include "core/photoreading.h"
#include "tests/core/photoscenes.h"

#include <array>
#include <cstdio>
#include <string>
#include <variant>

using namespace makimakin;
using namespace makimakin::scenes;

namespace {

// Sizes both sides of the confusion table. Rows are places in ColourTable and columns are
// BandColour values, so the two orders must agree: Gold is value 10 and also entry 10.
constexpr std::size_t Colours = ColourTable.size();

// Counts for one pairing of light and spoiling, indexed by the true colour. Each photo adds one to
// its colour's confusion row, so a finished row sums to the number of bodies.
struct Tally
{
    std::array<std::array<int, Colours>, Colours> confusion{}; // [true][read first]
    std::array<int, Colours> first{};
    // Includes the first places: a colour ranked first on 5 bodies and second on 2 has 5 in first
    // and 7 here.
    std::array<int, Colours> second{};
};

// Reads each photo at the mark position that Render reports, so finding the mark plays no part in
// the counts.
Tally Measure(Light light, Spoil spoil)
{
    Tally tally;
    for (std::size_t c = 0; c < Colours; ++c)
        for (const Body body : Bodies) {
            const Photo photo = Render({ ColourTable[c].colour, body, light, spoil });
            const PhotoPixels pixels{ photo.width, photo.height, photo.rgba };
            // ReadMark is given the light estimated from the same pixels, not the one rendered, so
            // a poor estimate shows up as misreadings.
            const auto reading = ReadMark(pixels, EstimateLight(pixels), photo.markX,
                                          photo.markY, 3.0, MarkPlace::Multiplier);
            // std::get throws if the reading holds another alternative, which ends the run instead
            // of counting a miss.
            const auto &ranked = std::get<std::vector<ColourMatch>>(reading);
            const auto best = static_cast<std::size_t>(ranked[0].colour);
            ++tally.confusion[c][best];
            if (ranked[0].colour == ColourTable[c].colour)
                ++tally.first[c];
            if (ranked[0].colour == ColourTable[c].colour || ranked[1].colour == ColourTable[c].colour)
                ++tally.second[c];
        }
    return tally;
}

void Print(Light light, Spoil spoil, const Tally &tally)
{
    std::printf("\n### %s, %s\n\n| | ", std::string(NameOf(light)).c_str(),
                std::string(NameOf(spoil)).c_str());
    for (const auto &entry : ColourTable)
        std::printf("%s | ", std::string(entry.name).c_str());
    std::printf("top-1 | top-2 |\n|---|");
    // Two extra for top-1 and top-2; the name column's rule is already printed, so 12 colours make
    // 15 columns.
    for (std::size_t i = 0; i < Colours + 2; ++i)
        std::printf("---|");
    std::printf("\n");
    for (std::size_t c = 0; c < Colours; ++c) {
        std::printf("| %s | ", std::string(ColourTable[c].name).c_str());
        // A zero prints as a dot, which keeps the misreadings easy to spot; printf ignores the
        // unused argument.
        for (const int count : tally.confusion[c])
            std::printf(count ? "%d | " : "· | ", count);
        std::printf("%d/%zu | %d/%zu |\n", tally.first[c], Bodies.size(), tally.second[c],
                    Bodies.size());
    }
}

} // namespace

int main()
{
    std::printf("# Reading marks in synthetic photos\n\nEach row: one colour on %zu bodies; "
                "columns: the colour read first.\n",
                Bodies.size());
    // One row per light, one column per spoiling; each pair sums Tally::first and Tally::second
    // over the colours.
    std::array<std::array<std::pair<int, int>, Spoils.size()>, Lights.size()> summary{};
    for (std::size_t l = 0; l < Lights.size(); ++l)
        for (std::size_t s = 0; s < Spoils.size(); ++s) {
            const Tally tally = Measure(Lights[l], Spoils[s]);
            Print(Lights[l], Spoils[s], tally);
            for (std::size_t c = 0; c < Colours; ++c) {
                summary[l][s].first += tally.first[c];
                summary[l][s].second += tally.second[c];
            }
        }

    // Photos per condition, and so the ceiling for both numbers in a summary cell.
    const int cases = static_cast<int>(Colours * Bodies.size());
    std::printf("\n### Summary: right first / right first or second, of %d\n\n| light |", cases);
    for (const Spoil spoil : Spoils)
        std::printf(" %s |", std::string(NameOf(spoil)).c_str());
    std::printf("\n|---|");
    for (std::size_t s = 0; s < Spoils.size(); ++s)
        std::printf("---|");
    std::printf("\n");
    for (std::size_t l = 0; l < Lights.size(); ++l) {
        std::printf("| %s |", std::string(NameOf(Lights[l])).c_str());
        for (const auto &[first, second] : summary[l])
            std::printf(" %d / %d |", first, second);
        std::printf("\n");
    }
    return 0;
}
