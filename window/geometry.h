#pragma once

#include <QLine>
#include <QRect>

// Every position and size of the form, in twips (1/1440 inch), as the layout was drawn.
// They are turned into device-independent pixels in one place, so that Qt's high-DPI
// scaling scales the whole form alike.
namespace makimakin::geometry {

inline constexpr int TwipsPerPixel = 15;

constexpr int Pixels(int twips)
{
    return twips / TwipsPerPixel;
}

struct TwipsRect
{
    int left, top, width, height;
    constexpr QRect pixels() const
    {
        return { Pixels(left), Pixels(top), Pixels(width), Pixels(height) };
    }
};

struct TwipsLine
{
    int x1, y1, x2, y2;
    constexpr QLine pixels() const { return { Pixels(x1), Pixels(y1), Pixels(x2), Pixels(y2) }; }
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

} // namespace makimakin::geometry
