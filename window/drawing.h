#pragma once

#include "core/colourcode.h"
#include "window/layout.h"

#include <array>
#include <cstddef>
#include <optional>
#include <string_view>

// The drawing of the inductor as shapes, in the drawing's own pixels (the origin is its
// top-left pixel; a rectangle from column c covers c to c + width). At 1:1 every front end
// shows the bitmap in app/images/inductor.xpm, which these shapes describe pixel for pixel
// but for the body's rounded corners; at any other scale they are drawn from these shapes,
// so that edges stay smooth and the marks stay where the leader lines end.
namespace makimakin::drawing {

struct PixelRect
{
    int left, top, width, height;
    constexpr int right() const { return left + width; }
    constexpr int bottom() const { return top + height; }
};

inline constexpr int Width = 168;
inline constexpr int Height = 150;

inline constexpr layout::Rgb Background{ 192, 192, 192 };
inline constexpr layout::Rgb BodyFill{ 128, 128, 128 };
inline constexpr layout::Rgb Outline{ 0, 0, 0 };
// A mark whose list has nothing chosen.
inline constexpr layout::Rgb BlankMark{ 255, 255, 255 };

// The body: a rounded rectangle with a black outline two pixels thick inside its edge.
inline constexpr PixelRect Body{ 21, 53, 72, 50 };
inline constexpr double BodyCornerRadius = 7.0;
inline constexpr int BodyOutlineWidth = 2;

// The three marks, in the order of the lists: the first two on the upper edge, the third on
// the right edge; each outlined one pixel thick, inside its edge.
inline constexpr std::array<PixelRect, 3> Marks{ {
        { 34, 55, 15, 9 },
        { 61, 55, 13, 9 },
        { 83, 64, 8, 15 },
} };
inline constexpr int MarkOutlineWidth = 1;

constexpr PixelRect Inset(const PixelRect &rect, int by)
{
    return { rect.left + by, rect.top + by, rect.width - 2 * by, rect.height - 2 * by };
}

// The body's grey inside its outline.
inline constexpr PixelRect BodyInside = Inset(Body, BodyOutlineWidth);
inline constexpr double BodyInsideCornerRadius = BodyCornerRadius - BodyOutlineWidth;

// What shows a mark's colour: the mark inside its outline.
constexpr PixelRect MarkFace(std::size_t mark)
{
    return Inset(Marks.at(mark), MarkOutlineWidth);
}

// A chosen mark's face has a fine light edge inside it, so that a chosen 白 shows that it is
// chosen, and 黒 and 灰 stand apart from the black outline and the grey body; a mark with
// nothing chosen is white to its outline, as the bitmap has it.
inline constexpr layout::Rgb ChosenEdge{ 192, 192, 192 };
inline constexpr int ChosenEdgeWidth = 1;
constexpr PixelRect ChosenFace(std::size_t mark)
{
    return Inset(MarkFace(mark), ChosenEdgeWidth);
}

// The two leads, black bars hanging from the body.
inline constexpr std::array<PixelRect, 2> Leads{ {
        { 35, 103, 2, 35 },
        { 77, 103, 2, 35 },
} };

// Each colour as a mark shows it, in the order of the colour table. Chosen so that each is
// told by its name at a glance: 金 a darker, metallic gold beside 黄, 銀 a bluish silver
// between 灰 and 白, 茶 a brown apart from 赤 and 橙, 灰 darker than the grey body.
inline constexpr std::array<layout::Rgb, ColourTable.size()> MarkColours{ {
        { 24, 24, 24 }, // 黒
        { 128, 64, 16 }, // 茶
        { 224, 0, 0 }, // 赤
        { 255, 136, 0 }, // 橙
        { 255, 232, 0 }, // 黄
        { 0, 160, 64 }, // 緑
        { 0, 80, 224 }, // 青
        { 144, 48, 208 }, // 紫
        { 96, 96, 96 }, // 灰
        { 255, 255, 255 }, // 白
        { 200, 160, 48 }, // 金
        { 200, 208, 224 }, // 銀
} };

// The colour a mark shows for a list's text: blank for nothing chosen, or for a text that is
// no colour of the table.
constexpr std::optional<layout::Rgb> ChosenColour(std::string_view listText)
{
    for (std::size_t i = 0; i < ColourTable.size(); ++i) {
        if (ColourTable.at(i).name == listText)
            return MarkColours.at(i);
    }
    return std::nullopt;
}

// The three marks, in the order of the lists: each the colour chosen in its list, or none.
using MarkChoices = std::array<std::optional<layout::Rgb>, 3>;

// What a shape of the drawing is painted in.
enum class Paint {
    Background,
    Outline, // the body's, the marks' and the leads'
    BodyFill,
    MarkEdge, // the face's edge: ChosenEdge once its list has a colour, else blank
    MarkFace, // the list's colour, else blank
};

struct Shape
{
    PixelRect rect;
    double cornerRadius; // 0 for square corners
    Paint paint;
    std::size_t mark; // for MarkEdge and MarkFace: whose list
};

// The drawing, back to front, as every front end paints it: at 1:1 over the bitmap only the
// shapes that show the marks (ShowsChoice), at any other scale all of them.
inline constexpr std::array<Shape, 14> Shapes{ {
        { { 0, 0, Width, Height }, 0, Paint::Background, 0 },
        { Body, BodyCornerRadius, Paint::Outline, 0 },
        { BodyInside, BodyInsideCornerRadius, Paint::BodyFill, 0 },
        { Marks[0], 0, Paint::Outline, 0 },
        { Marks[1], 0, Paint::Outline, 1 },
        { Marks[2], 0, Paint::Outline, 2 },
        { MarkFace(0), 0, Paint::MarkEdge, 0 },
        { MarkFace(1), 0, Paint::MarkEdge, 1 },
        { MarkFace(2), 0, Paint::MarkEdge, 2 },
        { ChosenFace(0), 0, Paint::MarkFace, 0 },
        { ChosenFace(1), 0, Paint::MarkFace, 1 },
        { ChosenFace(2), 0, Paint::MarkFace, 2 },
        { Leads[0], 0, Paint::Outline, 0 },
        { Leads[1], 0, Paint::Outline, 0 },
} };

// Whether the shape changes with the lists.
constexpr bool ShowsChoice(const Shape &shape)
{
    return shape.paint == Paint::MarkEdge || shape.paint == Paint::MarkFace;
}

constexpr layout::Rgb ColourOf(const Shape &shape, const MarkChoices &choices)
{
    switch (shape.paint) {
    case Paint::Background:
        return Background;
    case Paint::Outline:
        return Outline;
    case Paint::BodyFill:
        return BodyFill;
    case Paint::MarkEdge:
        return choices.at(shape.mark) ? ChosenEdge : BlankMark;
    case Paint::MarkFace:
        return choices.at(shape.mark).value_or(BlankMark);
    }
    return Outline;
}

} // namespace makimakin::drawing
