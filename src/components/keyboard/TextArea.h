#pragma once
#include "components/keyboard/KeyboardAware.h"

#include <QPlainTextEdit>

// The multi-line text control. Its text holds each line break as a single "\r"; positions are
// UTF-16 code units of that text, so they equal the document's character positions. It takes
// its input from the code keyboard unless the system keyboard is chosen.
class TextArea : public KeyboardAware<QPlainTextEdit>
{
    Q_OBJECT
public:
    explicit TextArea(QWidget *parent = nullptr);

    QString text() const;
    // Replaces the whole text by code: not a user edit, and not an undo step of the widget.
    void setText(const QString &text);

    // IText
    int selectionAnchorPosition() const override { return textCursor().anchor(); }
    int selectionActivePosition() const override { return textCursor().position(); }
    void selectRange(int anchor, int active) override;
    void scrollToRange(int begin = 0, int end = 2147483647) override;
    bool isMultiLine() const override { return true; }
    QChar characterAt(int position) const override;
    // Replaces [begin, end) by text, by code: not a user edit (a key of the code keyboard tells
    // its change by dispatchChange), and the rest of the document is left as it is.
    void replaceRange(int begin, int end, const QString &text) override;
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

private:
    bool m_settingText = false;
};
