// Build step: writes a picture, scaled to fit a square of the given size as the splash
// scales it, as a C++ source of premultiplied ARGB32 pixels in this machine's byte order.
// The program then shows its logo without decoding or scaling anything, and without
// looking for image plug-ins.
//
//   logo_pixels <picture> <size in pixels> <output .cpp>
#include <QFile>
#include <QImage>

#include <cstdio>
#include <cstdlib>

int main(int argc, char** argv)
{
    if (argc != 4) {
        std::fprintf(stderr, "usage: %s <picture> <size in pixels> <output .cpp>\n", argv[0]);
        return 2;
    }
    const int size = std::atoi(argv[2]);
    QImage picture(QString::fromLocal8Bit(argv[1]));
    if (picture.isNull() || size <= 0) {
        std::fprintf(stderr, "logo_pixels: cannot read %s or size %s\n", argv[1], argv[2]);
        return 1;
    }
    // Premultiplied before scaling, as a pixmap is, so the edges come out the same.
    const QImage drawn = picture.convertToFormat(QImage::Format_ARGB32_Premultiplied)
                             .scaled(size, size, Qt::KeepAspectRatio, Qt::SmoothTransformation);

    QByteArray source = "// Generated at build time by tools/logo_pixels.cpp; not to be edited.\n#include "
                        "\"screens/splash_logo.h\"\n\nnamespace orlix {\n\nnamespace {\n"
                        "alignas(4) const unsigned char pixels[] = {";
    const auto* bytes = drawn.constBits();
    const qsizetype count = drawn.sizeInBytes();
    for (qsizetype i = 0; i < count; ++i) {
        source += (i % 24 == 0) ? "\n    " : " ";
        source += QByteArray::number(bytes[i]) + ',';
    }
    source += "\n};\n} // namespace\n\nconst ShippedLogo shippedLogo {" + QByteArray::number(drawn.width()) + ", " +
        QByteArray::number(drawn.height()) + ", " + QByteArray::number(drawn.bytesPerLine()) +
        ", pixels};\n\n} // namespace orlix\n";

    QFile output(QString::fromLocal8Bit(argv[3]));
    if (!output.open(QIODevice::WriteOnly) || output.write(source) != source.size()) {
        std::fprintf(stderr, "logo_pixels: cannot write %s\n", argv[3]);
        return 1;
    }
    return 0;
}
