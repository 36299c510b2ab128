// Build-time tool: fills the page's templates from the shared description of the form, so
// that the web page shows the very texts, names, positions, fonts and colours of the
// desktop programs and the colour lists of the core, none of them typed a second time.
//
//   makimakin_pagemaker html|css|js|json TEMPLATE OUT [NAME=VALUE...]
//
// Every @NAME@ in the template is replaced by its value, escaped for the kind of file; an
// unknown name is an error, so that a misspelt one cannot reach the page. Values known
// only to the build (the drawing's size, the names of generated files) come as arguments.
// The style sheet and the script go out without their comments and indentation, which
// only a reader of the source needs: the whole site must stay small for a first visit.

#include "app/identity.h"
#include "core/colourcode.h"
#include "window/drawing.h"
#include "window/layout.h"
#include "window/photopicks.h"
#include "window/texts.h"

#include <algorithm>
#include <array>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <map>
#include <sstream>
#include <string>
#include <string_view>
#include <utility>

namespace {

using namespace makimakin;

enum class Kind { Html, Css, Js, Json };

// A value and whether it is already markup (made here from escaped parts).
struct Value
{
    std::string text;
    bool markup = false;
};

std::string HtmlEscaped(std::string_view text)
{
    std::string out;
    for (const char c : text) {
        switch (c) {
        case '&':
            out += "&amp;";
            break;
        case '<':
            out += "&lt;";
            break;
        case '>':
            out += "&gt;";
            break;
        case '"':
            out += "&quot;";
            break;
        default:
            out += c;
        }
    }
    return out;
}

// For CSS strings and JSON strings alike: the texts hold no control characters.
std::string QuotedEscaped(std::string_view text)
{
    std::string out;
    for (const char c : text) {
        if (c == '"' || c == '\\')
            out += '\\';
        out += c;
    }
    return out;
}

// A box's text is two lines separated by a carriage return; the page shows each as a line.
std::string Lines(std::string_view text)
{
    std::string out;
    std::size_t start = 0;
    while (start <= text.size()) {
        const std::size_t end = std::min(text.find('\r', start), text.size());
        out += "<p>" + HtmlEscaped(text.substr(start, end - start)) + "</p>";
        start = end + 1;
    }
    return out;
}

// Each entry's value is its colour name, which is what the script hands on: a browser that
// translates the page changes the texts the lists show, never their values.
template<typename List> std::string Options(const List &names)
{
    std::string out;
    for (const std::string_view name : names) {
        const std::string text = HtmlEscaped(name);
        out.append("<option value=\"").append(text).append("\">").append(text).append("</option>");
    }
    return out;
}

int Pixels(int twips)
{
    return twips / layout::TwipsPerPixel;
}

// Points to CSS pixels at 96 dpi, which is what a CSS pixel is.
std::string PointsAsPixels(double points)
{
    std::ostringstream out;
    out << points * 96 / 72;
    return out.str();
}

std::string Hex(layout::Rgb colour)
{
    std::array<char, 8> text{};
    std::snprintf(text.data(), text.size(), "#%02x%02x%02x", colour.red, colour.green, colour.blue);
    return text.data();
}

// An SVG rectangle in the drawing's pixels; ATTRIBUTES follow the geometry as they are.
std::string Rect(drawing::PixelRect rect, const std::string &attributes)
{
    return "<rect x=\"" + std::to_string(rect.left) + "\" y=\"" + std::to_string(rect.top)
            + "\" width=\"" + std::to_string(rect.width) + "\" height=\""
            + std::to_string(rect.height) + "\"" + attributes + "/>";
}

std::string Radius(double radius)
{
    std::ostringstream out;
    out << " rx=\"" << radius << "\"";
    return out.str();
}

// The drawing as shapes, for any scale but 1:1, where the bitmap shows instead: the style
// sheet shows this group only then. Black is the group's fill, the outline of every shape.
// The shapes that show the lists' choices are the marks' own (MarkFaces).
std::string VectorDrawing()
{
    using namespace drawing;
    std::string out = R"(<g class="vector" fill=")" + Hex(Outline) + "\">";
    for (const Shape &shape : Shapes) {
        if (ShowsChoice(shape))
            continue;
        const layout::Rgb colour = ColourOf(shape, {});
        out += Rect(shape.rect,
                    (shape.cornerRadius > 0 ? Radius(shape.cornerRadius) : "")
                            + (colour == Outline ? "" : " fill=\"" + Hex(colour) + "\""));
    }
    return out + "</g>";
}

// What shows each mark's choice, at any scale: white until its list has a colour, which the
// script names in data-colour and the style sheet paints (MarkColours).
std::string MarkFaces()
{
    using namespace drawing;
    std::string out;
    for (std::size_t i = 0; i < Marks.size(); ++i) {
        out += "<g id=\"Mark" + std::to_string(i + 1) + "\" fill=\"" + Hex(BlankMark) + "\">";
        for (const Shape &shape : Shapes) {
            if (ShowsChoice(shape) && shape.mark == i)
                out += Rect(shape.rect, shape.paint == Paint::MarkEdge ? " class=\"edge\"" : "");
        }
        out += "</g>";
    }
    return out;
}

// A chosen mark in its colour, within the light edge that shows it chosen.
std::string MarkColours()
{
    std::string out;
    for (std::size_t i = 0; i < ColourTable.size(); ++i) {
        out += "[data-colour=\"" + QuotedEscaped(ColourTable.at(i).name)
                + "\"] { fill: " + Hex(drawing::MarkColours.at(i)) + "; }\n";
    }
    return out + "[data-colour] .edge { fill: " + Hex(drawing::ChosenEdge) + "; }\n";
}

// A leader line through the centres of its end pixels, as the desktop draws it.
std::string Line(std::string_view name, layout::TwipsLine line)
{
    const auto centre = [](int twips) { return std::to_string(Pixels(twips)) + ".5"; };
    return "<line id=\"" + std::string(name) + "\" x1=\"" + centre(line.x1) + "\" y1=\""
            + centre(line.y1) + "\" x2=\"" + centre(line.x2) + "\" y2=\"" + centre(line.y2)
            + "\"/>";
}

template<typename T> using Named = std::pair<std::string_view, T>;

// The form's controls, placed at their twips and scaled with the form, and the 逆引き box's,
// scaled with the boxes; the leader lines; a palette's colours by their names in the style
// sheet. The page and the tests' numbers are made from these.
constexpr std::array<Named<layout::TwipsRect>, 7> FormControls{ {
        { "Label2", layout::Label2 },
        { "Picture1", layout::Picture1 },
        { "Label1", layout::Label1 },
        { "Combo1", layout::Combo1 },
        { "Combo2", layout::Combo2 },
        { "Combo3", layout::Combo3 },
        { "Command1", layout::Command1 },
} };
constexpr std::array<Named<layout::TwipsRect>, 4> ReverseBoxControls{ {
        { "ReverseHint", layout::ReverseHint },
        { "ReverseField", layout::ReverseField },
        { "ReverseOk", layout::ReverseOk },
        { "ReverseCancel", layout::ReverseCancel },
} };
constexpr std::array<Named<layout::TwipsLine>, 3> LeaderLines{ {
        { "Line1", layout::Line1 },
        { "Line2", layout::Line2 },
        { "Line3", layout::Line3 },
} };

std::array<Named<layout::Rgb>, 12> PaletteColours(const layout::PagePalette &palette)
{
    return { {
            { "page", palette.page },
            { "face", palette.face },
            { "text", palette.text },
            { "highlight", palette.highlight },
            { "highlight-text", palette.highlightText },
            { "field", palette.field },
            { "field-text", palette.fieldText },
            { "shadow", palette.shadow },
            { "light", palette.light },
            { "dark-shadow", palette.darkShadow },
            { "mid-light", palette.midLight },
            { "frame", palette.frame },
    } };
}

std::string LeaderLineElements()
{
    std::string out;
    for (const auto &[name, line] : LeaderLines)
        out += Line(name, line);
    return out;
}

// The page's colours as custom properties: the light set, and the dark one for a dark
// colour scheme.
std::string Palettes()
{
    const auto block = [](const layout::PagePalette &palette) {
        std::string out;
        for (const auto &[name, colour] : PaletteColours(palette))
            out += "  --" + std::string(name) + ": " + Hex(colour) + ";\n";
        return out;
    };
    return ":root {\n" + block(layout::LightPage)
            + "}\n@media (prefers-color-scheme: dark) {\n:root {\n" + block(layout::DarkPage)
            + "}\n}\n";
}

// The form's geometry in its own pixels: each control placed at its twips, scaled by the
// style sheet's form pixel (--u); fonts and colours as custom properties.
std::string Layout()
{
    std::string out = ":root {\n";
    const auto property = [&out](std::string_view name, const std::string &value) {
        out += "  --" + std::string(name) + ": " + value + ";\n";
    };
    property("client-width", std::to_string(Pixels(layout::ClientWidth)));
    property("client-height", std::to_string(Pixels(layout::ClientHeight)));
    property("form-font", PointsAsPixels(layout::FormFontPointSize));
    property("smallest-form-font", PointsAsPixels(layout::SmallestFormFontPointSize));
    property("form-font-step", PointsAsPixels(layout::FormFontPointStep));
    property("button-font", PointsAsPixels(layout::ButtonFontPointSize));
    property("result-font", PointsAsPixels(layout::ResultFontPointSize));
    property("result-background", Hex(layout::ResultBackground));
    property("result-text", Hex(layout::ResultText));
    property("leader-line", Hex(layout::LeaderLineColour));
    property("reverse-box-width", std::to_string(Pixels(layout::ReverseBoxWidth)));
    property("reverse-box-height", std::to_string(Pixels(layout::ReverseBoxHeight)));
    out += "}\n";

    // The form's controls scale with the form (--u), the 逆引き box's with the boxes (--b).
    const auto place = [&out](std::string_view name, layout::TwipsRect rect,
                              std::string_view unit = "--u") {
        const auto length = [unit](int twips) {
            return "calc(" + std::to_string(Pixels(twips)) + " * var(" + std::string(unit) + "))";
        };
        out.append("#").append(name).append(" { position: absolute; left: ");
        out.append(length(rect.left)).append("; top: ").append(length(rect.top));
        out.append("; width: ").append(length(rect.width)).append("; height: ");
        out.append(length(rect.height)).append("; }\n");
    };
    for (const auto &[name, rect] : FormControls)
        place(name, rect);
    for (const auto &[name, rect] : ReverseBoxControls)
        place(name, rect, "--b");
    return out;
}

std::map<std::string, Value, std::less<>> Values()
{
    return {
        { "NAME", { identity::Name } },
        { "DESCRIPTION", { identity::Description } },
        { "INSTRUCTION", { std::string(texts::Instruction) } },
        { "VER_CAPTION", { std::string(texts::VerCaption) } },
        { "CALCULATE_CAPTION", { std::string(texts::CalculateCaption) } },
        { "MISSING_SELECTION_TITLE", { std::string(texts::MissingSelectionTitle) } },
        { "MISSING_SELECTION_LINES", { Lines(texts::MissingSelectionText), true } },
        { "ABOUT_TITLE", { std::string(texts::AboutTitle) } },
        { "ABOUT_LINES", { Lines(texts::AboutText()), true } },
        { "COMBO1_NAME", { std::string(texts::Combo1Name) } },
        { "COMBO2_NAME", { std::string(texts::Combo2Name) } },
        { "COMBO3_NAME", { std::string(texts::Combo3Name) } },
        { "COMBO1_DESCRIPTION", { std::string(texts::Combo1Description) } },
        { "COMBO2_DESCRIPTION", { std::string(texts::Combo2Description) } },
        { "COMBO3_DESCRIPTION", { std::string(texts::Combo3Description) } },
        { "PICTURE1_NAME", { std::string(texts::Picture1Name) } },
        { "PICTURE1_DESCRIPTION", { std::string(texts::Picture1Description) } },
        { "COMMAND1_DESCRIPTION", { std::string(texts::Command1Description) } },
        { "NO_COLOUR_CHOSEN", { std::string(texts::NoColourChosen) } },
        { "RESULT_FIELD_NAME", { std::string(texts::ResultFieldName) } },
        { "CORE_MISSING", { std::string(texts::CoreMissing) } },
        { "SCRIPT_NEEDED", { std::string(texts::ScriptNeeded) } },
        { "DIGIT_OPTIONS", { Options(DigitList()), true } },
        { "MULTIPLIER_OPTIONS", { Options(MultiplierList()), true } },
        { "LEADER_LINES", { LeaderLineElements(), true } },
        { "DRAWING", { VectorDrawing() + MarkFaces(), true } },
        { "MARK_COLOURS", { MarkColours(), true } },
        { "DRAWING_WIDTH", { std::to_string(drawing::Width) } },
        { "DRAWING_HEIGHT", { std::to_string(drawing::Height) } },
        { "MENU_HEIGHT", { std::to_string(Pixels(layout::PageMenuBarHeight)) } },
        // Narrower than the form: the screen's width decides the form's scale.
        { "NARROW_SCREEN", { std::to_string(Pixels(layout::ClientWidth) - 1) + "px" } },
        { "REVERSE_CAPTION", { std::string(texts::ReverseCaption) } },
        { "REVERSE_DESCRIPTION", { std::string(texts::ReverseDescription) } },
        { "REVERSE_HINT", { std::string(texts::ReverseHint) } },
        { "REVERSE_FIELD_NAME", { std::string(texts::ReverseFieldName) } },
        { "PHOTO_CAPTION", { std::string(texts::PhotoCaption) } },
        { "CHOOSE_PHOTO_CAPTION", { std::string(texts::ChoosePhotoCaption) } },
        { "PHOTO_AREA_NAME", { std::string(texts::PhotoAreaName) } },
        { "PHOTO_AREA_DESCRIPTION", { std::string(texts::PhotoAreaDescription) } },
        { "NOT_AN_IMAGE", { std::string(texts::NotAnImage) } },
        { "PHOTO_UNDECODABLE", { std::string(texts::PhotoUndecodable) } },
        { "PHOTO_FORMAT_UNSUPPORTED", { std::string(texts::PhotoFormatUnsupported) } },
        { "CLIPBOARD_EMPTY", { std::string(texts::ClipboardEmpty) } },
        { "TAP_RADIUS", { std::to_string(static_cast<int>(TapRadius)) } },
        { "MOST_PHOTO_PIXELS", { std::to_string(static_cast<long>(MostPhotoPixels)) } },
        { "PHOTO_HEAD_BYTES", { std::to_string(PhotoHeadBytes) } },
        { "PHOTO_AREA_PERCENT",
          { std::to_string(static_cast<int>(layout::PhotoAreaShare * 100)) } },
        { "PHOTO_MARGIN", { std::to_string(Pixels(layout::PhotoBoxMargin)) + "px" } },
        { "PHOTO_LINE_HEIGHT", { std::to_string(Pixels(layout::PhotoPickHeight)) + "px" } },
        { "PHOTO_BUTTON_HEIGHT", { std::to_string(Pixels(layout::PhotoButtonHeight)) + "px" } },
        { "PHOTO_BUTTON_WIDTH", { std::to_string(Pixels(layout::PhotoButtonWidth)) + "px" } },
        { "PHOTO_CHOOSE_WIDTH", { std::to_string(Pixels(layout::PhotoChooseWidth)) + "px" } },
        { "OK_CAPTION", { std::string(texts::OkCaption) } },
        { "CANCEL_CAPTION", { std::string(texts::CancelCaption) } },
        { "GOTHIC_FAMILY", { std::string(layout::GothicFamily) } },
        { "LAYOUT", { Layout(), true } },
        { "PALETTES", { Palettes(), true } },
        { "LIGHT_THEME", { Hex(layout::LightPage.face) } },
        { "LIGHT_PAGE", { Hex(layout::LightPage.page) } },
        { "DARK_THEME", { Hex(layout::DarkPage.face) } },
    };
}

std::string Escaped(const Value &value, Kind kind)
{
    if (value.markup)
        return value.text;
    return kind == Kind::Html ? HtmlEscaped(value.text) : QuotedEscaped(value.text);
}

// The style sheet without its block comments (none of its strings holds one).
std::string WithoutBlockComments(std::string_view text)
{
    std::string out;
    std::size_t position = 0;
    while (position < text.size()) {
        const std::size_t open = std::min(text.find("/*", position), text.size());
        out.append(text.substr(position, open - position));
        const std::size_t close = text.find("*/", open);
        position = close == std::string_view::npos ? text.size() : close + 2;
    }
    return out;
}

// Each line without its indentation; blank lines, and in a script the lines that are only
// a comment, left out. The script has no string or template that spans lines.
std::string Compacted(std::string_view text, Kind kind)
{
    std::string out;
    std::size_t start = 0;
    while (start < text.size()) {
        const std::size_t end = std::min(text.find('\n', start), text.size());
        std::string_view line = text.substr(start, end - start);
        line.remove_prefix(std::min(line.find_first_not_of(" \t"), line.size()));
        const bool comment = kind == Kind::Js && line.starts_with("//");
        if (!line.empty() && !comment)
            out.append(line).append("\n");
        start = end + 1;
    }
    return out;
}

bool IsNameCharacter(char c)
{
    return (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '_';
}

int Fail(const std::string &message)
{
    std::fprintf(stderr, "makimakin_pagemaker: %s\n", message.c_str());
    return EXIT_FAILURE;
}

// The numbers the tests compare every front end with, as JSON: every twips value of the
// layout, the page's palettes, and the drawing's shapes and colours in its pixels, the marks'
// colours in the order of the colour table, whose names come with them.
std::string Numbers()
{
    std::ostringstream out;
    bool first = true;
    const auto open = [&out, &first] {
        out << '{';
        first = true;
    };
    const auto close = [&out, &first] {
        out << "\n}";
        first = false;
    };
    const auto key = [&out, &first](std::string_view name) {
        out << (std::exchange(first, false) ? "\n\"" : ",\n\"") << name << "\": ";
    };
    const auto members = [&key](const auto &list, const auto &value) {
        for (const auto &[name, item] : list) {
            key(name);
            value(item);
        }
    };
    const auto array = [&out](const auto &list, const auto &value) {
        out << '[';
        for (std::size_t i = 0; i < list.size(); ++i) {
            out << (i == 0 ? "" : ", ");
            value(list[i]);
        }
        out << ']';
    };
    const auto number = [&out](auto value) { out << value; };
    const auto rgb = [&out](layout::Rgb colour) {
        out << '[' << colour.red << ", " << colour.green << ", " << colour.blue << ']';
    };
    const auto rect = [&out](const auto &r) {
        out << R"({ "left": )" << r.left << R"(, "top": )" << r.top << R"(, "width": )" << r.width
            << R"(, "height": )" << r.height << " }";
    };
    const auto line = [&out](layout::TwipsLine l) {
        out << R"({ "x1": )" << l.x1 << R"(, "y1": )" << l.y1 << R"(, "x2": )" << l.x2
            << R"(, "y2": )" << l.y2 << " }";
    };

    open();
    key("twips");
    open();
    members(std::array<Named<int>, 7>{ { { "TwipsPerInch", layout::TwipsPerInch },
                                         { "TwipsPerPixel", layout::TwipsPerPixel },
                                         { "ClientWidth", layout::ClientWidth },
                                         { "ClientHeight", layout::ClientHeight },
                                         { "PageMenuBarHeight", layout::PageMenuBarHeight },
                                         { "ReverseBoxWidth", layout::ReverseBoxWidth },
                                         { "ReverseBoxHeight", layout::ReverseBoxHeight } } },
            number);
    members(FormControls, rect);
    members(ReverseBoxControls, rect);
    members(LeaderLines, line);
    close();

    key("palettes");
    open();
    for (const auto &[name, palette] :
         { Named<const layout::PagePalette *>{ "LightPage", &layout::LightPage },
           Named<const layout::PagePalette *>{ "DarkPage", &layout::DarkPage } }) {
        key(name);
        open();
        members(PaletteColours(*palette), rgb);
        close();
    }
    close();

    key("drawing");
    open();
    members(std::array<Named<double>, 4>{ { { "width", drawing::Width },
                                            { "height", drawing::Height },
                                            { "cornerRadius", drawing::BodyCornerRadius },
                                            { "bodyOutlineWidth", drawing::BodyOutlineWidth } } },
            number);
    key("body");
    rect(drawing::Body);
    key("marks");
    array(drawing::Marks, rect);
    key("faces");
    array(std::array{ drawing::MarkFace(0), drawing::MarkFace(1), drawing::MarkFace(2) }, rect);
    // A chosen mark's colour inside its edge.
    key("chosenFaces");
    array(std::array{ drawing::ChosenFace(0), drawing::ChosenFace(1), drawing::ChosenFace(2) },
          rect);
    members(std::array<Named<layout::Rgb>, 5>{ { { "background", drawing::Background },
                                                 { "bodyFill", drawing::BodyFill },
                                                 { "outline", drawing::Outline },
                                                 { "blankMark", drawing::BlankMark },
                                                 { "chosenEdge", drawing::ChosenEdge } } },
            rgb);
    key("colourNames");
    array(ColourTable, [&out](const BandColourEntry &entry) { out << '"' << entry.name << '"'; });
    key("markColours");
    array(drawing::MarkColours, rgb);
    close();
    close();
    out << '\n';
    return out.str();
}

int Written(const char *path, const std::string &text)
{
    std::ofstream file(path, std::ios::binary);
    if (!file.write(text.data(), std::streamsize(text.size())) || !file.flush())
        return Fail(std::string("cannot write ") + path);
    return EXIT_SUCCESS;
}

} // namespace

int main(int argc, char *argv[])
{
    if (argc == 3 && std::string_view(argv[1]) == "numbers")
        return Written(argv[2], Numbers());
    if (argc < 4)
        return Fail("usage: html|css|js|json TEMPLATE OUT [NAME=VALUE...] | numbers OUT");
    const std::string_view mode = argv[1];
    Kind kind = Kind::Html;
    if (mode == "css")
        kind = Kind::Css;
    else if (mode == "js")
        kind = Kind::Js;
    else if (mode == "json")
        kind = Kind::Json;
    else if (mode != "html")
        return Fail("unknown kind " + std::string(mode));

    std::ifstream in(argv[2], std::ios::binary);
    if (!in)
        return Fail(std::string("cannot read ") + argv[2]);
    std::ostringstream buffer;
    buffer << in.rdbuf();
    const std::string source = buffer.str();

    auto values = Values();
    for (int i = 4; i < argc; ++i) {
        const std::string_view definition = argv[i];
        const std::size_t equals = definition.find('=');
        if (equals == std::string_view::npos)
            return Fail("not NAME=VALUE: " + std::string(definition));
        values.insert_or_assign(std::string(definition.substr(0, equals)),
                                Value{ std::string(definition.substr(equals + 1)) });
    }
    std::string out;
    std::size_t position = 0;
    for (;;) {
        const std::size_t open = source.find('@', position);
        if (open == std::string::npos)
            break;
        // A name is capitals, digits and underscores between two @; any other @ (a CSS
        // at-rule) is the template's own.
        std::size_t close = open + 1;
        while (close < source.size() && IsNameCharacter(source[close]))
            ++close;
        if (close == open + 1 || close == source.size() || source[close] != '@') {
            out.append(source, position, close - position);
            position = close;
            continue;
        }
        const std::string_view name(source.data() + open + 1, close - open - 1);
        const auto value = values.find(name);
        if (value == values.end())
            return Fail("unknown name @" + std::string(name) + "@ in " + argv[2]);
        out.append(source, position, open - position);
        out += Escaped(value->second, kind);
        position = close + 1;
    }
    out.append(source, position);
    if (kind == Kind::Css)
        out = Compacted(WithoutBlockComments(out), kind);
    else if (kind == Kind::Js)
        out = Compacted(out, kind);

    return Written(argv[3], out);
}
