#pragma once
#include <QPixmap>
#include <QString>

#include <memory>

class QPainter;
class QSvgRenderer;

namespace zelk::qt {

// One SVG picture of the resources, drawn scaled to a rectangle. A missing
// or broken file draws nothing. The file is read when first needed: most
// pictures (hidden windows, pressed faces) are never drawn in a session.
class SkinPicture {
public:
    SkinPicture();
    ~SkinPicture();
    SkinPicture(SkinPicture&&) noexcept;
    SkinPicture& operator=(SkinPicture&&) noexcept;

    // Loads ":/skin/<name>.svg" ("Plor/Image2"); an empty name clears it.
    void loadSkin(const QString& name);
    void loadFile(const QString& resourcePath);
    bool valid() const;
    // Draws it over the whole of size, at the painter's origin.
    void paint(QPainter& painter, QSize size, qreal devicePixelRatio) const;

private:
    QSvgRenderer* renderer() const;
    QString path_;
    mutable bool read_ = false;
    mutable std::unique_ptr<QSvgRenderer> svg_;
    mutable QPixmap cache_;
};

// A menu icon: ":/<folder>/<index>.svg", or a null pixmap when missing.
QPixmap menuIcon(const QString& folder, int index, int size, qreal devicePixelRatio);

} // namespace zelk::qt
