/*
 * Checks how three band names become an inductance text, from whole selections down to the number
 * writing beneath them. Hand-written rows cover known results, missing choices, separators and
 * unit limits, and everySelection() runs through all combinations against ExpectedText(), which
 * works in integers only. The last test compares the number texts with the C library's printf over
 * a large set of doubles. Each slot ending in _data fills the rows that Qt Test feeds, one at a
 * time, to the slot of the same name without the ending.
 */
#include "core/colourcode.h"
#include "core/evaluation.h"

#include <QTest>

#include <array>
#include <bit>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <limits>
#include <random>
#include <string>

using namespace makimakin;

namespace {

// The decimal separator comes first, the group separator second.
const NumberSeparators Japanese{ ".", "," };
const NumberSeparators German{ ",", "." };

// A missing selection turns into a text that no row expects, so a comparison fails and shows it
// instead of reading a result that isn't there.
QString Text(const EvaluationOutcome &outcome)
{
    if (const auto *result = std::get_if<Result>(&outcome))
        return QString::fromStdString(result->text);
    return QStringLiteral("<missing selection>");
}

BandSelection Selection(const QString &first, const QString &second, const QString &third)
{
    return { first.toStdString(), second.toStdString(), third.toStdString() };
}

// The expected text worked out in exact integer arithmetic, independently of the doubles:
// the value in hundredths of a microhenry, the unit by its thresholds, and the number
// written by moving the decimal point.
std::string ExpectedText(int first, int second, int power)
{
    // Hundredths keep silver's 0.01 whole: power runs from -2 to 9, so the loop below runs 0 to 11
    // times. 47 with power -1 gives 470, which is 4.70 microhenries. The largest value, 99 with
    // power 9, is 9,900,000,000,000, far beyond 32 bits but well within 64.
    std::int64_t hundredths = first * 10 + second;
    for (int i = 0; i < power + 2; ++i)
        hundredths *= 10;

    int shift = 2; // decimal places of `hundredths` in the chosen unit
    std::string_view phrase = MicrohenryPhrase;
    bool grouped = false;
    // The limits are in microhenries, times 100 to match the hundredths. These are separate ifs on
    // purpose: a value in henries passes through both, so its shift grows from 2 to 5 to 8.
    if (hundredths >= 1000LL * 100) {
        shift += 3;
        phrase = MillihenryPhrase;
    }
    if (hundredths >= 1000000LL * 100) {
        shift += 3;
        phrase = HenryPhrase;
    }
    // From 10^9 microhenries, or 1,000 henries, the unit stays the same and only the grouping
    // starts.
    if (hundredths >= 1000000000LL * 100)
        grouped = true;

    std::string digits = std::to_string(hundredths);
    // Pads with zeros until one digit is left before the decimal point. With shift 2, "1" becomes
    // "001" and splits into "0" and "01", giving 0.01.
    if (digits.size() <= static_cast<std::size_t>(shift))
        digits.insert(0, static_cast<std::size_t>(shift) + 1 - digits.size(), '0');
    std::string whole = digits.substr(0, digits.size() - static_cast<std::size_t>(shift));
    std::string fraction = digits.substr(digits.size() - static_cast<std::size_t>(shift));
    while (!fraction.empty() && fraction.back() == '0')
        fraction.pop_back();

    std::string number;
    // The fraction can be left out here: two digits times a power of ten that reach 1,000 henries
    // are a multiple of 100 henries.
    if (grouped) {
        for (std::size_t i = 0; i < whole.size(); ++i) {
            // A comma goes in where the digits still to come are a multiple of three: in 99000
            // that is at index 2, giving 99,000.
            if (i > 0 && (whole.size() - i) % 3 == 0)
                number += ',';
            number += whole[i];
        }
    } else {
        number = fraction.empty() ? whole : whole + "." + fraction;
    }
    return number + std::string(phrase);
}

} // namespace

class TestEvaluation : public QObject
{
    Q_OBJECT

private slots:
    void knownSelections_data();
    void knownSelections();
    void everySelection();
    void incompleteSelection_data();
    void incompleteSelection();
    void localeSeparators_data();
    void localeSeparators();
    void plainNumberText_data();
    void plainNumberText();
    void groupedNumberText_data();
    void groupedNumberText();
    void unitThresholds_data();
    void unitThresholds();
    void numbersAsPrintfWritesThem();
};

void TestEvaluation::knownSelections_data()
{
    QTest::addColumn<QString>("first");
    QTest::addColumn<QString>("second");
    QTest::addColumn<QString>("third");
    QTest::addColumn<QString>("expected");

    // clang-format off
    QTest::newRow("0 x 1") << "黒" << "黒" << "黒" << "0μＨです。";
    QTest::newRow("1 x 0.01") << "黒" << "茶" << "銀" << "0.01μＨです。";
    QTest::newRow("47 x 0.01") << "黄" << "紫" << "銀" << "0.47μＨです。";
    QTest::newRow("47 x 0.1") << "黄" << "紫" << "金" << "4.7μＨです。";
    QTest::newRow("33 x 0.1") << "橙" << "橙" << "金" << "3.3μＨです。";
    QTest::newRow("3 x 0.1") << "黒" << "橙" << "金" << "0.3μＨです。";
    QTest::newRow("10 x 1") << "茶" << "黒" << "黒" << "10μＨです。";
    QTest::newRow("10 x 100") << "茶" << "黒" << "赤" << "1ｍＨです。";
    QTest::newRow("22 x 1000") << "赤" << "赤" << "橙" << "22ｍＨです。";
    QTest::newRow("99 x 100") << "白" << "白" << "赤" << "9.9ｍＨです。";
    QTest::newRow("99 x 10^4") << "白" << "白" << "黄" << "990ｍＨです。";
    QTest::newRow("10 x 10^5") << "茶" << "黒" << "緑" << "1Ｈです。";
    QTest::newRow("9 x 10^8") << "黒" << "白" << "灰" << "900Ｈです。";
    QTest::newRow("99 x 10^7") << "白" << "白" << "紫" << "990Ｈです。";
    // This row and the next reach the same 10^9 microhenries by different bands, and must give the
    // same text.
    QTest::newRow("10 x 10^8") << "茶" << "黒" << "灰" << "1,000Ｈです。";
    QTest::newRow("1 x 10^9") << "黒" << "茶" << "白" << "1,000Ｈです。";
    QTest::newRow("99 x 10^9") << "白" << "白" << "白" << "99,000Ｈです。";
    QTest::newRow("leading zero dropped") << "黒" << "紫" << "黒" << "7μＨです。";
    // clang-format on
}

void TestEvaluation::knownSelections()
{
    QFETCH(QString, first);
    QFETCH(QString, second);
    QFETCH(QString, third);
    QFETCH(QString, expected);
    QCOMPARE(Text(EvaluateSelection(Selection(first, second, third), Japanese)), expected);
}

void TestEvaluation::everySelection()
{
    int checked = 0;
    for (std::size_t a = 0; a < DigitColourCount; ++a) {
        for (std::size_t b = 0; b < DigitColourCount; ++b) {
            for (std::size_t m = 0; m < ColourTable.size(); ++m) {
                // Up to white the table index is itself the power of ten. Gold at index 10 gives 9
                // - 10 = -1 and silver at 11 gives -2.
                const int power = m < DigitColourCount ? static_cast<int>(m)
                                                       : 9 - static_cast<int>(m); // -1, -2
                const BandSelection selection{ std::string(ColourTable[a].name),
                                               std::string(ColourTable[b].name),
                                               std::string(ColourTable[m].name) };
                // Kept in a variable because the pointer taken from it below points into it.
                const auto outcome = EvaluateSelection(selection, Japanese);
                const auto *result = std::get_if<Result>(&outcome);
                QVERIFY(result);
                const std::string expected
                        = ExpectedText(static_cast<int>(a), static_cast<int>(b), power);
                // Compared by hand so that a failure names the three bands; the loops have no data
                // row to tell which selection went wrong.
                if (result->text != expected) {
                    QFAIL(qPrintable(QStringLiteral("%1%2%3 gave %4, expected %5")
                                             .arg(QString::fromStdString(selection.first),
                                                  QString::fromStdString(selection.second),
                                                  QString::fromStdString(selection.multiplier),
                                                  QString::fromStdString(result->text),
                                                  QString::fromStdString(expected))));
                }
                ++checked;
            }
        }
    }
    // 10 first digits, 10 second digits and 12 multipliers. A table of another size would fail
    // here rather than quietly test fewer selections.
    QCOMPARE(checked, 1200);
}

void TestEvaluation::incompleteSelection_data()
{
    QTest::addColumn<QString>("first");
    QTest::addColumn<QString>("second");
    QTest::addColumn<QString>("third");

    // clang-format off
    QTest::newRow("nothing chosen") << "" << "" << "";
    QTest::newRow("first only") << "黄" << "" << "";
    QTest::newRow("second only") << "" << "紫" << "";
    QTest::newRow("third only") << "" << "" << "金";
    QTest::newRow("first missing") << "" << "紫" << "金";
    QTest::newRow("second missing") << "黄" << "" << "金";
    QTest::newRow("third missing") << "黄" << "紫" << "";
    // Texts that no list offers are no selection either.
    QTest::newRow("gold as a digit") << "金" << "紫" << "金";
    // Gold and silver are valid multipliers but have no digit, so they count as missing in the
    // first two places.
    QTest::newRow("silver as second digit") << "黄" << "銀" << "金";
    QTest::newRow("unknown multiplier") << "黄" << "紫" << "4";
    QTest::newRow("digits as text") << "4" << "7" << "金";
    QTest::newRow("unknown and empty") << "x" << "" << "金";
    // clang-format on
}

void TestEvaluation::incompleteSelection()
{
    QFETCH(QString, first);
    QFETCH(QString, second);
    QFETCH(QString, third);
    // No separators are passed, since a missing selection produces no number to write.
    const auto outcome = EvaluateSelection(Selection(first, second, third));
    QVERIFY(std::holds_alternative<MissingSelection>(outcome));
}

void TestEvaluation::localeSeparators_data()
{
    QTest::addColumn<QString>("third");
    QTest::addColumn<QString>("german");

    // clang-format off
    QTest::newRow("decimal") << "金" << "4,7μＨです。";
    QTest::newRow("two decimals") << "銀" << "0,47μＨです。";
    QTest::newRow("grouped") << "白" << "47.000Ｈです。";
    // clang-format on
}

void TestEvaluation::localeSeparators()
{
    QFETCH(QString, third);
    QFETCH(QString, german);
    // The first two bands are fixed at 47, so only the third decides which separator appears: gold
    // gives 4,7 and white 47.000.
    QCOMPARE(Text(EvaluateSelection(Selection("黄", "紫", third), German)), german);
}

void TestEvaluation::plainNumberText_data()
{
    QTest::addColumn<double>("value");
    QTest::addColumn<QString>("expected");

    // clang-format off
    QTest::newRow("33 x 0.1 rounds to 15 digits") << 33 * 0.1 << "3.3";
    QTest::newRow("47 x 0.01") << 47 * 0.01 << "0.47";
    QTest::newRow("3 x 0.1") << 3 * 0.1 << "0.3";
    // The sum is 0.30000000000000004 as a double; rounding to 15 significant digits removes the
    // tail.
    QTest::newRow("0.1 + 0.2") << 0.1 + 0.2 << "0.3";
    QTest::newRow("zero") << 0.0 << "0";
    // The sign of a negative zero must not show.
    QTest::newRow("negative zero") << -0.0 << "0";
    QTest::newRow("whole") << 990.0 << "990";
    QTest::newRow("tenths of a large value") << 999999.9 << "999999.9";
    QTest::newRow("small, no exponent") << 0.00001 << "0.00001";
    QTest::newRow("large, no exponent") << 1e20 << "100000000000000000000";
    QTest::newRow("16 digits rounded") << 1234567890123456.0 << "1234567890123460";
    // The nearest double below 1 is 0.99999999999999989. At 15 digits the rounding carries through
    // every nine, and the number gains a digit before the point.
    QTest::newRow("round up carries") << std::nextafter(1.0, 0.0) << "1";
    QTest::newRow("round up carries past a digit") << std::nextafter(10.0, 0.0) << "10";
    QTest::newRow("negative") << -2.5 << "-2.5";
    // NaN and infinity are checked in these two rows only, as the printf comparison leaves out
    // values that aren't finite.
    QTest::newRow("not a number") << std::numeric_limits<double>::quiet_NaN() << "NaN";
    QTest::newRow("infinity") << std::numeric_limits<double>::infinity() << "Infinity";
    // clang-format on
}

void TestEvaluation::plainNumberText()
{
    QFETCH(double, value);
    QFETCH(QString, expected);
    QCOMPARE(QString::fromStdString(PlainNumberText(value, Japanese)), expected);
}

void TestEvaluation::groupedNumberText_data()
{
    QTest::addColumn<double>("value");
    QTest::addColumn<QString>("japanese");
    QTest::addColumn<QString>("german");

    // clang-format off
    QTest::newRow("smallest reached") << 1000.0 << "1,000" << "1.000";
    QTest::newRow("largest reached") << 99000.0 << "99,000" << "99.000";
    // Grouped text is padded to three digits. Selections don't get there, because grouping starts
    // at 1,000 henries.
    QTest::newRow("three digits at least") << 5.0 << "005" << "005";
    QTest::newRow("zero") << 0.0 << "000" << "000";
    // A half goes away from zero. Rounding half to even would give 1,234, which is why
    // PrintfWhole() rounds before it prints.
    QTest::newRow("rounded to whole") << 1234.5 << "1,235" << "1.235";
    QTest::newRow("two groups") << 1234567.0 << "1,234,567" << "1.234.567";
    // clang-format on
}

void TestEvaluation::groupedNumberText()
{
    QFETCH(double, value);
    QFETCH(QString, japanese);
    QFETCH(QString, german);
    QCOMPARE(QString::fromStdString(GroupedNumberText(value, Japanese)), japanese);
    QCOMPARE(QString::fromStdString(GroupedNumberText(value, German)), german);
}

// Each limit belongs to the larger unit. The values go straight to InductanceText(), as one like
// 999.99 can't be made from two digits and a power of ten.
void TestEvaluation::unitThresholds_data()
{
    QTest::addColumn<double>("microhenries");
    QTest::addColumn<QString>("expected");

    // clang-format off
    QTest::newRow("below 1000") << 999.99 << "999.99μＨです。";
    QTest::newRow("at 1000") << 1000.0 << "1ｍＨです。";
    QTest::newRow("below 10^6") << 999999.0 << "999.999ｍＨです。";
    QTest::newRow("at 10^6") << 1000000.0 << "1Ｈです。";
    QTest::newRow("below 10^9") << 999999999.0 << "999.999999Ｈです。";
    QTest::newRow("at 10^9") << 1000000000.0 << "1,000Ｈです。";
    // clang-format on
}

void TestEvaluation::unitThresholds()
{
    QFETCH(double, microhenries);
    QFETCH(QString, expected);
    QCOMPARE(QString::fromStdString(InductanceText(microhenries, Japanese)), expected);
}

namespace {

// What the C library's printf makes of a value: "%.14e" for the plain text's 15 significant
// digits written out, "%.0f" for the grouped text's whole number.
QString PrintfPlain(double value)
{
    // With the sign removed the layout is fixed: a digit at 0, the point at 1, fourteen digits
    // from 2, the "e" at 16 and the signed exponent from 17. The longest form takes 21 characters
    // and the closing nul.
    std::array<char, 32> buffer{};
    std::snprintf(buffer.data(), buffer.size(), "%.14e", std::fabs(value));
    std::string digits(1, buffer[0]);
    digits.append(buffer.data() + 2, 14);
    const int exponent = std::atoi(buffer.data() + 17);
    // Drops the trailing zeros. When all digits are zero the search returns npos, and npos + 1
    // wraps to 0, so everything is erased and the empty string below means zero.
    digits.erase(std::min(digits.find_last_not_of('0') + 1, digits.size()));
    if (digits.empty())
        return QStringLiteral("0");
    QString text = value < 0 ? QStringLiteral("-") : QString();
    if (exponent >= 0) {
        // An exponent of n puts n + 1 digits before the point. 990 leaves "99" with exponent 2, so
        // it is filled up to three digits; 4.7 leaves "47" with exponent 0, so it splits after the
        // 4.
        const auto whole = static_cast<std::size_t>(exponent) + 1;
        digits.resize(std::max(digits.size(), whole), '0');
        text += QString::fromStdString(digits.substr(0, whole));
        if (digits.size() > whole)
            text += u'.' + QString::fromStdString(digits.substr(whole));
    } else {
        // 0.00001 has exponent -5, so four zeros follow the point before its digit 1.
        text += QStringLiteral("0.") + QString(-exponent - 1, u'0') + QString::fromStdString(digits);
    }
    return text;
}

// Writes the magnitude only. std::round() takes halves away from zero first, so 2.5 gives 3, and
// "%.0f" has nothing left to round. The largest double has 309 digits, which the buffer holds.
QString PrintfWhole(double value)
{
    std::array<char, 400> buffer{};
    std::snprintf(buffer.data(), buffer.size(), "%.0f", std::fabs(std::round(value)));
    return QString::fromLatin1(buffer.data());
}

} // namespace

// The numbers are written without printf (for the page's sake), and exactly as printf
// rounds them: every kind of double, at random bit patterns, ties and the powers of ten.
void TestEvaluation::numbersAsPrintfWritesThem()
{
    // The fixed seed makes a failure come back on the next run.
    std::mt19937_64 random(20261213);
    // The first two have 16 digits ending in 5, exact ties at 15 digits. Half to even takes the
    // first down to 1000000000000000 and the second up to 1000000000000020.
    std::vector<double> values{ 1000000000000005.0, 1000000000000015.0, 0.5, 2.5, 1e-300,
                                5e-324, std::numeric_limits<double>::max(),
                                std::numeric_limits<double>::min() };
    // The low end reaches subnormal doubles. At the high end products such as 4.7 x 10^308
    // overflow to infinity and are left out.
    for (int power = -320; power <= 308; ++power) {
        for (const double digits : { 1.0, 4.7, 99.0, 0.125 }) {
            if (const double value = digits * std::pow(10.0, power); std::isfinite(value))
                values.push_back(value);
        }
    }
    for (int i = 0; i < 100000; ++i) {
        // Random bits spread the values over the whole exponent range; patterns that are NaN or
        // infinity are dropped.
        const double value = std::bit_cast<double>(random());
        if (std::isfinite(value))
            values.push_back(value);
    }
    // The shift leaves 53 bits, which a double holds exactly. Scaling by 2^-60 to 2^59 then
    // gathers these values around everyday sizes, which random bit patterns seldom hit.
    for (int i = 0; i < 100000; ++i)
        values.push_back(std::ldexp(double(random() >> 11), int(random() % 120) - 60));

    for (const double value : values) {
        const QString plain = QString::fromStdString(PlainNumberText(value, Japanese));
        if (plain != PrintfPlain(value))
            QFAIL(qPrintable(QStringLiteral("%1: %2, printf %3")
                                     .arg(value, 0, 'g', 17).arg(plain, PrintfPlain(value))));
        if (std::fabs(value) < 1e300) {
            // An empty group separator leaves the digits in one run, as printf writes them.
            QString whole = QString::fromStdString(GroupedNumberText(value, { ".", "" }));
            // The sign goes because PrintfWhole() gives none.
            whole.remove(0, whole.startsWith(u'-') ? 1 : 0);
            QString expected = PrintfWhole(value);
            // Matches the three-digit minimum of the grouped text: 0.5 rounds to 1 and is expected
            // as 001.
            if (expected.size() < 3)
                expected.prepend(QString(3 - expected.size(), u'0'));
            if (whole != expected)
                QFAIL(qPrintable(QStringLiteral("%1: %2, printf %3")
                                         .arg(value, 0, 'g', 17).arg(whole, expected)));
        }
    }
}

QTEST_APPLESS_MAIN(TestEvaluation)
#include "tst_evaluation.moc"
