#pragma once
#include <QAccessibleWidget>
#include <functional>

class PieceTextEdit;

// What a screen reader sees of a text area: an editable multi-line text that it reads by range,
// by character, word, line (a row as shown) and paragraph, with its caret, selection and
// character boxes, and that it can edit as the user does (undo takes its edits back). Every
// answer reads only the part of the text it gives; line breaks come as "\n".
class TextAreaAccessible : public QAccessibleWidget,
                           public QAccessibleTextInterface,
                           public QAccessibleEditableTextInterface
{
public:
    explicit TextAreaAccessible(PieceTextEdit *area);

    // Makes every text area answer screen readers and tells them of its changes, caret and
    // selection, while one listens.
    static void announceChanges(PieceTextEdit *area);
    // Where the text areas' events go: screen readers through Qt, or a test's own listener
    // instead, which hears every event; an empty listener gives them back to screen readers.
    using Listener = std::function<void(QAccessibleEvent *)>;
    static void listenInstead(Listener listener);

    void *interface_cast(QAccessible::InterfaceType type) override;
    QAccessible::State state() const override;

    // QAccessibleTextInterface
    void selection(int selectionIndex, int *startOffset, int *endOffset) const override;
    int selectionCount() const override;
    void addSelection(int startOffset, int endOffset) override;
    void removeSelection(int selectionIndex) override;
    void setSelection(int selectionIndex, int startOffset, int endOffset) override;
    int cursorPosition() const override;
    void setCursorPosition(int position) override;
    QString text(QAccessible::Text kind) const override;
    QString text(int startOffset, int endOffset) const override;
    QString textBeforeOffset(int offset, QAccessible::TextBoundaryType boundary, int *startOffset,
                             int *endOffset) const override;
    QString textAfterOffset(int offset, QAccessible::TextBoundaryType boundary, int *startOffset,
                            int *endOffset) const override;
    QString textAtOffset(int offset, QAccessible::TextBoundaryType boundary, int *startOffset,
                         int *endOffset) const override;
    int characterCount() const override;
    QRect characterRect(int offset) const override;
    int offsetAtPoint(const QPoint &point) const override;
    void scrollToSubstring(int startIndex, int endIndex) override;
    QString attributes(int offset, int *startOffset, int *endOffset) const override;

    // QAccessibleEditableTextInterface
    void deleteText(int startOffset, int endOffset) override;
    void insertText(int offset, const QString &text) override;
    void replaceText(int startOffset, int endOffset, const QString &text) override;

private:
    using Range = std::pair<int, int>;
    PieceTextEdit *area() const;
    // The unit of the boundary that holds offset.
    Range unitAround(int offset, QAccessible::TextBoundaryType boundary) const;
    // offset as a position: -1 is the end of the text, -2 the caret; nothing outside the text.
    std::optional<int> position(int offset) const;
    QString answer(std::optional<Range> range, int *startOffset, int *endOffset) const;
};
