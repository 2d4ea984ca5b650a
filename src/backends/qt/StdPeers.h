/*
 * Declares the peers that tie toolkit controls to standard Qt widgets. Each peer keeps a reference
 * to its control, and the renderer hands the finished peer to that control's peer slot. apply()
 * takes a property changed in code to the widget, while the constructors connect the signals for
 * the other direction. Where the user can alter what a widget displays, a private show() brings it
 * back in line with the control, and both directions use it.
 */
#pragma once
#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QLineEdit>
#include <QPushButton>
#include <QSpinBox>
#include <QTabWidget>
#include <QTimeEdit>

#include <vector>

#include "backends/qt/ControlPeer.h"
#include "backends/qt/TextWidgets.h"

namespace zelk {
class TButton;
class TEdit;
class TCheckBox;
class TRadioGroup;
class TComboBox;
class TColorComboBox;
class TSpinEdit;
class TDateTimePicker;
class TGroupBox;
class TPageControl;
class TTabSheet;
} // namespace zelk

// Peers of the controls shown as standard Qt widgets. A user's action goes to
// the control; afterwards the widget shows what the control holds, so that a
// refused change is undone on screen. Changes from code set the widget with
// its signals blocked.
namespace zelk::qt {

// Has no show(): a click leaves nothing on the button that would have to be set back.
class ButtonPeer : public ControlPeer {
public:
    ButtonPeer(TButton& button, FormContext& ctx, QWidget* parent);

protected:
    void apply(Prop what) override;

private:
    TButton& button_;
    // Narrows the base class's widget pointer. The cast holds because the constructor passes a
    // QPushButton to ControlPeer; the other peers' accessors rest on the same rule.
    QPushButton* widget() const { return static_cast<QPushButton*>(widget_.data()); }
};

class EditPeer : public ControlPeer {
public:
    EditPeer(TEdit& edit, FormContext& ctx, QWidget* parent);

protected:
    void apply(Prop what) override;

private:
    // Leaves the widget alone if it already has the control's text, to keep the cursor in place.
    void show();
    TEdit& edit_;
    QLineEdit* widget() const { return static_cast<QLineEdit*>(widget_.data()); }
};

class CheckBoxPeer : public ControlPeer {
public:
    CheckBoxPeer(TCheckBox& box, FormContext& ctx, QWidget* parent);

protected:
    void apply(Prop what) override;

private:
    void show();
    TCheckBox& box_;
    QCheckBox* widget() const { return static_cast<QCheckBox*>(widget_.data()); }
};

class RadioGroupPeer : public ControlPeer {
public:
    RadioGroupPeer(TRadioGroup& group, FormContext& ctx, QWidget* parent);

protected:
    void apply(Prop what) override;

private:
    void rebuild();
    void show();
    TRadioGroup& group_;
    // A child of the group box, which deletes it; it is made after the base class has set widget_.
    QButtonGroup* buttons_;
    QGroupBox* widget() const { return static_cast<QGroupBox*>(widget_.data()); }
};

class ComboBoxPeer : public ControlPeer {
public:
    ComboBoxPeer(TComboBox& box, FormContext& ctx, QWidget* parent);

protected:
    void apply(Prop what) override;

private:
    void show();
    TComboBox& box_;
    QComboBox* widget() const { return static_cast<QComboBox*>(widget_.data()); }
};

class ColorComboBoxPeer : public ControlPeer {
public:
    ColorComboBoxPeer(TColorComboBox& box, FormContext& ctx, QWidget* parent);

protected:
    void apply(Prop what) override;

private:
    // Refills the list without selecting an entry, so show() has to follow.
    void rebuild();
    void show();
    TColorComboBox& box_;
    QComboBox* widget() const { return static_cast<QComboBox*>(widget_.data()); }
};

class SpinEditPeer : public ControlPeer {
public:
    SpinEditPeer(TSpinEdit& spin, FormContext& ctx, QWidget* parent);

protected:
    void apply(Prop what) override;

private:
    void show();
    TSpinEdit& spin_;
    QSpinBox* widget() const { return static_cast<QSpinBox*>(widget_.data()); }
};

class DateTimePickerPeer : public ControlPeer {
public:
    DateTimePickerPeer(TDateTimePicker& picker, FormContext& ctx, QWidget* parent);

protected:
    void apply(Prop what) override;

private:
    void show();
    TDateTimePicker& picker_;
    // The constructor makes a FieldTimeEdit, used here through QTimeEdit's interface.
    QTimeEdit* widget() const { return static_cast<QTimeEdit*>(widget_.data()); }
};

class GroupBoxPeer : public ControlPeer {
public:
    GroupBoxPeer(TGroupBox& box, FormContext& ctx, QWidget* parent);

protected:
    void apply(Prop what) override;

private:
    TGroupBox& box_;
};

class PageControlPeer : public ControlPeer {
public:
    PageControlPeer(TPageControl& pages, FormContext& ctx, QWidget* parent);
    // Called from TabSheetPeer's constructor. Tabs are numbered in the order of these calls, and
    // the same numbers go to UserSelect() and come from ActivePageIndex().
    void addPage(QWidget& page, TTabSheet& sheet);
    QTabWidget* tabs() const { return static_cast<QTabWidget*>(widget_.data()); }
    // The active page can be selected only now: when the properties were first applied there were
    // no tabs.
    void childrenBuilt() override { show(); }

protected:
    void apply(Prop what) override;

private:
    void show();
    TPageControl& pages_;
};

// A page of a page control; its caption is the tab's text.
class TabSheetPeer : public ControlPeer {
public:
    // Without an owner the page is a plain panel inside parent.
    TabSheetPeer(TTabSheet& sheet, FormContext& ctx, PageControlPeer* owner, QWidget* parent);
    // The renderer passes this on when it registers the widget with the key router.
    bool ownContextMenu() const override { return true; }

protected:
    void apply(Prop what) override;
    // Inside a tab control the QTabWidget sets the page's geometry; a page without one is placed
    // like other controls.
    bool placesItself() const override { return tabs_ != nullptr; }

private:
    TTabSheet& sheet_;
    // Becomes null by itself when the tab widget is destroyed, and apply() then leaves the tab
    // part out.
    QPointer<QTabWidget> tabs_;
};

} // namespace zelk::qt
