#pragma once
#include <QTimeEdit>

namespace zelk::qt {

// A time box whose fields take typed digits as their arrow keys take steps:
// a click or the first digit selects the whole field under the cursor, so the
// digits replace it instead of being wedged into the text around the cursor.
class FieldTimeEdit : public QTimeEdit {
public:
    explicit FieldTimeEdit(QWidget* parent);

protected:
    void keyPressEvent(QKeyEvent* e) override;
    void mousePressEvent(QMouseEvent* e) override;

private:
    // Where the last digit left the cursor, -1 once anything else moved it or
    // changed the text: a digit typed there goes on with the field it began.
    int typedTo_ = -1;
    bool typing_ = false;
};

} // namespace zelk::qt
