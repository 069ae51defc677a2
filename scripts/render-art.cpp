// Renders an SVG drawing into a PNG: render-art INPUT.svg OUTPUT.png [SIZE]. Without SIZE the picture
// has the drawing's own size and an opaque background; with it, it is SIZE pixels square and keeps the
// drawing's transparency, as an application icon needs.
#include <QGuiApplication>
#include <QImage>
#include <QPainter>
#include <QSvgRenderer>

#include <cstdio>
#include <cstdlib>

int main(int argc, char** argv)
{
    QGuiApplication app(argc, argv);
    if (argc != 3 && argc != 4) {
        std::fprintf(stderr, "usage: render-art INPUT.svg OUTPUT.png [SIZE]\n");
        return 2;
    }
    QSvgRenderer renderer(QString::fromLocal8Bit(argv[1]));
    if (!renderer.isValid()) {
        std::fprintf(stderr, "render-art: %s is no SVG drawing\n", argv[1]);
        return 1;
    }
    const bool icon = argc == 4;
    const QSize size = icon ? QSize(std::atoi(argv[3]), std::atoi(argv[3])) : renderer.defaultSize();
    QImage image(size, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing);
    renderer.render(&painter);
    painter.end();
    const QImage picture
        = icon ? image.convertToFormat(QImage::Format_ARGB32) : image.convertToFormat(QImage::Format_RGB32);
    return picture.save(QString::fromLocal8Bit(argv[2]), "PNG", 9) ? 0 : 1;
}
