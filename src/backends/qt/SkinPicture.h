#pragma once
#include <QPixmap>
#include <QString>

class QPainter;

namespace zelk::qt {

// One picture of the skin, rasterised at build time at the size of its
// control (and at twice that for dense screens), drawn over a rectangle: as
// it is at its own size, smoothly scaled otherwise. A missing file draws
// nothing. The file is read when first needed: most pictures (hidden
// windows, pressed faces) are never drawn in a session.
class SkinPicture {
public:
    // Loads ":/skin/<name>.png" ("Plor/Image2"); an empty name clears it.
    void loadSkin(const QString& name);
    // A resource path without its ".png" (":/icons/7").
    void loadFile(const QString& resourceStem);
    bool valid() const;
    // Draws it over the whole of size, at the painter's origin.
    void paint(QPainter& painter, QSize size, qreal devicePixelRatio) const;

private:
    const QPixmap& picture(qreal devicePixelRatio) const;
    QString stem_;
    mutable bool read_ = false;
    mutable bool dense_ = false;
    mutable QPixmap picture_;
    mutable QPixmap scaled_;
};

// A menu icon: ":/<folder>/<index>.png", or a null pixmap when missing.
QPixmap menuIcon(const QString& folder, int index, int size, qreal devicePixelRatio);

} // namespace zelk::qt
