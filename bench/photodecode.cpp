// Opening a large photo in the 写真 box and reading one tap, against the toolkit's own decode
// of the same file at full size. One run per process, so that each peak of memory is its own:
//   photodecode box FILE        LoadPhotoFile, the light's estimate and a tap at the centre
//   photodecode reference FILE  QImageReader::read at the stored size
// Prints the wall time in milliseconds and the peak resident memory in KiB.

#include "window/photopicks.h"
#include "window/qt/photofile.h"

#include <QGuiApplication>
#include <QImageReader>

#include <sys/resource.h>

#include <chrono>
#include <cstdio>
#include <cstring>

int main(int argc, char **argv)
{
    if (argc != 3)
        return 2;
    QGuiApplication app(argc, argv);
    const QString path = QString::fromLocal8Bit(argv[2]);
    const auto start = std::chrono::steady_clock::now();
    long pixels = 0;
    if (std::strcmp(argv[1], "box") == 0) {
        const makimakin::LoadedPhoto loaded = makimakin::LoadPhotoFile(path);
        makimakin::PhotoPicks picks;
        picks.SetPhoto({ loaded.image.width(), loaded.image.height(),
                         { loaded.image.constBits(),
                           static_cast<std::size_t>(loaded.image.sizeInBytes()) } });
        if (!picks.Tap(loaded.image.width() / 2.0, loaded.image.height() / 2.0, 3.0))
            return 1;
        pixels = static_cast<long>(loaded.image.width()) * loaded.image.height();
    } else {
        QImageReader::setAllocationLimit(0); // Qt's default 128 MB would refuse the photo
        QImageReader reader(path);
        const QImage image = reader.read();
        pixels = static_cast<long>(image.width()) * image.height();
    }
    const auto elapsed = std::chrono::duration<double, std::milli>(
            std::chrono::steady_clock::now() - start);
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    std::printf("%.1f %ld %ld\n", elapsed.count(), usage.ru_maxrss, pixels);
    return pixels > 0 ? 0 : 1;
}
