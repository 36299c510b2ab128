#include "window/photopicks.h"

#include <QTest>

using namespace makimakin;

class TestPhotoPicks : public QObject
{
    Q_OBJECT

private slots:
    void decodedSize_data();
    void decodedSize();
    void tapsOffThePhotoOrPastThreeAreNoPicks();
};

void TestPhotoPicks::decodedSize_data()
{
    QTest::addColumn<int>("width");
    QTest::addColumn<int>("height");
    QTest::addColumn<int>("decodedWidth");
    QTest::addColumn<int>("decodedHeight");
    QTest::newRow("small, as it is") << 600 << 400 << 600 << 400;
    QTest::newRow("12 megapixels, as it is") << 4000 << 3000 << 4000 << 3000;
    QTest::newRow("50 megapixels, its shape kept") << 8160 << 6120 << 4000 << 3000;
    QTest::newRow("a panorama") << 100000 << 1000 << 34641 << 346;
    QTest::newRow("a line a pixel high") << 50000000 << 1 << 12000000 << 1;
    QTest::newRow("no size") << 0 << 0 << 0 << 0;
}

void TestPhotoPicks::decodedSize()
{
    QFETCH(int, width);
    QFETCH(int, height);
    QFETCH(int, decodedWidth);
    QFETCH(int, decodedHeight);
    const PixelSize size = DecodedSize({ width, height });
    QCOMPARE(size.width, decodedWidth);
    QCOMPARE(size.height, decodedHeight);
    QVERIFY(double(size.width) * size.height <= MostPhotoPixels);
}

void TestPhotoPicks::tapsOffThePhotoOrPastThreeAreNoPicks()
{
    const std::vector<std::uint8_t> grey(8 * 8 * 4, 128);
    PhotoPicks picks;
    QVERIFY(!picks.Tap(1, 1, 3)); // no photo yet
    picks.SetPhoto({ 8, 8, grey });
    QVERIFY(!picks.Tap(8, 1, 3));
    QVERIFY(!picks.Tap(-0.5, 1, 3));
    for (int i = 0; i < 3; ++i)
        QVERIFY(picks.Tap(4, 4, 3));
    QVERIFY(!picks.Tap(4, 4, 3));
    QCOMPARE(picks.Count(), 3u);
    QVERIFY(picks.Selection().has_value());
    picks.TakeBack();
    QVERIFY(!picks.Selection());
    picks.SetPhoto({ 8, 8, grey }); // a new photo: no picks
    QCOMPARE(picks.Count(), 0u);
    QCOMPARE(picks.Line(0), std::string());
}

QTEST_APPLESS_MAIN(TestPhotoPicks)
#include "tst_photopicks.moc"
