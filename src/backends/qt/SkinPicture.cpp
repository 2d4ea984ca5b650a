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
    if (name.isEmpty()) {
        svg_.reset();
        cache_ = QPixmap();
        return;
    }
    loadFile(QStringLiteral(":/skin/%1.svg").arg(name));
}

void SkinPicture::loadFile(const QString& resourcePath) {
    svg_.reset();
    cache_ = QPixmap();
    if (!QFile::exists(resourcePath)) return;
    auto svg = std::make_unique<QSvgRenderer>(resourcePath);
    if (svg->isValid()) svg_ = std::move(svg);
}

bool SkinPicture::valid() const {
    return svg_ != nullptr;
}

void SkinPicture::paint(QPainter& painter, QSize size, qreal dpr) const {
    if (!svg_ || size.isEmpty()) return;
    // Rendering SVG is slow next to a blit, and skinned windows repaint often.
    const QSize pixels = (QSizeF(size) * dpr).toSize();
    if (cache_.size() != pixels) {
        cache_ = QPixmap(pixels);
        cache_.fill(Qt::transparent);
        QPainter p(&cache_);
        p.setRenderHint(QPainter::Antialiasing);
        svg_->render(&p, QRectF(QPointF(0, 0), QSizeF(pixels)));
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
