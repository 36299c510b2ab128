#include "window/qt/images.h"

#include <QByteArrayList>
#include <QPixmap>
#include <QResource>

#include <algorithm>
#include <vector>

namespace makimakin {

namespace {

// XPM is C source whose image is its list of string literals, one to a line; the rows are
// handed to Qt's XPM reader as the array a compiled-in XPM would be. (The images contain
// no quote or backslash characters.)
QPixmap PixmapFromXpmResource(const QString &path)
{
    const QByteArray source = QResource(path).uncompressedData();
    QByteArrayList rows;
    for (const QByteArray &line : source.split('\n')) {
        const qsizetype open = line.indexOf('"');
        const qsizetype close = line.lastIndexOf('"');
        if (open >= 0 && close > open)
            rows.append(line.mid(open + 1, close - open - 1));
    }
    std::vector<const char *> strings(static_cast<std::size_t>(rows.size()));
    std::transform(rows.cbegin(), rows.cend(), strings.begin(),
                   [](const QByteArray &row) { return row.constData(); });
    return strings.empty() ? QPixmap() : QPixmap(strings.data());
}

} // namespace

QPixmap InductorDrawing()
{
    return PixmapFromXpmResource(QStringLiteral(":/images/inductor.xpm"));
}

QPixmap WindowIconImage()
{
    return PixmapFromXpmResource(QStringLiteral(":/images/makimakin.xpm"));
}

} // namespace makimakin
