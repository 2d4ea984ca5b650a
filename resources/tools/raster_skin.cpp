// Build-time tool: draws the skin's SVG pictures into PNGs with Qt's own SVG
// renderer, exactly as the player drew them at run time before, so that the
// player itself parses no SVG and needs no SVG library.
//
// usage: zelk_raster_skin LIST
//   LIST: one picture a line, "<svg> <png> <width> <height>" (pixels).
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QPainter>
#include <QSvgRenderer>
#include <QTextStream>

#include <cstdio>

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: %s LIST\n", argv[0]);
        return 2;
    }
    // The pictures hold shapes and gradients only, no text: no application
    // object (and no font) is needed.
    QFile list(QString::fromLocal8Bit(argv[1]));
    if (!list.open(QIODevice::ReadOnly | QIODevice::Text)) {
        std::fprintf(stderr, "cannot read %s\n", argv[1]);
        return 1;
    }
    QTextStream in(&list);
    int failed = 0;
    while (!in.atEnd()) {
        const QStringList f = in.readLine().split(QLatin1Char(' '), Qt::SkipEmptyParts);
        if (f.size() != 4) continue;
        const QSize size(f[2].toInt(), f[3].toInt());
        QSvgRenderer svg(f[0]);
        QImage image(size, QImage::Format_ARGB32_Premultiplied);
        image.fill(Qt::transparent);
        QPainter p(&image);
        p.setRenderHint(QPainter::Antialiasing);
        if (svg.isValid()) svg.render(&p, QRectF(QPointF(0, 0), QSizeF(size)));
        p.end();
        QDir().mkpath(QFileInfo(f[1]).path());
        if (!svg.isValid() || size.isEmpty() || !image.save(f[1], "PNG")) {
            std::fprintf(stderr, "cannot draw %s into %s\n", qPrintable(f[0]), qPrintable(f[1]));
            ++failed;
        }
    }
    return failed ? 1 : 0;
}
