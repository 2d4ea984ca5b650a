#pragma once

namespace zelk {

class TControl;
class TLabel;
class TPanel;
class TGroupBox;
class TImage;
class TMarquee;
class TButton;
class TPictureButton;
class TCheckBox;
class TRadioGroup;
class TComboBox;
class TColorComboBox;
class TGauge;
class TEdit;
class TSpinEdit;
class TDateTimePicker;
class TMemo;
class TListBox;
class TListView;
class TTabSheet;
class TPageControl;

// One call per concrete kind of control, chosen by the control itself
// (`TControl::accept`): a new kind fails to build until every visitor takes it.
// A kind with no call of its own (a form, a plain container) comes as TControl.
class ControlVisitor {
public:
    virtual void visit(TControl& c) = 0;
    virtual void visit(TLabel& c) = 0;
    virtual void visit(TPanel& c) = 0;
    virtual void visit(TGroupBox& c) = 0;
    virtual void visit(TImage& c) = 0;
    virtual void visit(TMarquee& c) = 0;
    virtual void visit(TButton& c) = 0;
    virtual void visit(TPictureButton& c) = 0;
    virtual void visit(TCheckBox& c) = 0;
    virtual void visit(TRadioGroup& c) = 0;
    virtual void visit(TComboBox& c) = 0;
    virtual void visit(TColorComboBox& c) = 0;
    virtual void visit(TGauge& c) = 0;
    virtual void visit(TEdit& c) = 0;
    virtual void visit(TSpinEdit& c) = 0;
    virtual void visit(TDateTimePicker& c) = 0;
    virtual void visit(TMemo& c) = 0;
    virtual void visit(TListBox& c) = 0;
    virtual void visit(TListView& c) = 0;
    virtual void visit(TTabSheet& c) = 0;
    virtual void visit(TPageControl& c) = 0;

protected:
    ~ControlVisitor() = default;
};

} // namespace zelk
