/*
 * Carries state between toolkit controls and the Qt widgets that show them. A widget's signal runs
 * the control's User method through ctx_.dispatch, and show() then copies the control's state
 * back; a push button has no state to copy. Changes from code arrive in apply(), which acts on the
 * properties that matter to its widget. Writes to a widget sit behind a QSignalBlocker where Qt
 * could report them as a user's action. Tab pages differ: they add themselves to the page
 * control's peer when they are made.
 */
#include "backends/qt/StdPeers.h"

#include <QPainter>
#include <QPixmap>
#include <QRadioButton>
#include <QSignalBlocker>
#include <QVBoxLayout>

#include <algorithm>
#include <climits>
#include <cmath>

#include "backends/qt/FieldTimeEdit.h"
#include "backends/qt/FormContext.h"
#include "backends/qt/Input.h"
#include "backends/qt/KeyRouter.h"
#include "backends/qt/QtColors.h"
#include "toolkit/Choices.h"
#include "toolkit/Edits.h"
#include "toolkit/Pages.h"

namespace zelk::qt {
namespace {

// 24 × 60 × 60 × 1000. A date is held as a number of days whose fraction is the time of day, so
// 0.25 is 6:00:00.
constexpr double kMsPerDay = 86400000.0;

// The frame's rectangle is one pixel smaller each way because drawRect with a one-pixel pen
// reaches one pixel past the right and bottom edges; unadjusted, those two sides would fall
// outside the pixmap.
QPixmap swatch(TColor c) {
    QPixmap pixmap(14, 10);
    pixmap.fill(toQColor(c));
    QPainter p(&pixmap);
    p.setPen(QColor(0x8C, 0x6A, 0x24));
    p.drawRect(pixmap.rect().adjusted(0, 0, -1, -1));
    return pixmap;
}

} // namespace

// ---- TButton

ButtonPeer::ButtonPeer(TButton& button, FormContext& ctx, QWidget* parent)
    : ControlPeer(button, ctx, new QPushButton(parent)), button_(button) {
    QObject::connect(widget(), &QPushButton::clicked, widget(),
                     [this] { ctx_.dispatch([this] { button_.UserClick(); }); });
}

void ButtonPeer::apply(Prop what) {
    if (what == Prop::Text) widget()->setText(q(button_.Caption()));
}

// ---- TEdit

EditPeer::EditPeer(TEdit& edit, FormContext& ctx, QWidget* parent)
    : ControlPeer(edit, ctx, new QLineEdit(parent)), edit_(edit) {
    // textEdited comes from the user's editing and not from setText(), so show() cannot set it
    // off. The inner lambda captures by reference and so counts on dispatch running it before it
    // returns.
    QObject::connect(widget(), &QLineEdit::textEdited, widget(), [this](const QString& text) {
        ctx_.dispatch([&] { edit_.UserSetText(text.toStdString()); });
        show();
    });
}

void EditPeer::show() {
    if (!widget()) return;
    const QString text = q(edit_.Text());
    // Needed while typing: setText() moves the cursor to the end and drops the selection and undo
    // history, even for the same text.
    if (widget()->text() == text) return;
    QSignalBlocker block(widget());
    widget()->setText(text);
}

void EditPeer::apply(Prop what) {
    QLineEdit& w = *widget();
    switch (what) {
    case Prop::Text:
        show();
        break;
    case Prop::Style:
        w.setReadOnly(edit_.ReadOnly());
        w.setFrame(!edit_.Flat());
        w.setProperty("flat", edit_.Flat());
        // Without a tab stop the field is skipped by Tab but still takes the focus on a click.
        w.setFocusPolicy(edit_.TabStop() ? Qt::StrongFocus : Qt::ClickFocus);
        break;
    default:
        break;
    }
}

// ---- TCheckBox

CheckBoxPeer::CheckBoxPeer(TCheckBox& box, FormContext& ctx, QWidget* parent)
    : ControlPeer(box, ctx, new QCheckBox(parent)), box_(box) {
    // Qt has already toggled the box when clicked arrives. show() puts back the control's own
    // state, which undoes the toggle if UserClick() did not accept it.
    QObject::connect(widget(), &QCheckBox::clicked, widget(), [this] {
        ctx_.dispatch([this] { box_.UserClick(); });
        show();
    });
}

void CheckBoxPeer::show() {
    if (!widget()) return;
    QSignalBlocker block(widget());
    widget()->setChecked(box_.Checked());
}

void CheckBoxPeer::apply(Prop what) {
    if (what == Prop::Text)
        widget()->setText(q(box_.Caption()));
    else if (what == Prop::Checked)
        show();
}

// ---- TRadioGroup

RadioGroupPeer::RadioGroupPeer(TRadioGroup& group, FormContext& ctx, QWidget* parent)
    : ControlPeer(group, ctx, new QGroupBox(parent)), group_(group),
      buttons_(new QButtonGroup(widget_)) {
    auto* layout = new QVBoxLayout(widget());
    layout->setContentsMargins(8, 4, 8, 4);
    layout->setSpacing(0);
    // The id is the item's index, as given out in rebuild().
    QObject::connect(buttons_, &QButtonGroup::idClicked, widget(), [this](int id) {
        ctx_.dispatch([&] { group_.UserSelect(id); });
        show();
    });
}

// Makes all buttons anew, with ids counting from 0 so that they equal the item indices. buttons()
// returns a list of its own, so removing from the group inside the loop does not disturb the
// iteration. The new buttons start unchecked, so apply() calls show() afterwards.
void RadioGroupPeer::rebuild() {
    for (QAbstractButton* b : buttons_->buttons()) {
        buttons_->removeButton(b);
        delete b;
    }
    int id = 0;
    for (const auto& item : group_.Items()) {
        auto* button = new QRadioButton(q(item), widget());
        // Style sheets stop fonts reaching children: the items follow the group's font.
        button->setFont(widget()->font());
        buttons_->addButton(button, id++);
        widget()->layout()->addWidget(button);
    }
    ctx_.keys.add(*widget(), group_, false);
}

void RadioGroupPeer::show() {
    if (!widget()) return;
    const int index = group_.ItemIndex();
    // An index without a button, such as -1, gives null and falls through to clearing the whole
    // group.
    if (QAbstractButton* b = buttons_->button(index)) {
        QSignalBlocker block(b);
        b->setChecked(true);
        return;
    }
    // None chosen: only a group that is not exclusive can show that.
    buttons_->setExclusive(false);
    for (QAbstractButton* b : buttons_->buttons()) {
        QSignalBlocker block(b);
        b->setChecked(false);
    }
    buttons_->setExclusive(true);
}

void RadioGroupPeer::apply(Prop what) {
    switch (what) {
    case Prop::Text:
        widget()->setTitle(q(group_.Caption()));
        break;
    case Prop::Items:
        rebuild();
        // Must follow rebuild(), which has thrown away the checked button.
        show();
        break;
    case Prop::ItemIndex:
        show();
        break;
    case Prop::Font:
        for (QAbstractButton* b : buttons_->buttons())
            b->setFont(widget()->font());
        break;
    default:
        break;
    }
}

// ---- TComboBox

ComboBoxPeer::ComboBoxPeer(TComboBox& box, FormContext& ctx, QWidget* parent)
    : ControlPeer(box, ctx, new QComboBox(parent)), box_(box) {
    widget()->setEditable(false);
    // activated reports the user's choice and, unlike currentIndexChanged, is not sent by
    // setCurrentIndex().
    QObject::connect(widget(), &QComboBox::activated, widget(), [this](int index) {
        ctx_.dispatch([&] { box_.UserSelect(index); });
        show();
    });
}

void ComboBoxPeer::show() {
    if (!widget()) return;
    QSignalBlocker block(widget());
    widget()->setCurrentIndex(box_.ItemIndex());
}

void ComboBoxPeer::apply(Prop what) {
    if (what == Prop::Items) {
        // clear() and the first addItem() both change the current index, so the signals stay
        // blocked for the whole refill. The blocker inside show() restores the blocked state it
        // found and does not end this one early.
        QSignalBlocker block(widget());
        widget()->clear();
        for (const auto& item : box_.Items())
            widget()->addItem(q(item));
        show();
    } else if (what == Prop::ItemIndex) {
        show();
    }
}

// ---- TColorComboBox

ColorComboBoxPeer::ColorComboBoxPeer(TColorComboBox& box, FormContext& ctx, QWidget* parent)
    : ControlPeer(box, ctx, new QComboBox(parent)), box_(box) {
    widget()->setEditable(false);
    // The custom entry asks for a colour (OnCustom, wired to the colour dialog).
    QObject::connect(widget(), &QComboBox::activated, widget(), [this](int index) {
        // activated also comes when the current entry is picked again, so a second pick of the
        // custom entry reaches the control too.
        ctx_.dispatch([&] { box_.UserSelect(index); });
        show();
    });
}

void ColorComboBoxPeer::rebuild() {
    QSignalBlocker block(widget());
    widget()->clear();
    for (const auto& entry : box_.Entries())
        widget()->addItem(QIcon(swatch(entry.color)), q(entry.name));
}

void ColorComboBoxPeer::show() {
    if (!widget()) return;
    QSignalBlocker block(widget());
    const int index = box_.ItemIndex();
    const int custom = box_.CustomIndex();
    // The custom entry shows the colour chosen for it.
    if (custom >= 0 && custom < widget()->count()) {
        // While the custom entry is selected its swatch takes SelectedColor(); otherwise it goes
        // back to the colour listed in Entries(). The check against count() skips this when the
        // list has not been filled yet.
        TColor c = index == custom ? box_.SelectedColor()
                                   : box_.Entries()[static_cast<size_t>(custom)].color;
        widget()->setItemIcon(custom, QIcon(swatch(c)));
    }
    widget()->setCurrentIndex(index);
}

void ColorComboBoxPeer::apply(Prop what) {
    if (what == Prop::Items) {
        rebuild();
        show();
    } else if (what == Prop::ItemIndex) {
        show();
    }
}

// ---- TSpinEdit

SpinEditPeer::SpinEditPeer(TSpinEdit& spin, FormContext& ctx, QWidget* parent)
    : ControlPeer(spin, ctx, new QSpinBox(parent)), spin_(spin) {
    // valueChanged is sent for setValue() and for a value clamped by setRange() as well as for the
    // user's input, so both are called with signals blocked elsewhere in this class.
    QObject::connect(widget(), &QSpinBox::valueChanged, widget(), [this](int value) {
        ctx_.dispatch([&] { spin_.UserSetValue(value); });
        show();
    });
}

void SpinEditPeer::show() {
    if (!widget()) return;
    if (widget()->value() == spin_.Value()) return;
    QSignalBlocker block(widget());
    widget()->setValue(spin_.Value());
}

void SpinEditPeer::apply(Prop what) {
    if (what == Prop::Style) {
        // Setting the range may clamp the widget's value. Blocked, that clamping does not reach
        // the control as an edit, and show() then offers the control's value to the new range. A
        // maximum below the minimum is raised to it: 5 and 0 give 5..5.
        QSignalBlocker block(widget());
        // A range of 0..0 is no range at all.
        if (spin_.MinValue() == 0 && spin_.MaxValue() == 0)
            widget()->setRange(INT_MIN, INT_MAX);
        else
            widget()->setRange(spin_.MinValue(), std::max(spin_.MinValue(), spin_.MaxValue()));
        widget()->setSingleStep(spin_.Increment());
        show();
    } else if (what == Prop::Value) {
        show();
    }
}

// ---- TDateTimePicker

DateTimePickerPeer::DateTimePickerPeer(TDateTimePicker& picker, FormContext& ctx, QWidget* parent)
    : ControlPeer(picker, ctx, new FieldTimeEdit(parent)), picker_(picker) {
    widget()->setDisplayFormat(QStringLiteral("H:mm:ss"));
    QObject::connect(widget(), &QTimeEdit::timeChanged, widget(), [this](QTime time) {
        // The picker edits the time alone, so the whole days are kept. Before day zero the
        // fraction counts away from zero: 12:00 turns 45000.25 into 45000.5, and -1.25 into -1.5.
        const double day = std::trunc(picker_.DateTime());
        const double fraction = time.msecsSinceStartOfDay() / kMsPerDay;
        ctx_.dispatch([&] { picker_.UserSetDateTime(day < 0 ? day - fraction : day + fraction); });
        show();
    });
}

void DateTimePickerPeer::show() {
    if (!widget()) return;
    const double v = picker_.DateTime();
    const double fraction = std::fabs(v - std::trunc(v));
    // Rounding can reach a full day, which is no valid QTime: 0.999999999 gives 86400000 ms, and
    // the remainder makes it 0:00:00.
    const int ms =
        static_cast<int>(std::llround(fraction * kMsPerDay)) % static_cast<int>(kMsPerDay);
    const QTime time = QTime::fromMSecsSinceStartOfDay(ms);
    if (widget()->time() == time) return;
    QSignalBlocker block(widget());
    widget()->setTime(time);
}

void DateTimePickerPeer::apply(Prop what) {
    if (what == Prop::Value) show();
}

// ---- TGroupBox

GroupBoxPeer::GroupBoxPeer(TGroupBox& box, FormContext& ctx, QWidget* parent)
    : ControlPeer(box, ctx, new QGroupBox(parent)), box_(box) {}

void GroupBoxPeer::apply(Prop what) {
    if (what == Prop::Text) static_cast<QGroupBox*>(widget())->setTitle(q(box_.Caption()));
}

// ---- TPageControl and TTabSheet

PageControlPeer::PageControlPeer(TPageControl& pages, FormContext& ctx, QWidget* parent)
    : ControlPeer(pages, ctx, new QTabWidget(parent)), pages_(pages) {
    QObject::connect(tabs(), &QTabWidget::currentChanged, tabs(), [this](int index) {
        // Qt reports -1 when no page is current, which is not a choice to pass on.
        if (index < 0) return;
        ctx_.dispatch([&] { pages_.UserSelect(index); });
        show();
    });
}

void PageControlPeer::addPage(QWidget& page, TTabSheet& sheet) {
    // The first tab added becomes current and sends currentChanged(0); unblocked, that would reach
    // the control as the user's selection.
    QSignalBlocker block(tabs());
    tabs()->addTab(&page, q(sheet.Caption()));
}

void PageControlPeer::show() {
    // The renderer applies the properties before it builds the pages, so the active index may have
    // no tab yet. childrenBuilt() calls show() again once they exist.
    if (!tabs() || pages_.ActivePageIndex() >= tabs()->count()) return;
    QSignalBlocker block(tabs());
    tabs()->setCurrentIndex(pages_.ActivePageIndex());
}

void PageControlPeer::apply(Prop what) {
    if (what == Prop::ItemIndex) show();
}

TabSheetPeer::TabSheetPeer(TTabSheet& sheet, FormContext& ctx, PageControlPeer* owner,
                           QWidget* parent)
    : ControlPeer(sheet, ctx,
                  new TextWidget(sheet, TextWidget::Kind::Page, ctx, owner ? nullptr : parent)),
      sheet_(sheet), tabs_(owner ? owner->tabs() : nullptr) {
    // With an owner the page is created without a parent; addTab() then gives it one and with it
    // an owner in Qt's sense.
    if (owner) owner->addPage(*widget(), sheet);
}

void TabSheetPeer::apply(Prop what) {
    // The text widget hears of the change first, whether or not the page sits in a tab control.
    // What follows concerns the tab alone.
    if (auto* page = static_cast<TextWidget*>(widget())) page->controlChanged(what);
    if (!tabs_) return;
    const int index = tabs_->indexOf(widget());
    if (index < 0) return;
    // setTabVisible() hides a tab without removing it, so the indices of the other pages stay as
    // they were.
    if (what == Prop::Text)
        tabs_->setTabText(index, q(sheet_.Caption()));
    else if (what == Prop::Visible)
        tabs_->setTabVisible(index, sheet_.Visible());
}

} // namespace zelk::qt
