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
    void jpegOrientation_data();
    void jpegOrientation();
};

namespace {

// A JPEG's start (segment lengths big-endian) with an Exif segment whose first directory has the given entries (tag, type,
// value), in either byte order; then a comment segment and the image data's marker.
QByteArray Jpeg(bool little, const QList<std::array<int, 3>> &entries)
{
    const auto number = [little](quint32 value, int size) {
        QByteArray out;
        for (int i = 0; i < size; ++i)
            out.append(char((value >> (8 * (little ? i : size - 1 - i))) & 0xFF));
        return out;
    };
    QByteArray tiff = QByteArray(little ? "II" : "MM") + number(42, 2) + number(8, 4)
            + number(entries.size(), 2);
    for (const auto &[tag, type, value] : entries)
        tiff += number(tag, 2) + number(type, 2) + number(1, 4) + number(value, 2) + number(0, 2);
    tiff += number(0, 4);
    const QByteArray exif = QByteArray("Exif\0\0", 6) + tiff;
    const QByteArray comment("\xFF\xFE\x00\x04hi", 6);
    return QByteArray("\xFF\xD8", 2) + comment + QByteArray("\xFF\xE1", 2)
            + char((exif.size() + 2) >> 8) + char((exif.size() + 2) & 0xFF) + exif
            + QByteArray("\xFF\xDA\x00\x02", 4);
}

} // namespace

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
    QTest::newRow("a line a pixel wide") << 1 << 50000000 << 1 << 12000000;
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

void TestPhotoPicks::jpegOrientation_data()
{
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<int>("orientation"); // 0: none
    QTest::newRow("6, Intel order") << Jpeg(true, { { 0x0112, 3, 6 } }) << 6;
    QTest::newRow("3, Motorola order, after another tag")
            << Jpeg(false, { { 0x010F, 3, 1 }, { 0x0112, 3, 3 } }) << 3;
    QTest::newRow("no orientation") << Jpeg(true, { { 0x010F, 3, 1 } }) << 0;
    QTest::newRow("out of range") << Jpeg(true, { { 0x0112, 3, 9 } }) << 0;
    QTest::newRow("not a short") << Jpeg(true, { { 0x0112, 4, 6 } }) << 0;
    QTest::newRow("cut short") << Jpeg(true, { { 0x0112, 3, 6 } }).left(30) << 0;
    QTest::newRow("a PNG") << QByteArray("\x89PNG\r\n\x1a\n", 8) << 0;
    QTest::newRow("nothing") << QByteArray() << 0;
}

void TestPhotoPicks::jpegOrientation()
{
    QFETCH(QByteArray, bytes);
    QFETCH(int, orientation);
    const auto found = JpegOrientation(
            { reinterpret_cast<const std::uint8_t *>(bytes.constData()),
              static_cast<std::size_t>(bytes.size()) });
    QCOMPARE(found.value_or(0), orientation);
}

QTEST_APPLESS_MAIN(TestPhotoPicks)
#include "tst_photopicks.moc"
