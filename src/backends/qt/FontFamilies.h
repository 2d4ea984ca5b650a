#pragma once
#include <QHash>
#include <QString>

#include <optional>

namespace zelk::qt {

// Which installed family draws a face the windows name. Each question to the
// font database costs a fontconfig substitution, and every control asks while
// the windows are built, so a name is looked up once per renderer.
class FontFamilies {
public:
    // The named family when installed, else the first installed face with the
    // narrow metrics of the Windows sans faces, else empty (keep the widget's).
    QString resolve(const QString& name);

private:
    const QString& fallback();
    QHash<QString, QString> resolved_;
    std::optional<QString> fallback_;
};

} // namespace zelk::qt
