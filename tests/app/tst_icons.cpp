#include <QImage>
#include <QSet>
#include <QTest>

// The hicolor icons made at build time from the 32 x 32 window icon art (MAKIMAKIN_ART)
// in MAKIMAKIN_ICON_DIR/<size>x<size>/apps/<app id>.png.
class TestIcons : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void icon_data();
    void icon();

private:
    QImage m_art;
};

namespace {

QImage Icon(int size)
{
    return QImage(QStringLiteral(MAKIMAKIN_ICON_DIR "/%1x%1/apps/" MAKIMAKIN_APP_ID ".png")
                          .arg(size),
                  "PNG")
            .convertToFormat(QImage::Format_ARGB32);
}

// Fully transparent pixels count as one, whatever colour they carry.
QRgb Normalised(QRgb pixel)
{
    return qAlpha(pixel) == 0 ? 0 : pixel;
}

} // namespace

void TestIcons::initTestCase()
{
    m_art = QImage(QStringLiteral(MAKIMAKIN_ART), "XPM").convertToFormat(QImage::Format_ARGB32);
    QCOMPARE(m_art.size(), QSize(32, 32));
}

void TestIcons::icon_data()
{
    QTest::addColumn<int>("size");
    QTest::newRow("32, the art itself") << 32;
    QTest::newRow("48, one and a half times") << 48;
    QTest::newRow("64, twice") << 64;
    QTest::newRow("128") << 128;
    QTest::newRow("256") << 256;
}

// Nearest neighbour: every pixel is a pixel of the art that it covers, so no colour is
// blended and the outlines stay sharp. At whole scales a pixel covers exactly one art pixel;
// at 48 (one and a half) it may straddle two, and either may be taken.
void TestIcons::icon()
{
    QFETCH(int, size);

    const QImage icon = Icon(size);
    QCOMPARE(icon.size(), QSize(size, size));
    const auto covered = [size](int position) {
        return QSet<int>{ position * 32 / size, ((position + 1) * 32 - 1) / size };
    };
    for (int y = 0; y < size; ++y) {
        for (int x = 0; x < size; ++x) {
            bool found = false;
            for (const int artY : covered(y)) {
                for (const int artX : covered(x))
                    found = found
                            || Normalised(icon.pixel(x, y)) == Normalised(m_art.pixel(artX, artY));
            }
            if (!found) {
                QFAIL(qPrintable(QStringLiteral("pixel %1, %2 (%3) is none of the art's under it")
                                         .arg(x)
                                         .arg(y)
                                         .arg(icon.pixel(x, y), 8, 16)));
            }
        }
    }
}

QTEST_GUILESS_MAIN(TestIcons)
#include "tst_icons.moc"
