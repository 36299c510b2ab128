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
    void reading_data();
    void reading();
    void malformedText();
    void lookup_data();
    void lookup();
    void roundTrip_data();
    void roundTrip();
};

namespace {

const NumberSeparators Japanese{ ".", "," };
const NumberSeparators German{ ",", "." };

QString Utf8(std::string_view text)
{
    return QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size()));
}

// "digits e exponent", or "-" for text that is not a value.
QString Shown(const std::optional<TypedValue> &value)
{
    if (!value)
        return QStringLiteral("-");
    return QStringLiteral("%1e%2").arg(QString::fromStdString(value->digits)).arg(value->exponent);
}

} // namespace

void TestReverseLookup::reading_data()
{
    QTest::addColumn<QString>("typed");
    QTest::addColumn<bool>("german");
    QTest::addColumn<QString>("expected");

    QTest::newRow("bare number: microhenries") << "47" << false << "47e0";
    QTest::newRow("Greek mu and H") << "4.7μH" << false << "47e-1";
    QTest::newRow("micro sign") << "4.7µH" << false << "47e-1";
    QTest::newRow("u, no H") << "4.7u" << false << "47e-1";
    QTest::newRow("milli, lower-case h") << "2.2mh" << false << "22e2";
    QTest::newRow("nano") << "470n" << false << "47e-2";
    QTest::newRow("H alone: henries") << "2H" << false << "2e6";
    QTest::newRow("R as the point") << "4R7" << false << "47e-1";
    QTest::newRow("R first") << "R47" << false << "47e-2";
    QTest::newRow("spaces anywhere around") << "  4.7 uH " << false << "47e-1";
    QTest::newRow("full width, as typed in Japanese") << "４．７μＨ" << false << "47e-1";
    QTest::newRow("full width nano") << "４７０ｎ" << false << "47e-2";
    QTest::newRow("ideographic space") << "\u3000１０\u3000ｍＨ" << false << "1e4";
    QTest::newRow("German comma") << "4,7" << true << "47e-1";
    QTest::newRow("full stop in German too") << "4.7" << true << "47e-1";
    QTest::newRow("grouped thousands") << "1,000H" << false << "1e9";
    QTest::newRow("grouped thousands, German") << "99.000H" << true << "99e9";
    QTest::newRow("German: a point and three digits group thousands") << "2.200m" << true << "22e5";
    QTest::newRow("German: but not after a zero") << "0.500" << true << "5e-1";
    QTest::newRow("Japanese: a comma after a zero is no group") << "0,500" << false << "-";
    QTest::newRow("leading and trailing zeros") << "0010.00" << false << "1e1";
    QTest::newRow("zero") << "0" << false << "e0";
    QTest::newRow("point first") << ".47" << false << "47e-2";

    QTest::newRow("empty") << "" << false << "-";
    QTest::newRow("spaces only") << "   " << false << "-";
    QTest::newRow("letters") << "abc" << false << "-";
    QTest::newRow("two points") << "1..2" << false << "-";
    QTest::newRow("negative") << "-4.7" << false << "-";
    QTest::newRow("negative, full width") << "－４．７" << false << "-";
    QTest::newRow("unknown unit") << "4.7x" << false << "-";
    QTest::newRow("mega is no unit here") << "1MH" << false << "-";
    QTest::newRow("unit only") << "uH" << false << "-";
    QTest::newRow("space inside the number") << "4 7" << false << "-";
    QTest::newRow("comma where it is no separator") << "4,7" << false << "-";
    QTest::newRow("two Rs") << "4R7R" << false << "-";
    QTest::newRow("bad group") << "1,00" << false << "-";
}

void TestReverseLookup::reading()
{
    QFETCH(QString, typed);
    QFETCH(bool, german);
    QFETCH(QString, expected);
    QCOMPARE(Shown(ReadInductance(typed.toStdString(), german ? German : Japanese)), expected);
}

// Bytes that are not UTF-8 are no characters: not even when they spell one in a form that
// UTF-8 forbids, such as a full-width full stop in four bytes.
void TestReverseLookup::malformedText()
{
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
    QTest::newRow("1μ: not black first") << "1"
                                         << "茶黒金";
    QTest::newRow("0.1μ") << "0.1"
                          << "茶黒銀";
    QTest::newRow("0.01μ: black first, no other way") << "0.01"
                                                      << "黒茶銀";
    QTest::newRow("0.05μ") << "0.05"
                           << "黒緑銀";
    QTest::newRow("0") << "0"
                       << "黒黒黒";
    QTest::newRow("the largest") << "99000H"
                                 << "白白白";
    QTest::newRow("1 H") << "1H"
                         << "茶黒緑";

    QTest::newRow("a third significant digit") << "4.75u"
                                               << "4.7μＨです。|4.8μＨです。";
    QTest::newRow("above the largest") << "100000H"
                                       << "99,000Ｈです。|";
    QTest::newRow("below the smallest") << "0.001"
                                        << "0μＨです。|0.01μＨです。";
    QTest::newRow("between units") << "999.5"
                                   << "990μＨです。|1ｍＨです。";
}

void TestReverseLookup::lookup()
{
    QFETCH(QString, typed);
    QFETCH(QString, expected);

    const auto value = ReadInductance(typed.toStdString(), Japanese);
    QVERIFY(value.has_value());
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
    const std::string_view ending = "\u3067\u3059\u3002"; // です。
    int checked = 0;
    for (const std::string_view first : DigitList()) {
        for (const std::string_view second : DigitList()) {
            for (const std::string_view multiplier : MultiplierList()) {
                const BandSelection selection{ std::string(first), std::string(second),
                                               std::string(multiplier) };
                const auto result = std::get<Result>(EvaluateSelection(selection, separators));
                QVERIFY(result.text.ends_with(ending));
                const std::string typed = result.text.substr(0, result.text.size() - ending.size());

                const auto value = ReadInductance(typed, separators);
                QVERIFY2(value.has_value(), typed.c_str());
                const ColourLookup found = ColoursOfValue(*value);
                const auto *choice = std::get_if<ColourChoice>(&found);
                QVERIFY2(choice != nullptr, typed.c_str());
                const auto again = EvaluateSelection(SelectionOf(*choice), separators);
                QCOMPARE(Utf8(std::get<Result>(again).text), Utf8(result.text));
                ++checked;
            }
        }
    }
    QCOMPARE(checked, 1200);
}

QTEST_APPLESS_MAIN(TestReverseLookup)
#include "tst_reverselookup.moc"
