/*
 * Checks how photos are sized, tapped and measured from their first bytes. The helpers build only
 * as much of a JPEG, PNG or WebP as a header reader needs, and the rows then cut, reorder or
 * extend those bytes. JpegOrientation and UprightSize get the result as a view of raw bytes, and
 * an empty answer is compared as 0. Several rows expect no size although one could be read,
 * because the file may be shown turned or is of a kind that is not told.
 */
#include "window/photopicks.h"

#include <QTest>

using namespace makimakin;

// Qt Test runs each private slot as a test and first calls the slot of the same name ending in
// _data, if there is one, to fill its rows.
class TestPhotoPicks : public QObject
{
    Q_OBJECT

private slots:
    void decodedSize_data();
    void decodedSize();
    void tapsOffThePhotoOrPastThreeAreNoPicks();
    void jpegOrientation_data();
    void jpegOrientation();
    void uprightSize_data();
    void uprightSize();
};

namespace {

// A JPEG's start (segment lengths big-endian) with an Exif segment whose first directory has the given entries (tag, type,
// value), in either byte order; then a comment segment and the image data's marker.
QByteArray Jpeg(bool little, const QList<std::array<int, 3>> &entries)
{
    // Writes the low `size` bytes of a value in the chosen order: 0x0112 in two bytes is 12 01 for
    // Intel and 01 12 for Motorola.
    const auto number = [little](quint32 value, int size) {
        QByteArray out;
        for (int i = 0; i < size; ++i)
            out.append(char((value >> (8 * (little ? i : size - 1 - i))) & 0xFF));
        return out;
    };
    // The header is the byte order mark, the number 42 and the offset of the first directory. The
    // offset counts from the start of this header, and 8 puts the directory right behind it.
    QByteArray tiff = QByteArray(little ? "II" : "MM") + number(42, 2) + number(8, 4)
            + number(entries.size(), 2);
    // An entry takes 12 bytes: tag, type, a count of 1 and a four-byte value field. A short sits
    // in the first two bytes of that field in either byte order, so the padding comes after it.
    for (const auto &[tag, type, value] : entries)
        tiff += number(tag, 2) + number(type, 2) + number(1, 4) + number(value, 2) + number(0, 2);
    // Offset 0 says that no further directory follows.
    tiff += number(0, 4);
    // The length is given because the text holds zero bytes, at which a plain C string would end.
    const QByteArray exif = QByteArray("Exif\0\0", 6) + tiff;
    // This segment goes in front of the Exif one, so a reader has to step over it by its length.
    // The length 4 counts its own two bytes and "hi".
    const QByteArray comment("\xFF\xFE\x00\x04hi", 6);
    // Segment lengths stay big-endian even when the Exif data is in Intel order, and they include
    // their own two bytes, hence the + 2.
    return QByteArray("\xFF\xD8", 2) + comment + QByteArray("\xFF\xE1", 2)
            + char((exif.size() + 2) >> 8) + char((exif.size() + 2) & 0xFF) + exif
            + QByteArray("\xFF\xDA\x00\x02", 4);
}

// The JPEG with `segments` put before its image data.
QByteArray Before(const QByteArray &jpeg, const QByteArray &segments)
{
    // Relies on Jpeg ending in exactly the four bytes of the image data's marker and length;
    // changing that ending means changing the 4 here.
    return jpeg.left(jpeg.size() - 4) + segments + jpeg.right(4);
}

// A frame header (SOF0, or another of the markers that are one) of the given size, 3 components.
QByteArray Frame(int width, int height, char marker = '\xC0')
{
    QByteArray frame("\xFF", 1);
    frame += marker;
    // The length 0x11 is 17: two bytes for itself, one for the sample depth, four for the size and
    // ten for the components. The height comes before the width, and each has 16 bits, so 65535 is
    // the most a row can ask for.
    frame += QByteArray("\x00\x11\x08", 3) + char(height >> 8) + char(height & 0xFF)
            + char(width >> 8) + char(width & 0xFF)
            + QByteArray("\x03\x01\x22\x00\x02\x11\x01\x03\x11\x01", 10);
    return frame;
}

QByteArray BigEndian32(quint32 value)
{
    return QByteArray(1, char(value >> 24)) + char((value >> 16) & 0xFF) + char((value >> 8) & 0xFF)
            + char(value & 0xFF);
}

QByteArray Chunk(const char *type, const QByteArray &data)
{
    // The length counts the data alone, not the type or the checksum. The checksum is left zero,
    // so the rows that expect a size need a reader that does not verify it.
    return BigEndian32(quint32(data.size())) + type + data + QByteArray(4, '\0');
}

// A PNG's start: its header chunk, `before`, and its first image data.
QByteArray Png(quint32 width, quint32 height, const QByteArray &before = {})
{
    // The header data is 13 bytes, the two sizes and five more, which puts the end of the header
    // chunk at byte 33. The rows that cut a PNG depend on this.
    return QByteArray("\x89PNG\r\n\x1A\n", 8)
            + Chunk("IHDR",
                    BigEndian32(width) + BigEndian32(height) + QByteArray("\x08\x02\0\0\0", 5))
            + before + Chunk("IDAT", "data");
}

QByteArray Riff(const char *chunk, const QByteArray &data)
{
    // Both length fields are left zero, so the expected sizes cannot depend on them. The zeros at
    // the end give the short headers something behind them.
    return QByteArray("RIFF\0\0\0\0WEBP", 12) + chunk + QByteArray("\0\0\0\0", 4) + data
            + QByteArray(8, '\0');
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
    // 8160 x 6120 is 49,939,200 pixels. Both sides shrink by the square root of 12,000,000 /
    // 49,939,200, about 0.49, which gives 4000 x 3000.
    QTest::newRow("50 megapixels, its shape kept") << 8160 << 6120 << 4000 << 3000;
    // The factor is about 0.34641, and the height of 346.41 is rounded down, which keeps the
    // product within the limit.
    QTest::newRow("a panorama") << 100000 << 1000 << 34641 << 346;
    // Shrinking both sides alike would leave less than one pixel of height. The short side stays
    // at 1 and the long side takes the whole limit.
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
    // Multiplied as double, so that a size far too large fails the check instead of overflowing
    // int.
    QVERIFY(double(size.width) * size.height <= MostPhotoPixels);
}

void TestPhotoPicks::tapsOffThePhotoOrPastThreeAreNoPicks()
{
    // Four bytes for each of the 8 x 8 pixels.
    const std::vector<std::uint8_t> grey(8 * 8 * 4, 128);
    PhotoPicks picks;
    QVERIFY(!picks.Tap(1, 1, 3)); // no photo yet
    picks.SetPhoto({ 8, 8, grey });
    // Columns run from 0 up to but not including 8, so a tap at exactly 8 is already off the
    // photo.
    QVERIFY(!picks.Tap(8, 1, 3));
    QVERIFY(!picks.Tap(-0.5, 1, 3));
    // Taps on the same spot count separately; three fill the picks and the next is refused without
    // changing the count.
    for (int i = 0; i < 3; ++i)
        QVERIFY(picks.Tap(4, 4, 3));
    QVERIFY(!picks.Tap(4, 4, 3));
    QCOMPARE(picks.Count(), 3u);
    QVERIFY(picks.Selection().has_value());
    // A selection needs all three picks, so taking one back removes it.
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
    // Orientations run from 1 to 8.
    QTest::newRow("out of range") << Jpeg(true, { { 0x0112, 3, 9 } }) << 0;
    // Type 4 is a 32-bit number. In Intel order these bytes would still read as 6, so only the
    // check of the type turns the entry down.
    QTest::newRow("not a short") << Jpeg(true, { { 0x0112, 4, 6 } }) << 0;
    // The first entry begins at byte 28, so the cut leaves its tag but neither type nor value.
    QTest::newRow("cut short") << Jpeg(true, { { 0x0112, 3, 6 } }).left(30) << 0;
    // The first two bytes are replaced by the same two and an extra FF, which may stand before any
    // marker as fill.
    QTest::newRow("after a fill byte")
            << QByteArray("\xFF\xD8\xFF", 3) + Jpeg(true, { { 0x0112, 3, 6 } }).mid(2) << 6;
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
    // None and 0 look alike here, which works because 0 is no valid orientation.
    QCOMPARE(found.value_or(0), orientation);
}

void TestPhotoPicks::uprightSize_data()
{
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<int>("width"); // 0: none
    QTest::addColumn<int>("height");
    // This one has Exif data but no orientation tag, so its size is taken as it stands.
    const QByteArray upright = Jpeg(true, { { 0x010F, 3, 1 } });
    const QByteArray turned = Jpeg(false, { { 0x0112, 3, 6 } });
    QTest::newRow("JPEG") << Before(upright, Frame(8160, 6120)) << 8160 << 6120;
    // 5 to 8 turn it a quarter (mirrored or not).
    for (int orientation = 1; orientation <= 8; ++orientation)
        QTest::addRow("JPEG, orientation %d", orientation)
                << Before(Jpeg(orientation % 2 == 0, { { 0x0112, 3, orientation } }),
                          Frame(800, 600))
                << (orientation >= 5 ? 600 : 800) << (orientation >= 5 ? 800 : 600);
    QTest::newRow("JPEG turned, after a fill byte")
            << QByteArray("\xFF\xD8\xFF", 3) + Before(turned, Frame(8160, 6120)).mid(2) << 6120
            << 8160;
    // Markers among the frame markers that are none: a table, an extension, arithmetic coding.
    QTest::newRow("after JPG and DAC segments")
            << Before(upright,
                      QByteArray("\xFF\xC8\x00\x07\x00\x10\x00\x20\x00", 9)
                              + QByteArray("\xFF\xCC\x00\x07\x00\x30\x00\x40\x00", 9)
                              + Frame(4000, 3000, '\xC9'))
            << 4000 << 3000;
    // A Huffman table's marker sits among the frame markers; it is no frame.
    QTest::newRow("progressive, after a table and fill bytes")
            << Before(upright,
                      QByteArray("\xFF\xC4\x00\x07\x00\x10\x00\x20\x00", 9)
                              + QByteArray("\xFF\xFF", 2) + Frame(4000, 3000, '\xC2'))
            << 4000 << 3000;
    // As long as the JPEG without a frame, it keeps only the first four bytes of the frame: marker
    // and length, no size.
    QTest::newRow("JPEG cut in its frame")
            << Before(upright, Frame(800, 600)).left(upright.size()) << 0 << 0;
    QTest::newRow("JPEG of no width") << Before(upright, Frame(0, 600)) << 0 << 0;
    QTest::newRow("JPEG, no frame before the data") << upright << 0 << 0;
    QTest::newRow("PNG") << Png(8160, 6120) << 8160 << 6120;
    QTest::newRow("PNG, a colour profile first")
            << Png(8160, 6120, Chunk("iCCP", QByteArray(300, 'p'))) << 8160 << 6120;
    // Browsers that turn a PNG by its Exif would give another shape.
    QTest::newRow("PNG, Exif first") << Png(8160, 6120, Chunk("eXIf", "MM\0*")) << 0 << 0;
    // The header is whole, but the cut falls inside the type of the next chunk, so it is not known
    // whether Exif data comes before the image data.
    QTest::newRow("PNG cut before its data") << Png(8160, 6120).left(40) << 0 << 0;
    // The width occupies bytes 16 to 19, and the last of them is cut off.
    QTest::newRow("PNG cut in its header") << Png(8160, 6120).left(19) << 0 << 0;
    // 0x50000000 is 1,342,177,280, which still fits a signed 32-bit number, so it is a limit on
    // the size that refuses it.
    QTest::newRow("PNG wider than a billion") << Png(0x50000000, 10) << 0 << 0;
    // After three bytes of frame tag and the start code 9D 01 2A come the sizes, low byte first:
    // A0 0F is 4000 and B8 0B is 3000.
    QTest::newRow("WebP, lossy") << Riff("VP8 ",
                                         QByteArray("\0\0\0\x9D\x01\x2A\xA0\x0F\xB8\x0B", 10))
                                 << 4000 << 3000;
    // 14 bits each, less one: 3999 and 2999.
    QTest::newRow("WebP, lossless")
            << Riff("VP8L", QByteArray("\x2F\x9F\xCF\xED\x02", 5)) << 4000 << 3000;
    // After the flags and three reserved bytes, each size has 24 bits, low byte first, less one:
    // 9F 0F 00 is 3999. The next row differs only in the flag 08, which announces Exif data.
    QTest::newRow("WebP, extended")
            << Riff("VP8X", QByteArray("\0\0\0\0\x9F\x0F\0\xB7\x0B\0", 10)) << 4000 << 3000;
    QTest::newRow("WebP, extended, with Exif")
            << Riff("VP8X", QByteArray("\x08\0\0\0\x9F\x0F\0\xB7\x0B\0", 10)) << 0 << 0;
    // The bytes do hold a size, 800 x 600, but this format gets no answer.
    QTest::newRow("GIF, not told") << QByteArray("GIF89a\x20\x03\x58\x02", 10) << 0 << 0;
    QTest::newRow("nothing") << QByteArray() << 0 << 0;
}

void TestPhotoPicks::uprightSize()
{
    QFETCH(QByteArray, bytes);
    QFETCH(int, width);
    QFETCH(int, height);
    const auto size = UprightSize({ reinterpret_cast<const std::uint8_t *>(bytes.constData()),
                                    static_cast<std::size_t>(bytes.size()) });
    QCOMPARE(size ? size->width : 0, width);
    QCOMPARE(size ? size->height : 0, height);
}

QTEST_APPLESS_MAIN(TestPhotoPicks)
#include "tst_photopicks.moc"
