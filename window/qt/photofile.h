#pragma once

#include <QImage>
#include <QString>

class QMimeData;

// Photos as the 写真 box takes them: from a file, the clipboard or a drop, decoded at no more
// than the reading needs (a 50-megapixel JPEG is scaled while it is decoded) and turned
// upright by its EXIF orientation.
namespace makimakin {

enum class PhotoProblem {
    None,
    NotAnImage,
    Undecodable,
    Unsupported, // an image, in a format this Qt has no plugin for (HEIC, say)
    NothingToPaste,
};

struct LoadedPhoto
{
    QImage image; // RGBA8888, or null with the problem
    PhotoProblem problem = PhotoProblem::None;
};

LoadedPhoto LoadPhotoFile(const QString &path);
// An image on the clipboard or dropped, or a file named by its URL; `none` where it holds
// neither.
LoadedPhoto LoadPhotoData(const QMimeData *data, PhotoProblem none);

} // namespace makimakin
