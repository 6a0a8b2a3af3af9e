// imagerender: draws the program's images from their SVG sources at build time.
//     imagerender <source.svg> <output file>
// The output's format follows its extension (png, jpg); the size is the drawing's own.

#include <QGuiApplication>
#include <QImage>
#include <QPainter>
#include <QSvgRenderer>

#include <cstdio>

int main(int argc, char **argv)
{
    QGuiApplication app(argc, argv);
    const QStringList arguments = app.arguments();
    if (arguments.size() != 3) {
        std::fprintf(stderr, "usage: imagerender <source.svg> <output file>\n");
        return 2;
    }
    QSvgRenderer renderer(arguments.at(1));
    if (!renderer.isValid()) {
        std::fprintf(stderr, "imagerender: %s is not a valid SVG\n", qPrintable(arguments.at(1)));
        return 1;
    }
    QSize size = renderer.defaultSize();
    if (size.isEmpty())
        size = QSize(256, 256);
    const QString output = arguments.at(2);
    const bool opaque = output.endsWith(QLatin1String(".jpg"), Qt::CaseInsensitive)
        || output.endsWith(QLatin1String(".jpeg"), Qt::CaseInsensitive);
    QImage image(size, opaque ? QImage::Format_RGB32 : QImage::Format_ARGB32_Premultiplied);
    image.fill(opaque ? Qt::white : Qt::transparent);
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing);
    renderer.render(&painter);
    painter.end();
    if (!image.save(output, nullptr, opaque ? 90 : -1)) {
        std::fprintf(stderr, "imagerender: %s could not be written\n", qPrintable(output));
        return 1;
    }
    return 0;
}
