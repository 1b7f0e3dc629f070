#include "TextInput.h"

#include <QApplication>
#include <QKeyEvent>

TextInput::TextInput(QWidget *parent) : KeyboardAware(parent, KeyboardClient::Moving::Horizontally) {}

QPoint TextInput::textOrigin() const
{
    // Where the text's first character would be on screen: it moves when the field scrolls.
    const int caretX = cursorRect().center().x();
    const int advance = fontMetrics().horizontalAdvance(text().left(cursorPosition()));
    return mapToGlobal(QPoint(caretX - advance, 0));
}

int TextInput::selectionAnchorPosition() const
{
    if (!hasSelectedText()) return cursorPosition();
    return cursorPosition() == selectionStart() ? selectionEnd() : selectionStart();
}

void TextInput::selectRange(int anchor, int active)
{
    const int length = int(text().size());
    anchor = std::clamp(anchor, 0, length);
    active = std::clamp(active, 0, length);
    if (anchor == active) setCursorPosition(active);
    else setSelection(anchor, active - anchor);
}

QChar TextInput::characterAt(int position) const
{
    return position >= 0 && position < text().size() ? text().at(position) : QChar();
}

void TextInput::replaceRange(int begin, int end, const QString &replacement)
{
    // The edit goes through the field's own editing, so that its undo keeps it; the change is
    // told once, by dispatchChange.
    const QString before = text();
    const QSignalBlocker quiet(this);
    setSelection(begin, end - begin);
    insert(replacement);
    m_replaced = text() != before;
}

void TextInput::dispatchChange()
{
    if (std::exchange(m_replaced, false)) emit textChanged(text());
    emit textEdited(text());
}

void TextInput::dispatchEnter()
{
    QKeyEvent enter(QEvent::KeyPress, Qt::Key_Return, Qt::NoModifier);
    QApplication::sendEvent(this, &enter);
}
