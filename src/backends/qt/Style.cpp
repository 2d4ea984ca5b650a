/*
 * Gives the Qt widgets their look in two forms: a style sheet for the classes it names, and a
 * palette for what those rules leave to the widget style. Both functions keep no state and build
 * their result from constants, so they may be called in either order. The colours are held twice,
 * though. The palette takes most of them from the style constants, while the sheet spells them out
 * in hex: kText is #E6C56E there, kAccent #D4A83A and kFrame #8C6A24. A colour changed in one
 * place has to be changed in the other too, or the two drift apart.
 */
#include "backends/qt/Style.h"

namespace zelk::qt {

// Between rules of equal weight the later one wins, so their order matters: on the spin buttons
// :pressed follows :hover because a pressed button is hovered too, and the padding-right of 15px
// follows the shared padding of 0 2px, which would undo it. Those 15px make room for the 14px
// button and its 1px left border. The pane's top of -1px moves it up a pixel to meet the tabs.
// Rules with [flat="true"] match a property of that name; Qt looks at it when the widget is
// polished, so a later change shows after a repolish.
QString styleSheet() {
    // Only named widget classes: the skinned controls paint themselves.
    return QStringLiteral(R"(
QPushButton {
    color: #E6C56E; background: qlineargradient(x1:0, y1:0, x2:0, y2:1, stop:0 #4A3E33, stop:1 #2E2621);
    border: 1px solid #8C6A24; border-radius: 3px; padding: 2px 10px; min-height: 16px;
}
QPushButton:hover { border-color: #D4A83A; }
QPushButton:pressed { background: #231D19; }
QPushButton:disabled { color: #8A7A5A; border-color: #5A4A30; }
QPushButton:focus { border-color: #E6C56E; }
QCheckBox, QRadioButton { color: #E6C56E; spacing: 5px; }
QCheckBox:disabled, QRadioButton:disabled { color: #8A7A5A; }
QCheckBox::indicator, QRadioButton::indicator {
    width: 11px; height: 11px; border: 1px solid #8C6A24; background: #231D19;
}
QRadioButton::indicator { border-radius: 6px; }
QCheckBox::indicator:checked { background: qradialgradient(cx:0.5, cy:0.5, radius:0.6, fx:0.5, fy:0.5, stop:0 #F2D27A, stop:0.55 #D4A83A, stop:0.6 #231D19); }
QRadioButton::indicator:checked { background: qradialgradient(cx:0.5, cy:0.5, radius:0.5, fx:0.5, fy:0.5, stop:0 #F2D27A, stop:0.5 #D4A83A, stop:0.55 #231D19); }
QCheckBox::indicator:hover, QRadioButton::indicator:hover { border-color: #D4A83A; }
QGroupBox {
    color: #E6C56E; border: 1px solid #8C6A24; border-radius: 4px; margin-top: 7px;
}
QGroupBox::title { subcontrol-origin: margin; left: 8px; padding: 0 3px; }
QLineEdit, QSpinBox, QTimeEdit, QComboBox {
    color: #E6C56E; background: #231D19; border: 1px solid #8C6A24; border-radius: 2px;
    selection-background-color: #D4A83A; selection-color: #231D19; padding: 0 2px;
}
QLineEdit:focus, QSpinBox:focus, QTimeEdit:focus, QComboBox:focus { border-color: #D4A83A; }
QLineEdit:disabled, QSpinBox:disabled, QTimeEdit:disabled, QComboBox:disabled { color: #8A7A5A; }
QLineEdit[flat="true"] { border: none; border-radius: 0; }
QPlainTextEdit {
    color: #E6C56E; background: #231D19; border: 1px solid #8C6A24;
    selection-background-color: #D4A83A; selection-color: #231D19;
}
QPlainTextEdit[flat="true"] { background: transparent; border: none; }
QSpinBox, QTimeEdit { padding-right: 15px; }
QSpinBox::up-button, QSpinBox::down-button, QTimeEdit::up-button, QTimeEdit::down-button {
    subcontrol-origin: border; width: 14px; background: qlineargradient(x1:0, y1:0, x2:0, y2:1, stop:0 #4A3E33, stop:1 #2E2621);
    border-left: 1px solid #8C6A24;
}
QSpinBox::up-button, QTimeEdit::up-button { subcontrol-position: top right; border-bottom: 1px solid #5A4A30; border-top-right-radius: 2px; }
QSpinBox::down-button, QTimeEdit::down-button { subcontrol-position: bottom right; border-bottom-right-radius: 2px; }
QSpinBox::up-button:hover, QSpinBox::down-button:hover, QTimeEdit::up-button:hover, QTimeEdit::down-button:hover { background: #5A4A3B; }
QSpinBox::up-button:pressed, QSpinBox::down-button:pressed, QTimeEdit::up-button:pressed, QTimeEdit::down-button:pressed { background: #231D19; }
QSpinBox::up-arrow, QTimeEdit::up-arrow { image: url(:/skin/Options/SpinUp.png); width: 7px; height: 4px; }
QSpinBox::down-arrow, QTimeEdit::down-arrow { image: url(:/skin/Options/SpinDown.png); width: 7px; height: 4px; }
QSpinBox::up-arrow:disabled, QSpinBox::up-arrow:off, QTimeEdit::up-arrow:disabled, QTimeEdit::up-arrow:off { image: url(:/skin/Options/SpinUp_disabled.png); }
QSpinBox::down-arrow:disabled, QSpinBox::down-arrow:off, QTimeEdit::down-arrow:disabled, QTimeEdit::down-arrow:off { image: url(:/skin/Options/SpinDown_disabled.png); }
QComboBox QAbstractItemView {
    color: #E6C56E; background: #2B2521; border: 1px solid #8C6A24;
    selection-background-color: #D4A83A; selection-color: #231D19; outline: 0;
}
QTabWidget::pane { border: 1px solid #8C6A24; background: #2B2521; top: -1px; }
QTabBar::tab {
    color: #C8AE6A; background: #3A312A; border: 1px solid #8C6A24; border-bottom: none;
    padding: 3px 9px; margin-right: 1px; border-top-left-radius: 3px; border-top-right-radius: 3px;
}
QTabBar::tab:selected { color: #F2D27A; background: #2B2521; }
QTabBar::tab:hover { color: #F2D27A; }
QMenu {
    color: #E6C56E; background: #2B2521; border: 1px solid #8C6A24; padding: 2px;
}
QMenu::item { padding: 3px 22px 3px 24px; }
QMenu::item:selected { background: #D4A83A; color: #231D19; }
QMenu::item:disabled { color: #7A6A4A; }
QMenu::icon { padding-left: 4px; }
QMenu::separator { height: 1px; background: #6A5220; margin: 3px 6px; }
QToolTip { color: #E6C56E; background: #2B2521; border: 1px solid #D4A83A; padding: 2px; }
QScrollBar:vertical { background: #2B2521; width: 12px; margin: 0; }
QScrollBar:horizontal { background: #2B2521; height: 12px; margin: 0; }
QScrollBar::handle { background: #6A5530; border: 1px solid #8C6A24; border-radius: 3px; min-height: 16px; min-width: 16px; }
QScrollBar::handle:hover { background: #8C6A24; }
QScrollBar::add-line, QScrollBar::sub-line { width: 0; height: 0; }
QScrollBar::add-page, QScrollBar::sub-page { background: none; }
QMessageBox, QFileDialog, QColorDialog { background: #2B2521; }
QMessageBox QLabel, QFileDialog QLabel, QColorDialog QLabel { color: #E6C56E; }
QFileDialog QTreeView, QFileDialog QListView {
    color: #E6C56E; background: #231D19; selection-background-color: #D4A83A; selection-color: #231D19;
}
QFileDialog QToolButton { background: #3A312A; border: 1px solid #8C6A24; border-radius: 2px; }
QHeaderView::section { color: #E6C56E; background: #3A312A; border: 1px solid #5A4A30; padding: 2px; }
)");
}

// Starts from a default QPalette and overwrites the roles named here; a role not set, such as
// LinkVisited, keeps its default. setColor without a colour group writes the active, inactive and
// disabled groups alike, so these colours stay the same when a window loses focus.
QPalette palette() {
    // The dark brown #231D19 that the sheet puts behind input fields. It serves as Base and again
    // as HighlightedText, so selected text is dark on the gold highlight.
    const QColor field(0x23, 0x1D, 0x19);
    QPalette p;
    p.setColor(QPalette::Window, style::kWindow);
    p.setColor(QPalette::WindowText, style::kText);
    p.setColor(QPalette::Base, field);
    p.setColor(QPalette::AlternateBase, style::kSurface);
    p.setColor(QPalette::Text, style::kText);
    p.setColor(QPalette::PlaceholderText, style::kDimText);
    p.setColor(QPalette::Button, style::kSurface);
    p.setColor(QPalette::ButtonText, style::kText);
    p.setColor(QPalette::BrightText, QColor(0xF2, 0xD2, 0x7A));
    p.setColor(QPalette::Highlight, style::kAccent);
    p.setColor(QPalette::HighlightedText, field);
    p.setColor(QPalette::ToolTipBase, style::kWindow);
    p.setColor(QPalette::ToolTipText, style::kText);
    // Light to Shadow are the shades a widget style draws bevels, grooves and frames with; Mid is
    // the gold #8C6A24 that the sheet's borders use.
    p.setColor(QPalette::Light, QColor(0x6A, 0x55, 0x30));
    p.setColor(QPalette::Midlight, QColor(0x55, 0x45, 0x2A));
    p.setColor(QPalette::Mid, style::kFrame);
    p.setColor(QPalette::Dark, QColor(0x1A, 0x15, 0x12));
    p.setColor(QPalette::Shadow, Qt::black);
    p.setColor(QPalette::Link, style::kAccent);
    // This has to stay after the calls above: they fill the disabled group as well, and would put
    // kText back over the dimmed colour. The sheet uses the same #8A7A5A for disabled buttons and
    // fields.
    for (auto role : {QPalette::WindowText, QPalette::Text, QPalette::ButtonText})
        p.setColor(QPalette::Disabled, role, style::kDimText);
    return p;
}

} // namespace zelk::qt
