#include "window/qt/images.h"

#include <QPixmap>

// The XPM files are C source: their arrays are compiled in as they stand, so that nothing is
// read, decompressed or split into lines at start.
namespace {
#include "app/images/inductor.xpm"
#include "app/images/makimakin.xpm"
} // namespace

namespace makimakin {

QPixmap InductorDrawing()
{
    return QPixmap(inductor_xpm);
}

QPixmap WindowIconImage()
{
    return QPixmap(makimakin_xpm);
}

} // namespace makimakin
