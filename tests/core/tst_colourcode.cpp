/*
 * Checks the colour table and the lookups built on it against values written out by hand. Each row
 * in table_data gives a table index, a code point, a digit and a multiplier, and table() compares
 * the entry at that index and both lookups with them. The other tests feed near misses that must
 * find nothing, and hold the two name lists to the table's order.
 */
#include "core/colourcode.h"

#include <QTest>

using namespace makimakin;

namespace {

std::string Utf8(char32_t codePoint)
{
    // toStdString() encodes as UTF-8, so 0x9ED2 becomes the three bytes of 黒.
    return QString::fromUcs4(&codePoint, 1).toStdString();
}

} // namespace

class TestColourCode : public QObject
{
    Q_OBJECT

private slots:
    void table_data();
    void table();
    void lookupIsExact_data();
    void lookupIsExact();
    void lists();
};

void TestColourCode::table_data()
{
    QTest::addColumn<int>("order");
    QTest::addColumn<uint>("codePoint");
    QTest::addColumn<int>("digit"); // -1: none
    QTest::addColumn<double>("multiplier");

    QTest::newRow("black") << 0 << 0x9ED2u << 0 << 1.0;
    QTest::newRow("brown") << 1 << 0x8336u << 1 << 10.0;
    QTest::newRow("red") << 2 << 0x8D64u << 2 << 100.0;
    QTest::newRow("orange") << 3 << 0x6A59u << 3 << 1000.0;
    QTest::newRow("yellow") << 4 << 0x9EC4u << 4 << 10000.0;
    QTest::newRow("green") << 5 << 0x7DD1u << 5 << 100000.0;
    QTest::newRow("blue") << 6 << 0x9752u << 6 << 1000000.0;
    QTest::newRow("violet") << 7 << 0x7D2Bu << 7 << 10000000.0;
    QTest::newRow("grey") << 8 << 0x7070u << 8 << 100000000.0;
    QTest::newRow("white") << 9 << 0x767Du << 9 << 1000000000.0;
    QTest::newRow("gold") << 10 << 0x91D1u << -1 << 0.1;
    QTest::newRow("silver") << 11 << 0x9280u << -1 << 0.01;
}

void TestColourCode::table()
{
    QFETCH(int, order);
    QFETCH(uint, codePoint);
    QFETCH(int, digit);
    QFETCH(double, multiplier);

    const BandColourEntry &entry = ColourTable.at(static_cast<std::size_t>(order));
    // The enum value must equal the table index, so reordering either one alone fails here.
    QCOMPARE(static_cast<int>(entry.colour), order);
    const std::string name = Utf8(codePoint);
    QCOMPARE(std::string(entry.name), name);

    const auto foundDigit = DigitOfColour(name);
    // A digit of -1 stands for gold and silver, where the lookup must come back empty.
    QCOMPARE(foundDigit.has_value(), digit >= 0);
    if (digit >= 0)
        QCOMPARE(*foundDigit, digit);

    // Exact: the powers of ten and the doubles nearest to 0.1 and 0.01.
    const auto foundMultiplier = MultiplierOfColour(name);
    QVERIFY(foundMultiplier.has_value());
    // Compared with == because QCOMPARE is fuzzy on doubles and would let a neighbouring value
    // pass.
    QVERIFY(*foundMultiplier == multiplier);
}

void TestColourCode::lookupIsExact_data()
{
    QTest::addColumn<QString>("text");

    QTest::newRow("empty") << QString();
    QTest::newRow("trailing space") << QStringLiteral("黒 ");
    QTest::newRow("leading ideographic space") << QStringLiteral("　黒");
    QTest::newRow("two names") << QStringLiteral("黒茶");
    QTest::newRow("colour word") << QStringLiteral("black");
    QTest::newRow("orange lookalike 燈") << QStringLiteral("燈");
    QTest::newRow("gold as a longer word") << QStringLiteral("金色");
    // The length 4 takes in the three bytes of 黒 and the nul after them. Without it the text would
    // end at the nul and be a valid name.
    QTest::newRow("black followed by nul") << QString::fromUtf8("黒\0", 4);
}

void TestColourCode::lookupIsExact()
{
    QFETCH(QString, text);
    const std::string name = text.toStdString();
    QVERIFY(!DigitOfColour(name));
    QVERIFY(!MultiplierOfColour(name));
}

void TestColourCode::lists()
{
    const auto digits = DigitList();
    const auto multipliers = MultiplierList();
    QCOMPARE(digits.size(), 10u);
    QCOMPARE(multipliers.size(), 12u);
    // At indices 0 to 9 both lists must match the table; at 10 and 11 only the multipliers go on.
    for (std::size_t i = 0; i < multipliers.size(); ++i) {
        QCOMPARE(multipliers.at(i), ColourTable.at(i).name);
        if (i < digits.size())
            QCOMPARE(digits.at(i), ColourTable.at(i).name);
    }
    // Gold and silver are multipliers only.
    for (const std::string_view name : { multipliers.at(10), multipliers.at(11) }) {
        QVERIFY(std::find(digits.begin(), digits.end(), name) == digits.end());
        QVERIFY(!DigitOfColour(name));
    }
}

// Runs the tests without an application object.
QTEST_APPLESS_MAIN(TestColourCode)
#include "tst_colourcode.moc"
