#pragma once

#include <array>
#include <string_view>

// How the form is laid out and how it looks, for every front end: each position and size
// in twips (1/1440 inch) as the layout was drawn, the fonts and the result field's colour.
// A front end turns twips into its own pixels in one place.
namespace makimakin::layout {

inline constexpr int TwipsPerInch = 1440;
// 96 dots per inch.
inline constexpr int TwipsPerPixel = 15;

struct TwipsRect
{
    int left, top, width, height;
};

struct TwipsLine
{
    int x1, y1, x2, y2;
};

// The client area of the form, below the menu bar.
inline constexpr int ClientWidth = 2745;
inline constexpr int ClientHeight = 3315;

// On the form.
inline constexpr TwipsRect Label2{ 120, 120, 2415, 375 };
inline constexpr TwipsRect Picture1{ 120, 600, 2535, 2175 };
inline constexpr TwipsRect Label1{ 120, 2880, 2535, 375 };

// Inside the client area of Picture1, whose origin is the drawing's top-left pixel.
inline constexpr TwipsRect Combo1{ 240, 240, 735, 300 };
inline constexpr TwipsRect Combo2{ 1440, 240, 735, 300 };
inline constexpr TwipsRect Combo3{ 1560, 960, 735, 300 };
inline constexpr TwipsRect Command1{ 1560, 1680, 855, 375 };

// Leader lines from each list to its mark on the drawing.
inline constexpr TwipsLine Line1{ 480, 480, 600, 840 };
inline constexpr TwipsLine Line2{ 1680, 480, 960, 840 };
inline constexpr TwipsLine Line3{ 1560, 1200, 1320, 1080 };

// The web page's menu bar, the browser's own part of the window as the title bar is.
inline constexpr int PageMenuBarHeight = 270;

// The 逆引き box: its client area, and in it the hint above the field and the two buttons.
inline constexpr int ReverseBoxWidth = 4320;
inline constexpr int ReverseBoxHeight = 1455;
inline constexpr TwipsRect ReverseHint{ 120, 120, 4080, 255 };
inline constexpr TwipsRect ReverseField{ 120, 435, 4080, 330 };
inline constexpr TwipsRect ReverseOk{ 1920, 960, 1080, 375 };
inline constexpr TwipsRect ReverseCancel{ 3120, 960, 1080, 375 };

// The 写真 box. Its photo area takes a share of the screen's available width and height; the
// fixed parts around it: the instruction above, the picks' three lines and the buttons below.
inline constexpr double PhotoAreaShare = 0.8;
inline constexpr int PhotoBoxMargin = 120;
inline constexpr int PhotoInstructionHeight = 255;
inline constexpr int PhotoPickHeight = 255;
inline constexpr int PhotoButtonHeight = 375;
inline constexpr int PhotoButtonWidth = 1080;
inline constexpr int PhotoChooseWidth = 1560;
// The smallest photo area, where the screen is smaller than the box was drawn for.
inline constexpr int PhotoAreaLeastWidth = 5400;
inline constexpr int PhotoAreaLeastHeight = 3600;

struct PhotoBoxLayout
{
    int width, height;
    TwipsRect instruction, photo;
    std::array<TwipsRect, 3> picks;
    TwipsRect choose, ok, cancel;
};

// The box around a photo area of the given size (twips): the picks side by side under it,
// the buttons under them, 写真を選ぶ… on the left and OK, キャンセル on the right.
constexpr PhotoBoxLayout LayOutPhotoBox(int photoWidth, int photoHeight)
{
    const int width = photoWidth < PhotoAreaLeastWidth ? PhotoAreaLeastWidth : photoWidth;
    const int height = photoHeight < PhotoAreaLeastHeight ? PhotoAreaLeastHeight : photoHeight;
    const int m = PhotoBoxMargin;
    PhotoBoxLayout box{};
    box.width = width + 2 * m;
    box.instruction = { m, m, width, PhotoInstructionHeight };
    box.photo = { m, 2 * m + PhotoInstructionHeight, width, height };
    const int picksTop = box.photo.top + height + m;
    for (int i = 0; i < 3; ++i)
        box.picks[i] = { m + i * (width / 3), picksTop, width / 3, PhotoPickHeight };
    const int buttonsTop = picksTop + PhotoPickHeight + m;
    box.choose = { m, buttonsTop, PhotoChooseWidth, PhotoButtonHeight };
    box.cancel = { m + width - PhotoButtonWidth, buttonsTop, PhotoButtonWidth, PhotoButtonHeight };
    box.ok = { box.cancel.left - m - PhotoButtonWidth, buttonsTop, PhotoButtonWidth,
               PhotoButtonHeight };
    box.height = buttonsTop + PhotoButtonHeight + m;
    return box;
}

// The Japanese proportional Gothic face the button and the result field ask for, in UTF-8.
inline constexpr std::string_view GothicFamily = "ＭＳ Ｐゴシック";
inline constexpr int JapaneseCharset = 128;
inline constexpr double ButtonFontPointSize = 11.25;
// The form's own font: this size where the instruction's two lines fit into their box in the
// face that resolved, else the largest smaller one that fits, down to the smallest that is
// still legible, stepping by whole pixels at 96 dpi (0.75 point).
inline constexpr double FormFontPointSize = 8.25;
inline constexpr double SmallestFormFontPointSize = 6.0;
inline constexpr double FormFontPointStep = 0.75;
inline constexpr double ResultFontPointSize = 12.0;

struct Rgb
{
    int red, green, blue;
    friend constexpr bool operator==(const Rgb &, const Rgb &) = default;
};

// The result field's light yellow, and its text: dark whatever the desktop's palette, since
// the field keeps its light colour under a dark palette too.
inline constexpr Rgb ResultBackground{ 255, 255, 192 };
inline constexpr Rgb ResultText{ 0, 0, 0 };
// The leader lines, drawn on the fixed light drawing: its own black, not the desktop's text
// colour, which a dark palette makes light.
inline constexpr Rgb LeaderLineColour{ 0, 0, 0 };

// The web page's own colours, one set for a light and one for a dark colour scheme: a
// browser's system colours differ from engine to engine (WebKit's button face is the
// drawing's grey), so the page names its own. Only under forced colours does it take the
// system's. The result field and the drawing keep their own light colours in both.
struct PagePalette
{
    Rgb page; // around the form
    Rgb face; // the form, the menu bar, a box's button row
    Rgb text; // on the face: the instruction, the menu, a box's title and text
    Rgb highlight; // a menu command under the pointer or with the focus
    Rgb highlightText;
    Rgb field; // a box's title and text area, the 逆引き field
    Rgb fieldText;
    Rgb shadow; // the sunken edges: the outer dark and light sides
    Rgb light;
    Rgb darkShadow; // and the inner ones
    Rgb midLight;
    Rgb frame; // the line around the form and around a box
};

inline constexpr PagePalette LightPage{
    { 216, 216, 216 }, { 240, 240, 240 }, { 0, 0, 0 },       { 0, 120, 215 },
    { 255, 255, 255 }, { 255, 255, 255 }, { 0, 0, 0 },       { 128, 128, 128 },
    { 255, 255, 255 }, { 64, 64, 64 },    { 223, 223, 223 }, { 160, 160, 160 },
};
inline constexpr PagePalette DarkPage{
    { 18, 18, 18 },    { 45, 45, 45 }, { 240, 240, 240 }, { 0, 120, 215 },
    { 255, 255, 255 }, { 30, 30, 30 }, { 240, 240, 240 }, { 20, 20, 20 },
    { 110, 110, 110 }, { 0, 0, 0 },    { 80, 80, 80 },    { 100, 100, 100 },
};

} // namespace makimakin::layout
