/*
 * Decodes two XPM images with the program's decoder and compares them pixel by pixel with what
 * QImage reads from the same files, then feeds the decoder malformed texts, for which it must
 * return no value. The data slots supply the rows, and Qt Test runs the matching slot once per
 * row.
 */
#include "window/xpm.h"

#include <QFile>
#include <QImage>
#include <QTest>

// The program's XPM reader, which every front end shows its images with, against Qt's own.
class TestImages : public QObject
{
    Q_OBJECT

private slots:
    void sameAsQt_data();
    void sameAsQt();
    void refused_data();
    void refused();
};

void TestImages::sameAsQt_data()
{
    QTest::addColumn<QString>("path");
    QTest::newRow("the drawing") << QStringLiteral(MAKIMAKIN_IMAGES "/inductor.xpm");
    QTest::newRow("the icon, with transparency")
            << QStringLiteral(MAKIMAKIN_IMAGES "/makimakin.xpm");
}

void TestImages::sameAsQt()
{
    QFETCH(QString, path);
    QFile file(path);
    QVERIFY(file.open(QIODevice::ReadOnly));
    const QByteArray text = file.readAll();
    const auto pixels = makimakin::DecodeXpm(std::string_view(text.constData(), text.size()));
    QVERIFY(pixels.has_value());

    const QImage expected = QImage(path, "XPM").convertToFormat(QImage::Format_ARGB32);
    // The sizes must agree before the loop starts: its bounds come from Qt's image, while the
    // index goes into the decoder's row-by-row array. With a width of 32, pixel (5, 2) would be
    // element 2 * 32 + 5 = 69.
    QCOMPARE(QSize(pixels->width, pixels->height), expected.size());
    for (int y = 0; y < expected.height(); ++y) {
        for (int x = 0; x < expected.width(); ++x) {
            const QRgb want = expected.pixel(x, y);
            const QRgb got = pixels->argb[std::size_t(y * pixels->width + x)];
            // Where it is transparent, only that counts.
            if (qAlpha(want) == 0 && qAlpha(got) == 0)
                continue;
            QVERIFY2(got == want, qPrintable(QStringLiteral("pixel %1,%2").arg(x).arg(y)));
        }
    }
}

void TestImages::refused_data()
{
    // A header gives width, height, number of colours and characters per pixel, so "2 2 1 1" asks
    // for two rows of two characters. In the last case "aaac" splits into "aa", which is defined,
    // and "ac", which is not.
    QTest::addColumn<QByteArray>("text");
    QTest::newRow("no strings") << QByteArray("static const char *x[] = {};");
    QTest::newRow("a row too short") << QByteArray(R"("2 2 1 1", ". c #000000", "..", ".")");
    QTest::newRow("a row too long") << QByteArray(R"("2 2 1 1", ". c #000000", "..", "...")");
    QTest::newRow("a pixel of no colour") << QByteArray(R"("2 1 1 1", ". c #000000", ".#")");
    QTest::newRow("a colour that is no colour") << QByteArray(R"("1 1 1 1", ". c black", ".")");
    QTest::newRow("rows missing") << QByteArray(R"("1 2 1 1", ". c #000000", ".")");
    QTest::newRow("two characters a pixel, one unknown")
            << QByteArray(R"("2 1 2 2", "aa c #000000", "ab c #FFFFFF", "aaac")");
}

void TestImages::refused()
{
    QFETCH(QByteArray, text);
    QVERIFY(!makimakin::DecodeXpm(std::string_view(text.constData(), text.size())).has_value());
}

QTEST_GUILESS_MAIN(TestImages)
#include "tst_images.moc"
