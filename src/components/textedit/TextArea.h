#pragma once
#include "components/keyboard/KeyboardAware.h"
#include "components/textedit/PieceTextEdit.h"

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
    bool applyTyped(const KeyEdit &edit) override;

    // A text typed, or a Backspace, from any keyboard, before it is applied. Line breaks are "\r".
    struct Typed
    {
        enum Kind { Text, Backspace };
        Kind kind;
        QString text;
    };
    // The editor's typing rules: they apply a typed key their own way and return true, or return
    // false to leave it to the usual way.
    void setTypingRules(std::function<bool(const Typed &)> rules) { m_typingRules = std::move(rules); }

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
    void keyPressEvent(QKeyEvent *event) override;
    void inputMethodEvent(QInputMethodEvent *event) override;

private:
    bool m_tabChangesFocus = true;
    std::function<bool(const Typed &)> m_typingRules;
};
