// Build-time tool: turns the 32 x 32 window icon art (XPM) into the installed icons.
//
//   makimakin_iconmaker png ART SIZE OUT.png   the art scaled to SIZE x SIZE
//   makimakin_iconmaker png ART OUT.png        the art as it is (the drawing, for the web page)
//   makimakin_iconmaker ico ART OUT.ico SIZE...  a Windows icon with one image per size
//
// Scaling is nearest neighbour (Qt::FastTransformation), so every pixel of the result is a
// pixel of the art and the outlines stay sharp. An .ico is a small directory in front of
// the images; sizes up to 64 are stored as 32-bit bitmaps with their AND mask, which every
// resource compiler and Windows version reads, larger ones as PNG.

#include <QBuffer>
#include <QByteArray>
#include <QFile>
#include <QImage>
#include <QList>
#include <QString>
#include <QtEndian>

#include <cstdio>
#include <cstdlib>

namespace {

int Fail(const QString &message)
{
    std::fprintf(stderr, "makimakin_iconmaker: %s\n", qPrintable(message));
    return EXIT_FAILURE;
}

QImage Scaled(const QImage &art, int size)
{
    return art.scaled(size, size, Qt::IgnoreAspectRatio, Qt::FastTransformation)
            .convertToFormat(QImage::Format_ARGB32);
}

template<typename T> void Append(QByteArray &bytes, T value)
{
    const T little = qToLittleEndian(value);
    bytes.append(reinterpret_cast<const char *>(&little), sizeof little);
}

// A DIB as an icon resource holds it: header with doubled height, colour rows, mask rows,
// both bottom-up.
QByteArray BitmapEntry(const QImage &image)
{
    const int size = image.width();
    const int maskStride = ((size + 31) / 32) * 4;
    QByteArray bytes;
    Append<quint32>(bytes, 40); // BITMAPINFOHEADER
    Append<qint32>(bytes, size);
    Append<qint32>(bytes, size * 2);
    Append<quint16>(bytes, 1); // planes
    Append<quint16>(bytes, 32); // bits per pixel
    Append<quint32>(bytes, 0); // BI_RGB
    Append<quint32>(bytes, quint32(size * size * 4 + maskStride * size));
    Append<qint32>(bytes, 0);
    Append<qint32>(bytes, 0);
    Append<quint32>(bytes, 0);
    Append<quint32>(bytes, 0);
    for (int y = size - 1; y >= 0; --y) {
        for (int x = 0; x < size; ++x) {
            const QRgb pixel = image.pixel(x, y);
            bytes.append(char(qBlue(pixel)));
            bytes.append(char(qGreen(pixel)));
            bytes.append(char(qRed(pixel)));
            bytes.append(char(qAlpha(pixel)));
        }
    }
    for (int y = size - 1; y >= 0; --y) {
        QByteArray row(maskStride, '\0');
        for (int x = 0; x < size; ++x) {
            if (qAlpha(image.pixel(x, y)) == 0)
                row[x / 8] = char(row[x / 8] | (0x80 >> (x % 8)));
        }
        bytes.append(row);
    }
    return bytes;
}

QByteArray PngEntry(const QImage &image)
{
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "PNG");
    return bytes;
}

QByteArray Icon(const QImage &art, const QList<int> &sizes)
{
    QList<QByteArray> images;
    for (const int size : sizes) {
        const QImage image = Scaled(art, size);
        images.append(size <= 64 ? BitmapEntry(image) : PngEntry(image));
    }

    QByteArray bytes;
    Append<quint16>(bytes, 0);
    Append<quint16>(bytes, 1); // an icon, not a cursor
    Append<quint16>(bytes, quint16(sizes.size()));
    quint32 offset = 6 + 16 * quint32(sizes.size());
    for (qsizetype i = 0; i < sizes.size(); ++i) {
        const quint8 side = sizes[i] >= 256 ? 0 : quint8(sizes[i]); // 0 stands for 256
        Append<quint8>(bytes, side);
        Append<quint8>(bytes, side);
        Append<quint8>(bytes, 0); // no palette
        Append<quint8>(bytes, 0);
        Append<quint16>(bytes, 1);
        Append<quint16>(bytes, 32);
        Append<quint32>(bytes, quint32(images[i].size()));
        Append<quint32>(bytes, offset);
        offset += quint32(images[i].size());
    }
    for (const QByteArray &image : images)
        bytes.append(image);
    return bytes;
}

// A PNG file at zlib's best compression, with a palette where the image has few enough
// colours that it loses none (the web page's first visit is counted in bytes).
bool SavePng(const QImage &image, const QString &path)
{
    QImage written = image;
    const QImage indexed = image.convertToFormat(QImage::Format_Indexed8, Qt::ThresholdDither);
    if (indexed.convertToFormat(image.format()) == image)
        written = indexed;
    return written.save(path, "PNG", 0);
}

// An icon holds images of up to 256 pixels; a PNG may be larger (the web page's 512).
bool ParseSize(const char *text, int *size, int largest)
{
    bool ok = false;
    *size = QString::fromLocal8Bit(text).toInt(&ok);
    return ok && *size >= 1 && *size <= largest;
}

} // namespace

int main(int argc, char *argv[])
{
    if (argc < 4)
        return Fail(QStringLiteral("usage: png ART [SIZE] OUT.png | ico ART OUT.ico SIZE..."));
    const QString mode = QString::fromLocal8Bit(argv[1]);
    const QString artPath = QString::fromLocal8Bit(argv[2]);

    const QImage art(artPath, "XPM");
    if (art.isNull())
        return Fail(QStringLiteral("cannot read %1").arg(artPath));

    if (mode == u"png" && argc == 4) {
        const QString out = QString::fromLocal8Bit(argv[3]);
        if (!SavePng(art, out))
            return Fail(QStringLiteral("cannot write %1").arg(out));
        return EXIT_SUCCESS;
    }

    if (mode == u"png" && argc == 5) {
        int size = 0;
        if (!ParseSize(argv[3], &size, 512))
            return Fail(QStringLiteral("bad size %1").arg(QString::fromLocal8Bit(argv[3])));
        const QString out = QString::fromLocal8Bit(argv[4]);
        if (!SavePng(Scaled(art, size), out))
            return Fail(QStringLiteral("cannot write %1").arg(out));
        return EXIT_SUCCESS;
    }

    if (mode == u"ico" && argc >= 5) {
        QList<int> sizes;
        for (int i = 4; i < argc; ++i) {
            int size = 0;
            if (!ParseSize(argv[i], &size, 256))
                return Fail(QStringLiteral("bad size %1").arg(QString::fromLocal8Bit(argv[i])));
            sizes.append(size);
        }
        const QString out = QString::fromLocal8Bit(argv[3]);
        QFile file(out);
        if (!file.open(QIODevice::WriteOnly) || file.write(Icon(art, sizes)) < 0 || !file.flush())
            return Fail(QStringLiteral("cannot write %1").arg(out));
        return EXIT_SUCCESS;
    }

    return Fail(QStringLiteral("unknown mode %1").arg(mode));
}
