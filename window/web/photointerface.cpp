// The 写真 box's reading for the page, compiled to WebAssembly apart from the core's texts, so
// that the page loads it only when the box is first opened. The page writes the decoded
// photo's RGBA into the buffer it asks for, then taps; texts come back as UTF-8.

#include "window/photopicks.h"

#include <cstdint>
#include <string>
#include <vector>

namespace {

makimakin::PhotoPicks picks;
std::vector<std::uint8_t> pixels;
std::vector<std::uint8_t> head;
int photoWidth = 0;
int photoHeight = 0;

} // namespace

extern "C" {

// The buffer for a photo of the given size, which the next call of makimakin_photo_set reads;
// null for a size that is none or larger than the reading takes.
__attribute__((used)) std::uint8_t *makimakin_photo_pixels(int width, int height)
{
    if (width <= 0 || height <= 0
        || static_cast<double>(width) * height > makimakin::MostPhotoPixels * 1.01)
        return nullptr;
    photoWidth = width;
    photoHeight = height;
    pixels.assign(static_cast<std::size_t>(width) * static_cast<std::size_t>(height) * 4, 0);
    return pixels.data();
}

// The buffer for a file's first bytes (at most PhotoHeadBytes), which makimakin_photo_size
// reads; null for a length that is none or too long.
__attribute__((used)) std::uint8_t *makimakin_photo_head(int length)
{
    if (length <= 0 || length > makimakin::PhotoHeadBytes)
        return nullptr;
    head.assign(static_cast<std::size_t>(length), 0);
    return head.data();
}

// The size the file's first bytes give, upright (0: width, 1: height); 0 where they do not
// tell.
__attribute__((used)) int makimakin_photo_size(int which)
{
    const auto upright = makimakin::UprightSize(head);
    if (!upright || which < 0 || which > 1)
        return 0;
    return which == 0 ? upright->width : upright->height;
}

// A new box: no photo, no picks.
__attribute__((used)) void makimakin_photo_clear()
{
    picks = {};
    pixels = {};
}

// The buffer holds the photo: its light is estimated, and every pick goes.
__attribute__((used)) void makimakin_photo_set()
{
    picks.SetPhoto({ photoWidth, photoHeight, pixels });
}

// Reads the tap (photo pixels) as the next mark; 1 where it was read.
__attribute__((used)) int makimakin_photo_tap(double x, double y, double radius)
{
    return picks.Tap(x, y, radius) ? 1 : 0;
}

__attribute__((used)) void makimakin_photo_take_back()
{
    picks.TakeBack();
}

// 0: the instruction; 1 to 3: a pick's line; 4 to 6: what is announced of it; 7: the three
// list texts separated by tabs, once three are picked. Valid until the next call.
__attribute__((used)) const char *makimakin_photo_text(int what)
{
    static std::string text;
    if (what == 0)
        text = picks.Instruction();
    else if (what >= 1 && what <= 3)
        text = picks.Line(static_cast<std::size_t>(what - 1));
    else if (what >= 4 && what <= 6)
        text = picks.Announcement(static_cast<std::size_t>(what - 4));
    else if (const auto selection = picks.Selection(); what == 7 && selection)
        text = selection->first + '\t' + selection->second + '\t' + selection->multiplier;
    else
        text.clear();
    return text.c_str();
}
}
