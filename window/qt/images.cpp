#include "window/qt/images.h"

#include "window/xpm.h"

#include <QImage>
#include <QPixmap>

// The XPM files are C source: their arrays are compiled in as they stand, so that nothing is
// read or decompressed at start, and decoded by the program's own reader, which takes one
// look-up a pixel where Qt's XPM reader takes a search.
namespace {
#include "app/images/inductor.xpm"
#include "app/images/makimakin.xpm"
} // namespace

namespace makimakin {

namespace {

QPixmap PixmapFromXpm(std::span<const char *const> xpm)
{
    const std::optional<Pixels> pixels = DecodeXpm(xpm);
    if (!pixels)
        return {};
    // The pixmap's own format, in a buffer of its own: the decoded pixels go with this call.
    QImage image = QImage(reinterpret_cast<const uchar *>(pixels->argb.data()), pixels->width,
                          pixels->height, qsizetype(pixels->width) * 4, QImage::Format_ARGB32)
                           .convertToFormat(QImage::Format_ARGB32_Premultiplied);
    return QPixmap::fromImage(std::move(image));
}

} // namespace

QPixmap InductorDrawing()
{
    return PixmapFromXpm(inductor_xpm);
}

QPixmap WindowIconImage()
{
    return PixmapFromXpm(makimakin_xpm);
}

} // namespace makimakin
