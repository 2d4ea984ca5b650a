#include "backends/qt/FieldTimeEdit.h"

#include <QKeyEvent>
#include <QLineEdit>

namespace zelk::qt {

namespace {

bool isDigit(const QKeyEvent& e) {
    return e.text().size() == 1 && e.text().front().isDigit();
}

} // namespace

FieldTimeEdit::FieldTimeEdit(QWidget* parent) : QTimeEdit(parent) {
    auto forget = [this] {
        if (!typing_) typedTo_ = -1;
    };
    connect(lineEdit(), &QLineEdit::cursorPositionChanged, this, forget);
    connect(lineEdit(), &QLineEdit::textChanged, this, forget);
}

void FieldTimeEdit::keyPressEvent(QKeyEvent* e) {
    if (!isDigit(*e)) {
        typedTo_ = -1;
        QTimeEdit::keyPressEvent(e);
        return;
    }
    // The first digit replaces the field; the next go on with what it began.
    if (lineEdit()->cursorPosition() != typedTo_) setSelectedSection(currentSection());
    typing_ = true;
    QTimeEdit::keyPressEvent(e);
    typing_ = false;
    typedTo_ = lineEdit()->hasSelectedText() ? -1 : lineEdit()->cursorPosition();
}

void FieldTimeEdit::mousePressEvent(QMouseEvent* e) {
    QTimeEdit::mousePressEvent(e);
    typedTo_ = -1;
    // The arrows of the box change the field without a text cursor in it.
    if (currentSection() != NoSection) setSelectedSection(currentSection());
}

} // namespace zelk::qt
