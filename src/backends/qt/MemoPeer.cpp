/*
 * Keeps a plain text editor and its toolkit memo in step: edits go to the memo through the form's
 * dispatch, and apply() brings the memo's text and style back.
 */
#include "backends/qt/MemoPeer.h"

#include <QSignalBlocker>
#include <QStyle>

#include "backends/qt/FormContext.h"
#include "backends/qt/Input.h"
#include "toolkit/Memo.h"

namespace zelk::qt {

MemoPeer::MemoPeer(TMemo& memo, FormContext& ctx, QWidget* parent)
    : ControlPeer(memo, ctx, new QPlainTextEdit(parent)), memo_(memo) {
    QPlainTextEdit& w = *widget();
    w.setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    w.setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    w.document()->setDocumentMargin(1);
    QObject::connect(&w, &QPlainTextEdit::textChanged, &w, [this] {
        if (memo_.ReadOnly()) return;
        const std::string text = widget()->toPlainText().toStdString();
        ctx_.dispatch([&] { memo_.SetText(text); });
    });
}

void MemoPeer::apply(Prop what) {
    QPlainTextEdit& w = *widget();
    switch (what) {
    case Prop::Text: {
        const QString text = q(memo_.Text());
        // Setting equal text again would send the cursor to the start and drop the undo history.
        if (w.toPlainText() == text) break;
        // Without this the textChanged handler would send the memo's own text back to it.
        QSignalBlocker block(&w);
        w.setPlainText(text);
        break;
    }
    case Prop::Style:
        // This resets the interaction flags, so the read-only set below must come after it.
        w.setReadOnly(memo_.ReadOnly());
        // Read-only text stays selectable and copyable, by mouse and keys.
        if (memo_.ReadOnly())
            w.setTextInteractionFlags(Qt::TextSelectableByMouse | Qt::TextSelectableByKeyboard);
        w.setLineWrapMode(memo_.WordWrap() ? QPlainTextEdit::WidgetWidth : QPlainTextEdit::NoWrap);
        w.setProperty("flat", memo_.Flat());
        w.setFrameShape(memo_.Flat() ? QFrame::NoFrame : QFrame::StyledPanel);
        // A style sheet rule on the flat property is matched again only when the widget is
        // repolished.
        w.style()->unpolish(&w);
        w.style()->polish(&w);
        break;
    default:
        break;
    }
}

} // namespace zelk::qt
