/*
 * Joins the text editor to the keyboard handling: the user's edits leave as userChanged, and
 * releases and focus outs are announced once the keyboard-aware base has handled them.
 */
#include "TextArea.h"

TextArea::TextArea(QWidget *parent) : KeyboardAware(parent, KeyboardClient::Moving::Both)
{
    setAccessibleName(QStringLiteral("Text"));
    connect(this, &PieceTextEdit::edited, this, &TextArea::userChanged);
}

void TextArea::scrollToRange(int begin, int end)
{
    const int length = int(text().size());
    // The default end of 2147483647 is cut to the text's length, 20 for a 20-unit text.
    ensureRangeVisible(std::clamp(begin, 0, length), std::clamp(end, 0, length));
}

QPoint TextArea::textOrigin() const
{
    // Only whether the text moved matters: the count of scrolls stands for its offset.
    return viewport()->mapToGlobal(QPoint(0, -scrollCount()));
}

void TextArea::mouseReleaseEvent(QMouseEvent *event)
{
    KeyboardAware::mouseReleaseEvent(event);
    emit pressEnded();
}

void TextArea::focusOutEvent(QFocusEvent *event)
{
    KeyboardAware::focusOutEvent(event);
    emit focusLost();
}

bool TextArea::focusNextPrevChild(bool next)
{
    // Naming QAbstractScrollArea goes past any Tab handling of PieceTextEdit.
    return m_tabChangesFocus ? QAbstractScrollArea::focusNextPrevChild(next) : PieceTextEdit::focusNextPrevChild(next);
}
