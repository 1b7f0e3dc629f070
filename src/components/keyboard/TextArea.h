#pragma once
#include "components/keyboard/KeyboardAware.h"
#include "components/keyboard/PieceTextEdit.h"

// The multi-line text control. Its text holds each line break as a single "\r"; positions are
// UTF-16 code units of that text. It takes its input from the code keyboard unless the system
// keyboard is chosen. Huge texts and long lines stay responsive (see PieceTextEdit).
class TextArea : public KeyboardAware<PieceTextEdit>
{
    Q_OBJECT
public:
    explicit TextArea(QWidget *parent = nullptr);

    // In a field Tab moves the focus (the default); the editor's main text area types it instead.
    void setTabChangesFocus(bool changes) { m_tabChangesFocus = changes; }
    bool tabChangesFocus() const { return m_tabChangesFocus; }

    // IText
    int selectionAnchorPosition() const override { return PieceTextEdit::selectionAnchorPosition(); }
    int selectionActivePosition() const override { return PieceTextEdit::selectionActivePosition(); }
    void selectRange(int anchor, int active) override { PieceTextEdit::selectRange(anchor, active); }
    void scrollToRange(int begin = 0, int end = 2147483647) override;
    bool isMultiLine() const override { return true; }
    QChar characterAt(int position) const override { return PieceTextEdit::characterAt(position); }
    // Replaces [begin, end) by text, by code: not a user edit (a key of the code keyboard tells
    // its change by dispatchChange), and the rest of the document is left as it is.
    void replaceRange(int begin, int end, const QString &text) override { PieceTextEdit::replaceRange(begin, end, text); }
    void dispatchChange() override { emit userChanged(); }
    void dispatchEnter() override {}

signals:
    // The user changed the text (typing, pasting, deleting, a key of the code keyboard);
    // assignments by code do not count.
    void userChanged();
    void pressEnded();
    void focusLost();

protected:
    QPoint textOrigin() const override;
    void mouseReleaseEvent(QMouseEvent *event) override;
    void focusOutEvent(QFocusEvent *event) override;
    bool focusNextPrevChild(bool next) override;

private:
    bool m_tabChangesFocus = true;
};
