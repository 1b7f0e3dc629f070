/*
 * Puts the typing rules in front of the usual input handling. Hardware keys, plain commits of an
 * input method and edits planned by the code keyboard are turned into a Typed value and offered to
 * the rules; a true answer ends the matter, while false, or having no rules, sends the input down
 * the usual way. The rest passes changes, mouse releases and focus losses on as signals, the base
 * class acting first.
 */
#include "TextArea.h"

#include "components/keyboard/KeyEdit.h"

#include <QInputMethodEvent>
#include <QKeyEvent>

TextArea::TextArea(QWidget *parent) : KeyboardAware(parent, KeyboardClient::Moving::Both)
{
    setAccessibleName(QStringLiteral("Text"));
    connect(this, &PieceTextEdit::edited, this, &TextArea::userChanged);
}

void TextArea::scrollToRange(int begin, int end)
{
    const int length = int(text().size());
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
    // Naming QAbstractScrollArea passes over the editor's own override, so Tab moves the focus as
    // in other widgets.
    return m_tabChangesFocus ? QAbstractScrollArea::focusNextPrevChild(next) : PieceTextEdit::focusNextPrevChild(next);
}

bool TextArea::applyTyped(const KeyEdit &edit)
{
    if (!m_typingRules) return false;
    // Only a backspace plans an empty text.
    if (edit.text.isEmpty()) return m_typingRules({Typed::Backspace, {}});
    return m_typingRules({Typed::Text, edit.text == u"\n" ? QStringLiteral("\r") : edit.text});
}

void TextArea::keyPressEvent(QKeyEvent *event)
{
    // Shift and the keypad still count as plain typing; with Ctrl, Alt or Meta held the rules are
    // not asked, so shortcuts keep working.
    const Qt::KeyboardModifiers others = event->modifiers() & ~(Qt::KeypadModifier | Qt::ShiftModifier);
    if (m_typingRules && others == Qt::NoModifier) {
        std::optional<Typed> typed;
        if (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) typed = Typed{Typed::Text, QStringLiteral("\r")};
        else if (event->key() == Qt::Key_Backspace) typed = Typed{Typed::Backspace, {}};
        else if (!event->text().isEmpty() && event->text()[0].isPrint()) typed = Typed{Typed::Text, event->text()};
        if (typed && m_typingRules(*typed)) return event->accept();
    }
    KeyboardAware::keyPressEvent(event);
}

void TextArea::inputMethodEvent(QInputMethodEvent *event)
{
    // A commit that replaces text around the caret, or leaves a composition open, is not plain
    // typing and skips the rules.
    const bool plainCommit = event->preeditString().isEmpty() && !event->commitString().isEmpty()
                             && event->replacementStart() == 0 && event->replacementLength() == 0;
    if (m_typingRules && plainCommit) {
        // A composition shown so far ends here, whatever the rules do with the text.
        QInputMethodEvent ended;
        KeyboardAware::inputMethodEvent(&ended);
        QString text = event->commitString();
        text.replace(QLatin1String("\r\n"), QLatin1String("\r")).replace(u'\n', u'\r');
        if (m_typingRules({Typed::Text, text})) return event->accept();
    }
    KeyboardAware::inputMethodEvent(event);
}
