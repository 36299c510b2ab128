/*
 * Checks the way back from a typed inductance to band colours. Text goes through ReadInductance,
 * which takes a pair of separators and yields either digits with a power of ten in microhenries or
 * nothing; ColoursOfValue then turns that value into a choice of colours or into the nearest
 * values the bands can state. The reading tests stop after the first step, the lookup test runs
 * both, and the round trip starts from EvaluateSelection's own text and has to arrive at the same
 * text again. The separators and text helpers they share are constant, so no test depends on
 * another having run.
 */
#include "core/colourcode.h"
#include "core/evaluation.h"
#include "core/reverselookup.h"

#include <QTest>

using namespace makimakin;

// From a typed value to its colours: the reading, the choice of marks, the nearest values
// where there is none, and every result the program shows, typed back.
class TestReverseLookup : public QObject
{
    Q_OBJECT

private slots:
    // QTest pairs a slot with the one of the same name plus _data and calls that one first to
    // build the rows, so the two names have to change together.
    void reading_data();
    void reading();
    // Has no table, because its bytes are not valid UTF-8 and would not survive being stored in a
    // QString column.
    void malformedText();
    void lookup_data();
    void lookup();
    void roundTrip_data();
    void roundTrip();
};

namespace {

// The first member is the decimal point, the second the thousands separator. With this pair
// "1,000H" is a thousand henries, while "4,7" is no value.
const NumberSeparators Japanese{ ".", "," };
// The same two marks with their roles swapped, so "99.000H" is 99,000 henries here.
const NumberSeparators German{ ",", "." };
// French groups thousands with a narrow no-break space.
const NumberSeparators French{ ",", "\u202F" };

// Makes names and result texts comparable with the QString columns, and readable when QCOMPARE
// prints a mismatch.
QString Utf8(std::string_view text)
{
    // The length is passed because a string_view need not end in a null byte. The bytes are
    // copied, so the view has to live only as long as the call.
    return QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size()));
}

// "digits e exponent", or "-" for text that is not a value.
QString Shown(const std::optional<TypedValue> &value)
{
    // The dash cannot be mistaken for a value, since the text of a value has an e in it.
    if (!value)
        return QStringLiteral("-");
    // The parts are shown as they are and not multiplied out, so the rows also pin down how the
    // digits are trimmed: ten has to come as 1e1, not as 10e0.
    return QStringLiteral("%1e%2").arg(QString::fromStdString(value->digits)).arg(value->exponent);
}

} // namespace

// The expected text counts in microhenries whatever unit was typed, with zeros at either end of
// the digits moved into the exponent. So 4.7 is 47e-1, and 2.2 mH, which is 2200 microhenries, is
// 22e2.
void TestReverseLookup::reading_data()
{
    // QTest converts the plain literals streamed into a QString column from UTF-8, which is what
    // lets the rows hold Greek, full-width and special space characters directly.
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QString>("locale"); // whose separators: ja, de or fr
    QTest::addColumn<QString>("expected");

    QTest::newRow("bare number: microhenries") << "47"
                                               << "ja"
                                               << "47e0";
    QTest::newRow("Greek mu and H") << "4.7μH"
                                    << "ja"
                                    << "47e-1";
    QTest::newRow("micro sign") << "4.7µH"
                                << "ja"
                                << "47e-1";
    QTest::newRow("u, no H") << "4.7u"
                             << "ja"
                             << "47e-1";
    QTest::newRow("milli, lower-case h") << "2.2mh"
                                         << "ja"
                                         << "22e2";
    QTest::newRow("nano") << "470n"
                          << "ja"
                          << "47e-2";
    QTest::newRow("H alone: henries") << "2H"
                                      << "ja"
                                      << "2e6";
    // R stands where the decimal point would and brings no prefix, so the value stays in
    // microhenries.
    QTest::newRow("R as the point") << "4R7"
                                    << "ja"
                                    << "47e-1";
    QTest::newRow("R first") << "R47"
                             << "ja"
                             << "47e-2";
    QTest::newRow("spaces anywhere around") << "  4.7 uH "
                                            << "ja"
                                            << "47e-1";
    QTest::newRow("full width, as typed in Japanese") << "４．７μＨ"
                                                      << "ja"
                                                      << "47e-1";
    QTest::newRow("full width nano") << "４７０ｎ"
                                     << "ja"
                                     << "47e-2";
    QTest::newRow("ideographic space") << "\u3000１０\u3000ｍＨ"
                                       << "ja"
                                       << "1e4";
    QTest::newRow("German comma") << "4,7"
                                  << "de"
                                  << "47e-1";
    // One digit after the point cannot be a group of thousands, so the point counts as a decimal
    // one although German uses the comma.
    QTest::newRow("full stop in German too") << "4.7"
                                             << "de"
                                             << "47e-1";
    // 1000 H is 10^9 microhenries; a comma taken for a decimal point would give 1e6.
    QTest::newRow("grouped thousands") << "1,000H"
                                       << "ja"
                                       << "1e9";
    QTest::newRow("grouped thousands, German") << "99.000H"
                                               << "de"
                                               << "99e9";
    // Read as 2200 mH, which is 2.2 million microhenries or 22e5. Taken as a decimal, the same
    // text would be 2.2 mH, or 22e2.
    QTest::newRow("German: a point and three digits group thousands") << "2.200m"
                                                                      << "de"
                                                                      << "22e5";
    // A lone zero cannot lead a group of thousands, so the point falls back to being a decimal one
    // and the value is a half, not 500.
    QTest::newRow("German: but not after a zero") << "0.500"
                                                  << "de"
                                                  << "5e-1";
    // The comma has no second role to fall back to with these separators, so the text is refused,
    // unlike the German row above.
    QTest::newRow("Japanese: a comma after a zero is no group") << "0,500"
                                                                << "ja"
                                                                << "-";
    QTest::newRow("leading and trailing zeros") << "0010.00"
                                                << "ja"
                                                << "1e1";
    // All digits of a zero are trimmed away, which leaves an empty digit string with exponent 0.
    // Code that uses the digits has to expect them to be empty.
    QTest::newRow("zero") << "0"
                          << "ja"
                          << "e0";
    QTest::newRow("point first") << ".47"
                                 << "ja"
                                 << "47e-2";

    // As datasheets, distributors' pages, schematics and BOM or SPICE exports write them.
    QTest::newRow("no-break space") << "4.7\u00A0µH"
                                    << "ja"
                                    << "47e-1";
    QTest::newRow("thin space") << "4.7\u2009µH"
                                << "ja"
                                << "47e-1";
    QTest::newRow("narrow no-break space, around the whole too") << "\u202F4.7\u202FµH\u2003"
                                                                 << "ja"
                                                                 << "47e-1";
    // The same character groups digits inside the number and is only a space around it, as the
    // next row shows. Here 1000.5 becomes 10005e-1.
    QTest::newRow("French: a narrow no-break space groups, a comma is the point")
            << "1\u202F000,5\u00A0µH"
            << "fr"
            << "10005e-1";
    QTest::newRow("French: a space after the number is no group") << "4,7 µH"
                                                                  << "fr"
                                                                  << "47e-1";
    // Notes may follow once the unit is complete with its H and something separates them from it;
    // the rows below try a space, a comma, a semicolon and a slash.
    QTest::newRow("schematic value: a current after it") << "10µH 10A"
                                                         << "ja"
                                                         << "1e1";
    QTest::newRow("distributor: tolerance, size, kind") << "33uH 20% 0603 Inductor"
                                                        << "ja"
                                                        << "33e0";
    QTest::newRow("after a comma") << "4.7uH, 2A"
                                   << "ja"
                                   << "47e-1";
    QTest::newRow("after a semicolon") << "2.2mH;1A"
                                       << "ja"
                                       << "22e2";
    QTest::newRow("after a slash") << "470nH/0402"
                                   << "ja"
                                   << "47e-2";
    QTest::newRow("henries, then notes") << "1H 50mA"
                                         << "ja"
                                         << "1e6";
    QTest::newRow("German comma, then notes after a comma") << "4,7µH, 2A"
                                                            << "de"
                                                            << "47e-1";
    QTest::newRow("all caps: UH") << "4.7UH"
                                  << "ja"
                                  << "47e-1";
    QTest::newRow("all caps: NH") << "470NH"
                                  << "ja"
                                  << "47e-2";
    // With an H after it a capital M is milli, so this is 2200 microhenries. Without the H it is
    // refused, see the row for "1M".
    QTest::newRow("all caps: MH is milli") << "2.2MH"
                                           << "ja"
                                           << "22e2";
    QTest::newRow("all caps, then notes") << "1MH 0.5A"
                                          << "ja"
                                          << "1e3";
    QTest::newRow("u as the point") << "4u7"
                                    << "ja"
                                    << "47e-1";
    QTest::newRow("m as the point") << "2m2"
                                    << "ja"
                                    << "22e2";
    QTest::newRow("u as the point, 1u5") << "1u5"
                                         << "ja"
                                         << "15e-1";
    // The prefix marks the decimal point and scales the number as well: 4.7 nH is 0.0047
    // microhenries, hence 47e-4.
    QTest::newRow("n as the point") << "4n7"
                                    << "ja"
                                    << "47e-4";
    QTest::newRow("μ as the point, full width") << "４μ７"
                                                << "ja"
                                                << "47e-1";
    QTest::newRow("prefix as the point, H and notes") << "2m2H 1A"
                                                      << "ja"
                                                      << "22e2";

    QTest::newRow("empty") << ""
                           << "ja"
                           << "-";
    QTest::newRow("spaces only") << "\u00A0 \u3000"
                                 << "ja"
                                 << "-";
    QTest::newRow("letters") << "abc"
                             << "ja"
                             << "-";
    QTest::newRow("two points") << "1..2"
                                << "ja"
                                << "-";
    QTest::newRow("negative") << "-4.7"
                              << "ja"
                              << "-";
    QTest::newRow("negative, full width") << "－４．７"
                                          << "ja"
                                          << "-";
    QTest::newRow("unknown unit") << "4.7x"
                                  << "ja"
                                  << "-";
    QTest::newRow("M without H is no milli") << "1M"
                                             << "ja"
                                             << "-";
    QTest::newRow("unit only") << "uH"
                               << "ja"
                               << "-";
    // A plain space is no thousands separator in any of the three locales, so the digits must not
    // be joined to 47.
    QTest::newRow("space inside the number") << "4 7"
                                             << "ja"
                                             << "-";
    QTest::newRow("comma where it is no separator") << "4,7"
                                                    << "ja"
                                                    << "-";
    QTest::newRow("two Rs") << "4R7R"
                            << "ja"
                            << "-";
    // A group needs three digits after the separator; two make the whole text invalid rather than
    // 1 or 100.
    QTest::newRow("bad group") << "1,00"
                               << "ja"
                               << "-";
    QTest::newRow("a capacitance") << "4.7uF"
                                   << "ja"
                                   << "-";
    QTest::newRow("a capacitance, then notes") << "4.7uF 10V"
                                               << "ja"
                                               << "-";
    // A bare number is read as microhenries only when it stands alone. Without a written H, text
    // after it makes it no value, and the same holds after a prefix in the rows below.
    QTest::newRow("a bare number, then text") << "47 10A"
                                              << "ja"
                                              << "-";
    QTest::newRow("a bare number, then a comma") << "47, 2A"
                                                 << "ja"
                                                 << "-";
    QTest::newRow("a prefix without H, then notes") << "4.7u 2A"
                                                    << "ja"
                                                    << "-";
    // The H is there, but nothing separates the notes from it.
    QTest::newRow("notes with no space before them") << "10µH10A"
                                                     << "ja"
                                                     << "-";
    QTest::newRow("no inductance in the text") << "Inductor, 0603"
                                               << "ja"
                                               << "-";
    QTest::newRow("prefix as the point, then a letter") << "4u7x"
                                                        << "ja"
                                                        << "-";
    QTest::newRow("prefix as the point, no notes without H") << "4u7 2A"
                                                             << "ja"
                                                             << "-";
    // The number has its decimal point already, so the u cannot serve as a second one.
    QTest::newRow("prefix as the point and a point") << "4.7u5"
                                                     << "ja"
                                                     << "-";
}

void TestReverseLookup::reading()
{
    QFETCH(QString, typed);
    QFETCH(QString, locale);
    QFETCH(QString, expected);
    // Any tag other than de and fr selects the Japanese separators.
    const NumberSeparators &separators = locale == u"de" ? German
            : locale == u"fr"                            ? French
                                                         : Japanese;
    QCOMPARE(Shown(ReadInductance(typed.toStdString(), separators)), expected);
}

// Bytes that are not UTF-8 are no characters: not even when they spell one in a form that
// UTF-8 forbids, such as a full-width full stop in four bytes.
void TestReverseLookup::malformedText()
{
    // In turn: an overlong form, an encoded surrogate, a byte that UTF-8 never uses and a sequence
    // cut short. The literals are split before the 7 because a hex escape takes in every hex digit
    // that follows it.
    for (const std::string_view typed :
         { std::string_view("4\xF0\x8F\xBC\x8E"
                            "7"),
           std::string_view("4\xED\xA0\x80"
                            "7"),
           std::string_view("47\xFF"), std::string_view("\xEF\xBC") })
        QVERIFY(!ReadInductance(typed, Japanese).has_value());
    // The same full stop written as UTF-8 writes it is one.
    QVERIFY(ReadInductance("4\xEF\xBC\x8E"
                           "7",
                           Japanese)
                    .has_value());
}

// Colours are listed as first digit, second digit, multiplier: yellow, violet, gold is 47 times
// 0.1. Where several selections give a value, the rows fix which one is chosen.
void TestReverseLookup::lookup_data()
{
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QString>("expected"); // three colour names, or the nearest below | above

    QTest::newRow("4.7μ") << "4.7u"
                          << "黄紫金";
    QTest::newRow("2.2m") << "2.2m"
                          << "赤赤赤";
    QTest::newRow("10μ: brown, black, black") << "10"
                                              << "茶黒黒";
    // Black, brown, black would also give 1, as 01 times 1. The choice avoids a leading black band
    // when it can, so 10 times 0.1 is expected.
    QTest::newRow("1μ: not black first") << "1"
                                         << "茶黒金";
    QTest::newRow("0.1μ") << "0.1"
                          << "茶黒銀";
    // Silver multiplies by 0.01, the smallest step there is, so only 01 gives this value and the
    // leading black has to stay.
    QTest::newRow("0.01μ: black first, no other way") << "0.01"
                                                      << "黒茶銀";
    QTest::newRow("0.05μ") << "0.05"
                           << "黒緑銀";
    // Two black digits give 0 with every multiplier; black is the one expected.
    QTest::newRow("0") << "0"
                       << "黒黒黒";
    QTest::newRow("the largest") << "99000H"
                                 << "白白白";
    QTest::newRow("1 H") << "1H"
                         << "茶黒緑";

    // Two digit bands cannot hold 475, so the neighbours 47 and 48 times 0.1 are offered.
    QTest::newRow("a third significant digit") << "4.75u"
                                               << "4.7μＨです。|4.8μＨです。";
    // Nothing follows the bar because no value above 99,000 H can be stated; the side that does
    // not exist is left empty.
    QTest::newRow("above the largest") << "100000H"
                                       << "99,000Ｈです。|";
    QTest::newRow("below the smallest") << "0.001"
                                        << "0μＨです。|0.01μＨです。";
    // The neighbours may differ in multiplier and unit: 99 times 10 below, 10 times 100 above.
    QTest::newRow("between units") << "999.5"
                                   << "990μＨです。|1ｍＨです。";
}

void TestReverseLookup::lookup()
{
    QFETCH(QString, typed);
    QFETCH(QString, expected);

    const auto value = ReadInductance(typed.toStdString(), Japanese);
    // Returns from the test on failure, so the value is not dereferenced when it is empty.
    QVERIFY(value.has_value());
    // Kept in a named variable because the pointer and the reference taken below point into it.
    const ColourLookup found = ColoursOfValue(*value);
    QString shown;
    if (const auto *choice = std::get_if<ColourChoice>(&found)) {
        const BandSelection selection = SelectionOf(*choice);
        shown = Utf8(selection.first) + Utf8(selection.second) + Utf8(selection.multiplier);
    } else {
        const auto &nearest = std::get<NotStatable>(found);
        const auto text = [](const std::optional<double> &microhenries) {
            return microhenries ? Utf8(InductanceText(*microhenries)) : QString();
        };
        // The bar is written even when one side is empty, which keeps "only below" and "only
        // above" apart.
        shown = text(nearest.below) + u'|' + text(nearest.above);
    }
    QCOMPARE(shown, expected);
}

void TestReverseLookup::roundTrip_data()
{
    QTest::addColumn<bool>("german");
    QTest::newRow("Japanese separators") << false;
    QTest::newRow("German separators") << true;
}

// Every result of all 1,200 selections, its number and unit typed back, gives a selection
// with the same result.
void TestReverseLookup::roundTrip()
{
    QFETCH(bool, german);
    const NumberSeparators &separators = german ? German : Japanese;
    // Result texts end in this sentence ending, which is not part of what a user types. It has to
    // come off before the text is read back.
    const std::string_view ending = "\u3067\u3059\u3002"; // です。
    int checked = 0;
    for (const std::string_view first : DigitList()) {
        for (const std::string_view second : DigitList()) {
            for (const std::string_view multiplier : MultiplierList()) {
                const BandSelection selection{ std::string(first), std::string(second),
                                               std::string(multiplier) };
                // The result is taken out into a variable of its own, so its text outlives the
                // temporary outcome. std::get throws if the outcome is not a Result, which fails
                // the test.
                const auto result = std::get<Result>(EvaluateSelection(selection, separators));
                QVERIFY(result.text.ends_with(ending));
                // Sizes count bytes on both sides, so the cut falls exactly before the ending. The
                // unit stays, in the full-width form the program shows.
                const std::string typed = result.text.substr(0, result.text.size() - ending.size());

                const auto value = ReadInductance(typed, separators);
                QVERIFY2(value.has_value(), typed.c_str());
                const ColourLookup found = ColoursOfValue(*value);
                const auto *choice = std::get_if<ColourChoice>(&found);
                QVERIFY2(choice != nullptr, typed.c_str());
                const auto again = EvaluateSelection(SelectionOf(*choice), separators);
                // Texts are compared and not selections, because several selections share a value:
                // black, brown, brown is 01 times 10 and comes back as brown, black, black.
                QCOMPARE(Utf8(std::get<Result>(again).text), Utf8(result.text));
                ++checked;
            }
        }
    }
    // Ten first digits by ten second digits by twelve multipliers. Without this count an empty or
    // shortened list would let the loops pass unnoticed.
    QCOMPARE(checked, 1200);
}

// These tests need no application object. The moc output is included below because the Q_OBJECT
// class is defined in this source file and not in a header.
QTEST_APPLESS_MAIN(TestReverseLookup)
#include "tst_reverselookup.moc"
