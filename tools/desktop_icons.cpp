// Build step: the desktop's icons of the program, made from the logo: a PNG for each size of
// the icon theme, and a scalable SVG that carries the logo's own pixels.
//
//   desktop_icons <logo.png> <output folder> <icon name> <size>...
// writes <output folder>/<size>x<size>/apps/<icon name>.png for each size and
// <output folder>/scalable/apps/<icon name>.svg.
#include <QBuffer>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QImage>

#include <cstdio>
#include <cstdlib>

#include <algorithm>

namespace {

bool write(const QString& path, const QByteArray& content)
{
    QFile file(path);
    return QDir().mkpath(QFileInfo(path).path()) && file.open(QIODevice::WriteOnly) &&
        file.write(content) == content.size();
}

QByteArray png(const QImage& image)
{
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "PNG");
    return bytes;
}

} // namespace

int main(int argc, char** argv)
{
    if (argc < 5) {
        std::fprintf(stderr, "usage: %s <logo.png> <output folder> <icon name> <size>...\n", argv[0]);
        return 2;
    }
    const QImage logo = QImage(QString::fromLocal8Bit(argv[1])).convertToFormat(QImage::Format_ARGB32);
    if (logo.isNull()) {
        std::fprintf(stderr, "desktop_icons: cannot read %s\n", argv[1]);
        return 1;
    }
    const QDir folder(QString::fromLocal8Bit(argv[2]));
    const QString name = QString::fromLocal8Bit(argv[3]);
    // Square, the logo centred: icon themes draw icons in square cells.
    const int side = std::max(logo.width(), logo.height());
    QImage square(side, side, QImage::Format_ARGB32);
    square.fill(Qt::transparent);
    for (int y = 0; y < logo.height(); ++y)
        for (int x = 0; x < logo.width(); ++x)
            square.setPixel(x + (side - logo.width()) / 2, y + (side - logo.height()) / 2, logo.pixel(x, y));

    for (int i = 4; i < argc; ++i) {
        const int size = std::atoi(argv[i]);
        if (size <= 0 || size > 1024) {
            std::fprintf(stderr, "desktop_icons: bad size %s\n", argv[i]);
            return 2;
        }
        const QString path = folder.filePath(QStringLiteral("%1x%1/apps/%2.png").arg(size).arg(name));
        if (!write(path, png(square.scaled(size, size, Qt::IgnoreAspectRatio, Qt::SmoothTransformation)))) {
            std::fprintf(stderr, "desktop_icons: cannot write %s\n", qPrintable(path));
            return 1;
        }
    }
    const QByteArray svg = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
                           "<svg xmlns=\"http://www.w3.org/2000/svg\" xmlns:xlink=\"http://www.w3.org/1999/xlink\" "
                           "width=\"" +
        QByteArray::number(side) + "\" height=\"" + QByteArray::number(side) + "\" viewBox=\"0 0 " +
        QByteArray::number(side) + ' ' + QByteArray::number(side) + "\">\n  <image width=\"" +
        QByteArray::number(side) + "\" height=\"" + QByteArray::number(side) +
        "\" xlink:href=\"data:image/png;base64," + png(square).toBase64() + "\"/>\n</svg>\n";
    const QString svgPath = folder.filePath(QStringLiteral("scalable/apps/%1.svg").arg(name));
    if (!write(svgPath, svg)) {
        std::fprintf(stderr, "desktop_icons: cannot write %s\n", qPrintable(svgPath));
        return 1;
    }
    return 0;
}
