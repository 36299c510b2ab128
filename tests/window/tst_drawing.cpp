/*
 * Checks the shared drawing and the reverse lookup through their public tables and functions,
 * without opening a window. The helpers rebuild a pixel's colour by painting the shapes in order
 * and measure how far apart two colours are, so the tests can compare drawing data with the bitmap
 * and with distance or contrast limits. The lookup test flattens either kind of answer to one
 * string and compares it with its row. Colours are found by position: entry i of ColourTable goes
 * with entry i of MarkColours.
 */
#include "core/colourcode.h"
#include "window/drawing.h"
#include "window/reverselookup.h"
#include "window/texts.h"
#include "window/xpm.h"

#include <QFile>
#include <QTest>

#include <algorithm>
#include <array>
#include <cmath>
#include <optional>

using namespace makimakin;

// What every front end shares of the drawing and of the 逆引き command: the shapes the
// drawing is drawn from above 1:1 against the bitmap shown at 1:1, the marks' colours, and
// the command's answer to what the user types.
class TestDrawing : public QObject
{
    Q_OBJECT

private slots:
    void shapesAreTheBitmap();
    void leaderLinesEndOnMarkFaces();
    void markColoursTellApart_data();
    void markColoursTellApart();
    void markColourOfListText();
    void chosenMarksStandOut();
    void answers_data();
    void answers();
};

namespace {

using drawing::PixelRect;

// The right and bottom edges are outside, so shapes that touch share no pixel: left 10 and right
// 12 cover columns 10 and 11.
bool Contains(const PixelRect &rect, int x, int y)
{
    return x >= rect.left && x < rect.right() && y >= rect.top && y < rect.bottom();
}

// Within a corner's square of the body, where the bitmap's hand-drawn curve decides.
bool InBodyCorner(int x, int y)
{
    // The radius is rounded up so that a partly curved row or column counts as corner too. A pixel
    // has to be near a vertical and a horizontal edge at once; the straight edges between the
    // corners are still compared.
    const PixelRect &body = drawing::Body;
    const int radius = static_cast<int>(std::ceil(drawing::BodyCornerRadius));
    const bool nearX = x < body.left + radius || x >= body.right() - radius;
    const bool nearY = y < body.top + radius || y >= body.bottom() - radius;
    return Contains(body, x, y) && nearX && nearY;
}

// The colour the shapes give a pixel with nothing chosen, painted in the order the front
// ends paint them.
layout::Rgb ShapesColour(int x, int y)
{
    // Later shapes overwrite earlier ones, so the order of drawing::Shapes is part of what is
    // tested. A pixel that no shape covers keeps the value-initialised colour.
    layout::Rgb colour{};
    for (const drawing::Shape &shape : drawing::Shapes) {
        if (Contains(shape.rect, x, y))
            colour = drawing::ColourOf(shape, {});
    }
    return colour;
}

// WCAG's contrast ratio of two sRGB colours.
double Contrast(const layout::Rgb &a, const layout::Rgb &b)
{
    // Relative luminance: each channel is made linear first, then weighted. The weights add up to
    // 1, so white gives 1 and black 0.
    const auto luminance = [](const layout::Rgb &colour) {
        const auto linear = [](int channel) {
            const double c = channel / 255.0;
            return c <= 0.04045 ? c / 12.92 : std::pow((c + 0.055) / 1.055, 2.4);
        };
        return 0.2126 * linear(colour.red) + 0.7152 * linear(colour.green)
                + 0.0722 * linear(colour.blue);
    };
    const double one = luminance(a);
    const double other = luminance(b);
    // The lighter colour goes on top, so the order of the arguments does not matter. White against
    // black gives 1.05 / 0.05 = 21, equal colours give 1.
    return (std::max(one, other) + 0.05) / (std::min(one, other) + 0.05);
}

// The alpha byte is dropped, so a transparent pixel compares by its colour bits alone.
layout::Rgb FromArgb(std::uint32_t argb)
{
    return { int((argb >> 16) & 0xFF), int((argb >> 8) & 0xFF), int(argb & 0xFF) };
}

// Straight-line distance in RGB, from 0 for equal colours to about 441.7 between black and white.
// The limits in markColoursTellApart_data are in this unit.
double Distance(const layout::Rgb &a, const layout::Rgb &b)
{
    return std::hypot(a.red - b.red, a.green - b.green, a.blue - b.blue);
}

layout::Rgb ColourNamed(std::string_view name)
{
    // The index found in one table is used in the other, so reordering only one of them gives
    // marks wrong colours. An unknown name returns the value-initialised colour rather than
    // failing.
    for (std::size_t i = 0; i < ColourTable.size(); ++i) {
        if (ColourTable.at(i).name == name)
            return drawing::MarkColours.at(i);
    }
    return {};
}

QString Utf8(std::string_view text)
{
    return QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size()));
}

} // namespace

void TestDrawing::shapesAreTheBitmap()
{
    QFile file(QStringLiteral(MAKIMAKIN_IMAGES "/inductor.xpm"));
    QVERIFY(file.open(QIODevice::ReadOnly));
    const QByteArray text = file.readAll();
    const auto bitmap = DecodeXpm(std::string_view(text.constData(), text.size()));
    QVERIFY(bitmap.has_value());
    // The sizes are checked before the loop, because a failed QVERIFY or QCOMPARE returns from the
    // test and the indexing below relies on a decoded bitmap.
    QCOMPARE(bitmap->width, drawing::Width);
    QCOMPARE(bitmap->height, drawing::Height);

    for (int y = 0; y < bitmap->height; ++y) {
        for (int x = 0; x < bitmap->width; ++x) {
            if (InBodyCorner(x, y))
                continue;
            const layout::Rgb want = ShapesColour(x, y);
            // Pixels are stored row by row from the top, so pixel (x, y) is at y * width + x.
            const layout::Rgb got = FromArgb(bitmap->argb[std::size_t(y * bitmap->width + x)]);
            QVERIFY2(got.red == want.red && got.green == want.green && got.blue == want.blue,
                     qPrintable(QStringLiteral("pixel %1,%2").arg(x).arg(y)));
        }
    }
}

void TestDrawing::leaderLinesEndOnMarkFaces()
{
    const std::array lines{ layout::Line1, layout::Line2, layout::Line3 };
    for (std::size_t mark = 0; mark < lines.size(); ++mark) {
        // The lines are in twips and the faces in pixels; the division drops any fraction. Line
        // number and mark number have to agree, as the same index picks both.
        const int x = lines.at(mark).x2 / layout::TwipsPerPixel;
        const int y = lines.at(mark).y2 / layout::TwipsPerPixel;
        QVERIFY2(Contains(drawing::MarkFace(mark), x, y), qPrintable(QString::number(mark)));
    }
}

void TestDrawing::markColoursTellApart_data()
{
    QTest::addColumn<QString>("one");
    QTest::addColumn<QString>("other");
    QTest::addColumn<double>("apart");

    // Every pair of colours, a little; the pairs people mistake, clearly.
    for (const auto &a : ColourTable) {
        for (const auto &b : ColourTable) {
            // Comparing the names keeps one of the two orders of a pair and leaves out a colour
            // paired with itself, which would have distance 0.
            if (a.name < b.name) {
                QTest::addRow("%s %s", a.name.data(), b.name.data())
                        << Utf8(a.name) << Utf8(b.name) << 50.0;
            }
        }
    }
    // The rows from here on repeat pairs from the loop above with a stricter limit, so such a pair
    // has to pass both.
    QTest::newRow("gold from yellow") << "金"
                                      << "黄" << 90.0;
    QTest::newRow("silver from white") << "銀"
                                       << "白" << 70.0;
    QTest::newRow("silver from grey") << "銀"
                                      << "灰" << 150.0;
    QTest::newRow("brown from red") << "茶"
                                    << "赤" << 100.0;
    QTest::newRow("brown from orange") << "茶"
                                       << "橙" << 100.0;
    QTest::newRow("red from orange") << "赤"
                                     << "橙" << 120.0;
}

void TestDrawing::markColoursTellApart()
{
    QFETCH(QString, one);
    QFETCH(QString, other);
    QFETCH(double, apart);
    const double distance
            = Distance(ColourNamed(one.toStdString()), ColourNamed(other.toStdString()));
    QVERIFY2(distance >= apart, qPrintable(QString::number(distance)));
}

void TestDrawing::markColourOfListText()
{
    for (std::size_t i = 0; i < ColourTable.size(); ++i) {
        const auto got = drawing::ChosenColour(ColourTable.at(i).name);
        QVERIFY(got.has_value());
        QCOMPARE(Distance(*got, drawing::MarkColours.at(i)), 0.0);
    }
    // Nothing chosen, and a text no list offers, leave the mark blank.
    QVERIFY(!drawing::ChosenColour("").has_value());
    // The whole text has to match: 黄 is a name in the table, but 黄色 only begins with it.
    QVERIFY(!drawing::ChosenColour("黄色").has_value());
}

// A chosen 白 is not the blank white of a mark with nothing chosen, and the darkest faces
// stand apart from the black outline around them: the chosen face's edge does both.
void TestDrawing::chosenMarksStandOut()
{
    // Only the first mark has a choice, which is why the loop below looks at mark 0 alone.
    const drawing::MarkChoices white{ ColourNamed("白"), std::nullopt, std::nullopt };
    std::array<layout::Rgb, 2> chosen{};
    std::array<layout::Rgb, 2> blank{};
    for (const drawing::Shape &shape : drawing::Shapes) {
        if (drawing::ShowsChoice(shape) && shape.mark == 0) {
            // The comparison serves as an index: 1 for the mark's face, 0 for the other shape that
            // shows the choice, its edge.
            const auto layer = static_cast<std::size_t>(shape.paint == drawing::Paint::MarkFace);
            chosen.at(layer) = drawing::ColourOf(shape, white);
            blank.at(layer) = drawing::ColourOf(shape, {});
        }
    }
    QVERIFY(chosen.at(0) != blank.at(0));
    // The faces are equal whether white is chosen or nothing is, so the edge checked above is the
    // only difference to see.
    QCOMPARE(Distance(chosen.at(1), blank.at(1)), 0.0);
    QVERIFY(Contrast(drawing::ChosenEdge, drawing::BlankMark) >= 1.5);
    QVERIFY(Contrast(drawing::ChosenEdge, drawing::Outline) >= 3.0);
    for (const char *dark : { "黒", "灰" })
        QVERIFY2(Contrast(drawing::ChosenEdge, ColourNamed(dark)) >= 3.0, dark);
}

void TestDrawing::answers_data()
{
    QTest::addColumn<QString>("typed");
    QTest::addColumn<bool>("german");
    QTest::addColumn<QString>("expected"); // the list texts, or the box's text

    // A message after its kind: "!" text that is no value, "?" a value the marks cannot state.
    const QString unreadable = u'!' + Utf8(texts::UnreadableLine) + '\r' + Utf8(texts::ReverseHint);
    // The expected text continues after the lead with the nearest values that can be stated, which
    // each row appends.
    const QString notStatable
            = u'?' + Utf8(texts::NotStatableLine) + '\r' + Utf8(texts::NearestLead);

    // 2.2 mH is 2200 μH, or 22 times 100, so all three bands are red. Without a unit, as in 4,7
    // below, the number is taken as μH: 47 times 0.1.
    QTest::newRow("milli") << "2.2m" << false << "赤 赤 赤";
    QTest::newRow("as an input method types it") << "４．７μＨ" << false << "黄 紫 金";
    QTest::newRow("German decimal comma") << "4,7" << true << "黄 紫 金";
    QTest::newRow("zero") << "0" << false << "黒 黒 黒";
    QTest::newRow("a third digit") << "4.75μ" << false << notStatable + "4.7μＨ、4.8μＨ";
    QTest::newRow("a third digit, German") << "4,75" << true << notStatable + "4,7μＨ、4,8μＨ";
    QTest::newRow("below the smallest step") << "0.005" << false << notStatable + "0μＨ、0.01μＨ";
    // Nothing above can be stated, so one neighbour is offered instead of two. The comma in it is
    // the default grouping separator.
    QTest::newRow("above the largest") << "100000H" << false << notStatable + "99,000Ｈ";
    // 1234 mH is 1.234 H, a value with more than two digits, and its neighbours are given in
    // henries though millihenries were typed.
    QTest::newRow("between milli and henries") << "1234m" << false << notStatable + "1.2Ｈ、1.3Ｈ";
    QTest::newRow("letters") << "abc" << false << unreadable;
    QTest::newRow("empty") << "" << false << unreadable;
    QTest::newRow("negative") << "-4.7" << false << unreadable;
}

void TestDrawing::answers()
{
    QFETCH(QString, typed);
    QFETCH(bool, german);
    QFETCH(QString, expected);

    // German swaps the two separators; the same pair reads the input and writes the neighbours in
    // the answer.
    const NumberSeparators separators = german ? NumberSeparators{ ",", "." } : NumberSeparators{};
    const ReverseLookupAnswer answer = ReverseLookUp(typed.toStdString(), separators);
    QString got;
    if (const auto *selection = std::get_if<BandSelection>(&answer)) {
        got = Utf8(selection->first) + ' ' + Utf8(selection->second) + ' '
                + Utf8(selection->multiplier);
    } else {
        // An answer that is no selection has to be a message, as std::get throws otherwise.
        const auto &message = std::get<ReverseLookupMessage>(answer);
        got = (message.kind == MessageKind::Unreadable ? u'!' : u'?') + Utf8(message.text);
    }
    QCOMPARE(got, expected);
}

QTEST_GUILESS_MAIN(TestDrawing)
#include "tst_drawing.moc"
