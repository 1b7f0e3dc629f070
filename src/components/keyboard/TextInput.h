#pragma once
#include "components/keyboard/KeyboardAware.h"

#include <QLineEdit>

// The single-line text control of every field of the program. It is a QLineEdit that takes its
// input from the code keyboard unless the system keyboard is chosen; keys of the code keyboard
// arrive as the user's own edits (textEdited), and its Enter as a Return key press.
class TextInput : public KeyboardAware<QLineEdit>
{
    Q_OBJECT
public:
    explicit TextInput(QWidget *parent = nullptr);

    // IText
    int selectionAnchorPosition() const override;
    int selectionActivePosition() const override { return cursorPosition(); }
    void selectRange(int anchor, int active) override;
    // A single-line field never scrolls on request.
    void scrollToRange(int = 0, int = 2147483647) override {}
    bool isMultiLine() const override { return false; }
    QChar characterAt(int position) const override;
    void replaceRange(int begin, int end, const QString &text) override;
    void dispatchChange() override;
    void dispatchEnter() override;

protected:
    QPoint textOrigin() const override;

private:
    bool m_replaced = false;
};
