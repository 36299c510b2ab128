#include "window/qt/photofile.h"

#include "window/photopicks.h"

#include <QImageReader>
#include <QMimeData>
#include <QMimeDatabase>
#include <QPainter>
#include <QUrl>

#include <algorithm>

namespace makimakin {

namespace {

// Room for a 100-megapixel photo decoded whole before it is scaled down.
constexpr int MostDecodeMegabytes = 400;

LoadedPhoto Ready(QImage image)
{
    const PixelSize size = DecodedSize({ image.width(), image.height() });
    if (size.width != image.width() || size.height != image.height())
        image = image.scaled(size.width, size.height, Qt::IgnoreAspectRatio,
                             Qt::SmoothTransformation);
    if (image.hasAlphaChannel()) {
        // On white, as the other front ends take a transparent photo.
        QImage opaque(image.size(), QImage::Format_RGBA8888);
        opaque.fill(Qt::white);
        QPainter(&opaque).drawImage(0, 0, image);
        return { opaque, PhotoProblem::None };
    }
    image.convertTo(QImage::Format_RGBA8888);
    return { image, PhotoProblem::None };
}

} // namespace

LoadedPhoto LoadPhotoFile(const QString &path)
{
    QImageReader reader(path);
    reader.setAutoTransform(true);
    if (!reader.canRead()) {
        // By content, then by name where the content says nothing: a HEIC photo is an image
        // this Qt may have no plugin for; an empty file is nothing.
        const QMimeDatabase types;
        QMimeType type = types.mimeTypeForFile(path, QMimeDatabase::MatchContent);
        if (type.isDefault())
            type = types.mimeTypeForFile(path, QMimeDatabase::MatchExtension);
        return { {}, type.name().startsWith(QLatin1String("image/")) ? PhotoProblem::Unsupported
                                                                     : PhotoProblem::NotAnImage };
    }
    // JPEG and PNG are scaled while they are decoded; others (BMP, say) are decoded whole
    // first, and a 50-megapixel photo (200 MB) is over Qt's default limit of 128 MiB.
    if (QImageReader::allocationLimit() < MostDecodeMegabytes)
        QImageReader::setAllocationLimit(MostDecodeMegabytes);
    const QSize stored = reader.size();
    if (stored.isValid()) {
        const PixelSize size = DecodedSize({ stored.width(), stored.height() });
        if (size.width != stored.width() || size.height != stored.height())
            reader.setScaledSize({ size.width, size.height });
    }
    QImage image = reader.read();
    if (image.isNull())
        return { {}, PhotoProblem::Undecodable };
    return Ready(std::move(image));
}

LoadedPhoto LoadPhotoData(const QMimeData *data, PhotoProblem none)
{
    if (data == nullptr)
        return { {}, none };
    if (data->hasImage()) {
        auto image = qvariant_cast<QImage>(data->imageData());
        if (!image.isNull())
            return Ready(std::move(image));
    }
    const QList<QUrl> urls = data->urls();
    const auto file = std::find_if(urls.begin(), urls.end(),
                                   [](const QUrl &url) { return url.isLocalFile(); });
    if (file != urls.end())
        return LoadPhotoFile(file->toLocalFile());
    return { {}, none };
}

} // namespace makimakin
