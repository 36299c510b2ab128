#pragma once

#include "window/layout.h"

#include <QLine>
#include <QRect>

// The form's twips in device-independent pixels, converted in this one place, so that Qt's
// high-DPI scaling scales the whole form alike.
namespace makimakin::geometry {

constexpr int Pixels(int twips)
{
    return twips / layout::TwipsPerPixel;
}

constexpr QRect Pixels(const layout::TwipsRect &rect)
{
    return { Pixels(rect.left), Pixels(rect.top), Pixels(rect.width), Pixels(rect.height) };
}

constexpr QLine Pixels(const layout::TwipsLine &line)
{
    return { Pixels(line.x1), Pixels(line.y1), Pixels(line.x2), Pixels(line.y2) };
}

} // namespace makimakin::geometry
