#include "backends/qt/SkinPicture.h"

#include <QFile>
#include <QPainter>
#include <QSvgRenderer>

namespace zelk::qt {

SkinPicture::SkinPicture() = default;
SkinPicture::~SkinPicture() = default;
SkinPicture::SkinPicture(SkinPicture&&) noexcept = default;
SkinPicture& SkinPicture::operator=(SkinPicture&&) noexcept = default;

void SkinPicture::loadSkin(const QString& name) {
    loadFile(name.isEmpty() ? QString() : QStringLiteral(":/skin/%1.svg").arg(name));
}

void SkinPicture::loadFile(const QString& resourcePath) {
    if (resourcePath == path_) return;
    path_ = resourcePath;
    read_ = false;
    svg_.reset();
    cache_ = QPixmap();
}

QSvgRenderer* SkinPicture::renderer() const {
    if (!read_) {
        read_ = true;
        if (!path_.isEmpty() && QFile::exists(path_)) {
            auto svg = std::make_unique<QSvgRenderer>(path_);
            if (svg->isValid()) svg_ = std::move(svg);
        }
    }
    return svg_.get();
}

bool SkinPicture::valid() const {
    return renderer() != nullptr;
}

void SkinPicture::paint(QPainter& painter, QSize size, qreal dpr) const {
    QSvgRenderer* svg = size.isEmpty() ? nullptr : renderer();
    if (!svg) return;
    // Rendering SVG is slow next to a blit, and skinned windows repaint often.
    const QSize pixels = (QSizeF(size) * dpr).toSize();
    if (cache_.size() != pixels) {
        cache_ = QPixmap(pixels);
        cache_.fill(Qt::transparent);
        QPainter p(&cache_);
        p.setRenderHint(QPainter::Antialiasing);
        svg->render(&p, QRectF(QPointF(0, 0), QSizeF(pixels)));
        p.end();
        cache_.setDevicePixelRatio(dpr);
    }
    painter.drawPixmap(QPoint(0, 0), cache_);
}

QPixmap menuIcon(const QString& folder, int index, int size, qreal dpr) {
    if (index < 0) return {};
    SkinPicture picture;
    picture.loadFile(QStringLiteral(":/%1/%2.svg").arg(folder).arg(index));
    if (!picture.valid()) return {};
    QPixmap pixmap((QSizeF(size, size) * dpr).toSize());
    pixmap.setDevicePixelRatio(dpr);
    pixmap.fill(Qt::transparent);
    QPainter p(&pixmap);
    picture.paint(p, QSize(size, size), dpr);
    return pixmap;
}

} // namespace zelk::qt
