#include "window/photopicks.h"

#include "core/colourcode.h"
#include "window/texts.h"

#include <algorithm>
#include <cmath>
#include <variant>

namespace makimakin {

namespace {

std::string_view NameOf(BandColour colour)
{
    return ColourTable[static_cast<std::size_t>(colour)].name;
}

} // namespace

PixelSize DecodedSize(PixelSize stored)
{
    const double pixels = static_cast<double>(stored.width) * stored.height;
    if (stored.width <= 0 || stored.height <= 0 || pixels <= MostPhotoPixels)
        return stored;
    const double scale = std::sqrt(MostPhotoPixels / pixels);
    int width = std::max(1, static_cast<int>(stored.width * scale));
    int height = std::max(1, static_cast<int>(stored.height * scale));
    // A side of a pixel cannot shrink: the other one then takes all the shrinking.
    if (static_cast<double>(width) * height > MostPhotoPixels) {
        if (width >= height)
            width = static_cast<int>(MostPhotoPixels / height);
        else
            height = static_cast<int>(MostPhotoPixels / width);
    }
    return { width, height };
}

void PhotoPicks::SetPhoto(const PhotoPixels &photo)
{
    m_photo = photo;
    m_light = EstimateLight(photo);
    m_hasPhoto = true;
    m_picks.clear();
}

bool PhotoPicks::Tap(double x, double y, double radius)
{
    if (!m_hasPhoto || Complete())
        return false;
    const MarkPlace place = m_picks.size() < 2 ? MarkPlace::Digit : MarkPlace::Multiplier;
    MarkReading reading = ReadMark(m_photo, m_light, x, y, radius, place);
    auto *ranked = std::get_if<std::vector<ColourMatch>>(&reading);
    if (ranked == nullptr)
        return false;
    m_picks.push_back({ x, y, std::move(*ranked) });
    return true;
}

void PhotoPicks::TakeBack()
{
    if (!m_picks.empty())
        m_picks.pop_back();
}

std::string PhotoPicks::Instruction() const
{
    if (!m_hasPhoto)
        return std::string(texts::PhotoWanted);
    switch (m_picks.size()) {
    case 0: return std::string(texts::TapFirstMark);
    case 1: return std::string(texts::TapSecondMark);
    case 2: return std::string(texts::TapThirdMark);
    default: return std::string(texts::PhotoPicked);
    }
}

std::string PhotoPicks::Line(std::size_t pick) const
{
    if (pick >= m_picks.size())
        return {};
    const auto &ranked = m_picks[pick].ranked;
    return std::string(1, static_cast<char>('1' + pick)) + std::string(texts::PickSeparator)
            + std::string(NameOf(ranked[0].colour)) + std::string(texts::PickRunnerUpOpen)
            + std::string(NameOf(ranked[1].colour)) + std::string(texts::PickRunnerUpClose);
}

std::string PhotoPicks::Announcement(std::size_t pick) const
{
    if (pick >= m_picks.size())
        return {};
    const auto &ranked = m_picks[pick].ranked;
    return std::string(1, static_cast<char>('1' + pick)) + std::string(texts::PickAnnouncedMark)
            + std::string(NameOf(ranked[0].colour)) + std::string(texts::PickAnnouncedRunnerUp)
            + std::string(NameOf(ranked[1].colour));
}

std::optional<BandSelection> PhotoPicks::Selection() const
{
    if (!Complete())
        return std::nullopt;
    return BandSelection{ std::string(NameOf(m_picks[0].ranked[0].colour)),
                          std::string(NameOf(m_picks[1].ranked[0].colour)),
                          std::string(NameOf(m_picks[2].ranked[0].colour)) };
}

} // namespace makimakin
