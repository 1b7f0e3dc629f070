#pragma once
#include <QPlainTextEdit>

// The multi-line text control. Its text holds each line break as a single "\r"; positions are
// UTF-16 code units of that text, so they equal the document's character positions.
class TextArea : public QPlainTextEdit
{
    Q_OBJECT
public:
    explicit TextArea(QWidget *parent = nullptr);

    QString text() const;
    // Replaces the whole text by code: not a user edit, and not an undo step of the widget.
    void setText(const QString &text);

    int selectionAnchorPosition() const { return textCursor().anchor(); }
    int selectionActivePosition() const { return textCursor().position(); }
    void selectRange(int anchor, int active);
    // Scrolls so that [begin, end) is in view; the selection does not move.
    void scrollToRange(int begin, int end);

signals:
    // The user changed the text (typing, pasting, deleting); assignments by code do not count.
    void userChanged();
    void pressEnded();
    void focusLost();

protected:
    void mouseReleaseEvent(QMouseEvent *event) override;
    void focusOutEvent(QFocusEvent *event) override;

private:
    bool m_settingText = false;
};
