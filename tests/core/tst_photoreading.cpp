#include "core/photoreading.h"

#include "photoscenes.h"

#include <QSet>
#include <QTest>

#include <cmath>
#include <limits>

using namespace makimakin;
using namespace makimakin::scenes;

Q_DECLARE_METATYPE(makimakin::PhotoRefusal)
Q_DECLARE_METATYPE(makimakin::scenes::Light)
Q_DECLARE_METATYPE(makimakin::scenes::Spoil)

namespace {

PhotoPixels PixelsOf(const Photo &photo)
{
    return { photo.width, photo.height, photo.rgba };
}

std::vector<ColourMatch> Read(const Photo &photo, double x, double y, double radius,
                              MarkPlace place)
{
    const PhotoPixels pixels = PixelsOf(photo);
    const MarkReading reading = ReadMark(pixels, EstimateLight(pixels), x, y, radius, place);
    if (const auto *refusal = std::get_if<PhotoRefusal>(&reading))
        qFatal("refused: %d", static_cast<int>(*refusal));
    return std::get<std::vector<ColourMatch>>(reading);
}

// Where the right colour is among the answers: 1 first, 2 second, ...
int RankOf(BandColour colour, const std::vector<ColourMatch> &ranked)
{
    const auto at = std::find_if(ranked.begin(), ranked.end(),
                                 [colour](const ColourMatch &m) { return m.colour == colour; });
    return static_cast<int>(at - ranked.begin()) + 1;
}

QString NameOf(BandColour colour)
{
    return QString::fromUtf8(ColourTable[static_cast<std::size_t>(colour)].name.data(),
                             static_cast<qsizetype>(ColourTable[static_cast<std::size_t>(colour)].name.size()));
}

} // namespace

class TestPhotoReading : public QObject
{
    Q_OBJECT

private slots:
    void colourDifference_data();
    void colourDifference();
    void syntheticPhotos_data();
    void syntheticPhotos();
    void paperReadsWhite_data();
    void paperReadsWhite();
    void discAtTheMarksEdge();
    void placeLimitsTheColours();
    void refusals_data();
    void refusals();
    void discsAtAndBeyondTheEdges();
};

// Pairs from Sharma, Wu and Dalal's test data for CIEDE2000.
void TestPhotoReading::colourDifference_data()
{
    QTest::addColumn<QList<double>>("pair");
    QTest::addColumn<double>("difference");
    QTest::newRow("blue, chroma changes") << QList<double>{ 50, 2.6772, -79.7751, 50, 0, -82.7485 } << 2.0425;
    QTest::newRow("grey against a colour") << QList<double>{ 50, 0, 0, 50, -1, 2 } << 2.3669;
    QTest::newRow("large difference") << QList<double>{ 50, 2.5, 0, 73, 25, -18 } << 27.1492;
    QTest::newRow("hue changes") << QList<double>{ 50, 2.5, 0, 50, 3.1736, 0.5854 } << 1.0;
    QTest::newRow("green") << QList<double>{ 60.2574, -34.0099, 36.2677, 60.4626, -34.1751, 39.4387 }
                        << 1.2644;
    QTest::newRow("dark blue") << QList<double>{ 22.7233, 20.0904, -46.694, 23.0331, 14.973, -42.5619 }
                               << 2.0373;
}

void TestPhotoReading::colourDifference()
{
    QFETCH(QList<double>, pair);
    QFETCH(double, difference);
    const Lab one{ pair[0], pair[1], pair[2] };
    const Lab other{ pair[3], pair[4], pair[5] };
    QVERIFY(std::abs(DeltaE2000(one, other) - difference) < 5e-5);
    QVERIFY(std::abs(DeltaE2000(other, one) - difference) < 5e-5);
}

// Every colour on every body, per light and spoiling, read as the third mark (all twelve
// colours). In a clean photo under any light every colour comes first, but 白 and 銀, either of
// which may come second to the other: a white paint and a metal's bright side differ mostly in
// lightness, which the reading weighs half. A spoilt photo may lose the first place, and the
// second too for one colour at most (the clipped paper of an overexposed photo takes the
// light's colour with it).
void TestPhotoReading::syntheticPhotos_data()
{
    QTest::addColumn<Light>("light");
    QTest::addColumn<Spoil>("spoil");
    for (const Light light : Lights)
        for (const Spoil spoil : Spoils)
            QTest::addRow("%s, %s", scenes::NameOf(light).data(), scenes::NameOf(spoil).data())
                    << light << spoil;
}

void TestPhotoReading::syntheticPhotos()
{
    QFETCH(Light, light);
    QFETCH(Spoil, spoil);
    QSet<int> lost; // the colours a spoilt photo left out of the first two
    for (const BandColourEntry &entry : ColourTable)
        for (const Body body : Bodies) {
            const Photo photo = Render({ entry.colour, body, light, spoil });
            const auto ranked = Read(photo, photo.markX, photo.markY, 3.0, MarkPlace::Multiplier);
            const int rank = RankOf(entry.colour, ranked);
            const QString what = NameOf(entry.colour) + QStringLiteral(" on ") + QString::fromUtf8(scenes::NameOf(body).data())
                    + QStringLiteral(" read as ") + NameOf(ranked[0].colour) + QStringLiteral(", ") + NameOf(ranked[1].colour);
            const auto partner = [](BandColour colour) {
                return colour == BandColour::White ? BandColour::Silver
                        : colour == BandColour::Silver ? BandColour::White
                                                       : colour;
            };
            if (spoil == Spoil::None)
                QVERIFY2(rank == 1
                                 || (rank == 2 && partner(entry.colour) != entry.colour
                                     && ranked[0].colour == partner(entry.colour)),
                         qPrintable(what));
            else if (rank > 2)
                lost.insert(static_cast<int>(entry.colour));
        }
    QVERIFY2(lost.size() <= 1,
             qPrintable(QString::number(lost.size()) + QStringLiteral(" colours not among the first two")));
}

// The paper the part lies on is the white the light is judged by: read as a mark, it is white
// and near the reference, whatever the light.
void TestPhotoReading::paperReadsWhite_data()
{
    QTest::addColumn<Light>("light");
    for (const Light light : Lights)
        QTest::newRow(scenes::NameOf(light).data()) << light;
}

void TestPhotoReading::paperReadsWhite()
{
    QFETCH(Light, light);
    const Photo photo = Render({ BandColour::Red, Body::Beige, light, Spoil::None });
    const auto ranked = Read(photo, 5, 5, 3, MarkPlace::Digit);
    QCOMPARE(ranked[0].colour, BandColour::White);
    QVERIFY2(ranked[0].distance < 3.0, qPrintable(QString::number(ranked[0].distance)));
}

// A tap near the mark's edge takes in the body: the trimmed median leaves it out.
void TestPhotoReading::discAtTheMarksEdge()
{
    for (const BandColour colour : { BandColour::Red, BandColour::Brown, BandColour::Blue }) {
        const Photo photo = Render({ colour, Body::Beige, Light::D65, Spoil::None });
        // The mark's radius is 9 pixels: a disc of 3 about a point 7.5 from its centre.
        const auto ranked = Read(photo, photo.markX + 7.5, photo.markY, 3.0, MarkPlace::Digit);
        QCOMPARE(ranked[0].colour, colour);
    }
}

void TestPhotoReading::placeLimitsTheColours()
{
    const Photo photo = Render({ BandColour::Gold, Body::LightBlue, Light::D65, Spoil::None });
    const auto digit = Read(photo, photo.markX, photo.markY, 3.0, MarkPlace::Digit);
    const auto multiplier = Read(photo, photo.markX, photo.markY, 3.0, MarkPlace::Multiplier);
    QCOMPARE(digit.size(), DigitColourCount);
    QVERIFY(std::none_of(digit.begin(), digit.end(), [](const ColourMatch &m) {
        return m.colour == BandColour::Gold || m.colour == BandColour::Silver;
    }));
    QCOMPARE(multiplier.size(), ColourTable.size());
    QCOMPARE(multiplier[0].colour, BandColour::Gold);
    QVERIFY(std::is_sorted(multiplier.begin(), multiplier.end(),
                           [](const ColourMatch &a, const ColourMatch &b) {
                               return a.distance < b.distance;
                           }));
}

void TestPhotoReading::refusals_data()
{
    constexpr double nan = std::numeric_limits<double>::quiet_NaN();
    constexpr double infinity = std::numeric_limits<double>::infinity();
    QTest::addColumn<int>("width");
    QTest::addColumn<int>("height");
    QTest::addColumn<int>("bytes");
    QTest::addColumn<double>("x");
    QTest::addColumn<double>("y");
    QTest::addColumn<double>("radius");
    QTest::addColumn<PhotoRefusal>("refusal");
    QTest::newRow("no pixels") << 0 << 0 << 0 << 0.0 << 0.0 << 3.0 << PhotoRefusal::NoPhoto;
    QTest::newRow("fewer bytes than the size") << 4 << 4 << 60 << 1.0 << 1.0 << 3.0 << PhotoRefusal::NoPhoto;
    QTest::newRow("more bytes than the size") << 4 << 4 << 68 << 1.0 << 1.0 << 3.0 << PhotoRefusal::NoPhoto;
    QTest::newRow("negative size") << -4 << -4 << 64 << 1.0 << 1.0 << 3.0 << PhotoRefusal::NoPhoto;
    QTest::newRow("radius 0") << 4 << 4 << 64 << 1.0 << 1.0 << 0.0 << PhotoRefusal::NoDisc;
    QTest::newRow("radius below 0") << 4 << 4 << 64 << 1.0 << 1.0 << -3.0 << PhotoRefusal::NoDisc;
    QTest::newRow("radius NaN") << 4 << 4 << 64 << 1.0 << 1.0 << nan << PhotoRefusal::NoDisc;
    QTest::newRow("radius infinite") << 4 << 4 << 64 << 1.0 << 1.0 << infinity << PhotoRefusal::NoDisc;
    QTest::newRow("left of the photo") << 4 << 4 << 64 << -0.01 << 1.0 << 3.0 << PhotoRefusal::OutsidePhoto;
    QTest::newRow("at its right edge") << 4 << 4 << 64 << 4.0 << 1.0 << 3.0 << PhotoRefusal::OutsidePhoto;
    QTest::newRow("below it") << 4 << 4 << 64 << 1.0 << 4.0 << 3.0 << PhotoRefusal::OutsidePhoto;
    QTest::newRow("x NaN") << 4 << 4 << 64 << nan << 1.0 << 3.0 << PhotoRefusal::OutsidePhoto;
    QTest::newRow("y infinite") << 4 << 4 << 64 << 1.0 << -infinity << 3.0 << PhotoRefusal::OutsidePhoto;
}

void TestPhotoReading::refusals()
{
    QFETCH(int, width);
    QFETCH(int, height);
    QFETCH(int, bytes);
    QFETCH(double, x);
    QFETCH(double, y);
    QFETCH(double, radius);
    QFETCH(PhotoRefusal, refusal);
    const std::vector<std::uint8_t> rgba(static_cast<std::size_t>(bytes), 128);
    const PhotoPixels photo{ width, height, rgba };
    const MarkReading reading = ReadMark(photo, EstimateLight(photo), x, y, radius, MarkPlace::Digit);
    QVERIFY(std::holds_alternative<PhotoRefusal>(reading));
    QCOMPARE(std::get<PhotoRefusal>(reading), refusal);
}

// Points on the photo's last pixels, discs far larger than the photo, discs smaller than a
// pixel and a one-pixel photo all get an answer (the sanitizers see every read).
void TestPhotoReading::discsAtAndBeyondTheEdges()
{
    const Photo photo = Render({ BandColour::Green, Body::DrawingGrey, Light::D65, Spoil::None });
    const double w = photo.width;
    const double h = photo.height;
    const std::array<std::array<double, 3>, 6> taps{ { { 0, 0, 3 },
                                                       { w - 0.001, h - 0.001, 3 },
                                                       { w - 1, 0, 1e9 },
                                                       { 0, h / 2, 1e300 },
                                                       { photo.markX, photo.markY, 0.01 },
                                                       { w / 2, h - 0.5, 40 } } };
    for (const auto &[x, y, radius] : taps)
        QCOMPARE(Read(photo, x, y, radius, MarkPlace::Multiplier).size(), ColourTable.size());
    QCOMPARE(Read(photo, photo.markX, photo.markY, 0.01, MarkPlace::Digit)[0].colour,
             BandColour::Green);

    const Photo single{ 1, 1, { 200, 30, 40, 255 }, 0.5, 0.5 };
    QCOMPARE(Read(single, 0.5, 0.5, 3, MarkPlace::Digit).size(), DigitColourCount);
}

QTEST_APPLESS_MAIN(TestPhotoReading)
#include "tst_photoreading.moc"
