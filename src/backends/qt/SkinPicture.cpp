/*
 * Keeps a resource stem and turns it into pixels on demand. loadSkin() and loadFile() just record
 * the stem; picture() reads the file at the first use, and paint() draws it directly or through a
 * cached scaled copy. The caches are mutable, so const calls can fill them.
 */
#include "backends/qt/SkinPicture.h"

#include <QFile>
#include <QPainter>

namespace zelk::qt {
namespace {

// From this pixel ratio on the pictures drawn at twice their size are used.
constexpr qreal kDenseFrom = 1.5;

} // namespace

void SkinPicture::loadSkin(const QString& name) {
    loadFile(name.isEmpty() ? QString() : QStringLiteral(":/skin/") + name);
}

void SkinPicture::loadFile(const QString& resourceStem) {
    if (resourceStem == stem_) return;
    stem_ = resourceStem;
    read_ = false;
    picture_ = scaled_ = QPixmap();
}

const QPixmap& SkinPicture::picture(qreal dpr) const {
    const bool dense = dpr >= kDenseFrom;
    // read_ is set even when loading fails, so a missing file is not looked up at every paint.
    // Crossing kDenseFrom in either direction reads again.
    if (!read_ || dense != dense_) {
        read_ = true;
        dense_ = dense;
        scaled_ = QPixmap();
        picture_ = QPixmap();
        if (!stem_.isEmpty()) {
            const QString dense2x = stem_ + QStringLiteral("@2x.png");
            if (dense && QFile::exists(dense2x) && picture_.load(dense2x))
                picture_.setDevicePixelRatio(2);
            else if (!picture_.load(stem_ + QStringLiteral(".png")))
                picture_ = QPixmap();
        }
    }
    return picture_;
}

bool SkinPicture::valid() const {
    // Tests the ordinary .png, so a stem with just an "@2x" file is not valid.
    return !picture(1).isNull();
}

void SkinPicture::paint(QPainter& painter, QSize size, qreal dpr) const {
    if (size.isEmpty()) return;
    const QPixmap& pixmap = picture(dpr);
    if (pixmap.isNull()) return;
    // A 48 × 48 "@2x" picture over 24 × 24 is drawn as it is at ratio 2; at ratio 1.5 it is scaled
    // to 36 × 36 pixels.
    if (pixmap.deviceIndependentSize().toSize() == size && pixmap.devicePixelRatio() == dpr) {
        painter.drawPixmap(QPoint(0, 0), pixmap);
        return;
    }
    // Another size than the control was drawn for: scaled once, then a blit.
    const QSize pixels = (QSizeF(size) * dpr).toSize();
    if (scaled_.size() != pixels) {
        scaled_ = pixmap.scaled(pixels, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
        scaled_.setDevicePixelRatio(dpr);
    }
    painter.drawPixmap(QPoint(0, 0), scaled_);
}

QPixmap menuIcon(const QString& folder, int index, int size, qreal dpr) {
    if (index < 0) return {};
    SkinPicture picture;
    picture.loadFile(QStringLiteral(":/%1/%2").arg(folder).arg(index));
    if (!picture.valid()) return {};
    QPixmap pixmap((QSizeF(size, size) * dpr).toSize());
    pixmap.setDevicePixelRatio(dpr);
    pixmap.fill(Qt::transparent);
    QPainter p(&pixmap);
    picture.paint(p, QSize(size, size), dpr);
    return pixmap;
}

} // namespace zelk::qt
