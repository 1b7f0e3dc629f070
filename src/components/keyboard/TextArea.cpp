#include "TextArea.h"

#include <QScrollBar>
#include <QTextBlock>

TextArea::TextArea(QWidget *parent)
    : KeyboardAware(parent, KeyboardClient::Moving::Both)
{
    setUndoRedoEnabled(false); // the editor keeps its own history of whole texts
    // In a field Tab moves the focus; the editor's main text area types it instead.
    setTabChangesFocus(true);
    setAccessibleName(QStringLiteral("Text"));
    connect(document(), &QTextDocument::contentsChange, this, [this](int, int removed, int added) {
        if (!m_settingText && (removed || added)) emit userChanged();
    });
}

QString TextArea::text() const
{
    // Raw text keeps non-breaking spaces, which toPlainText() would turn into plain ones.
    QString text = document()->toRawText();
    text.replace(QChar::ParagraphSeparator, QLatin1Char('\r'));
    return text;
}

void TextArea::setText(const QString &text)
{
    QString plain = text;
    plain.replace(QLatin1Char('\r'), QLatin1Char('\n'));
    m_settingText = true;
    setPlainText(plain);
    m_settingText = false;
}

void TextArea::selectRange(int anchor, int active)
{
    const int length = document()->characterCount() - 1;
    QTextCursor cursor(document());
    cursor.setPosition(std::clamp(anchor, 0, length));
    cursor.setPosition(std::clamp(active, 0, length), QTextCursor::KeepAnchor);
    setTextCursor(cursor);
}

void TextArea::scrollToRange(int, int) { ensureCursorVisible(); }

QChar TextArea::characterAt(int position) const { return document()->characterAt(position); }

void TextArea::replaceRange(int begin, int end, const QString &text)
{
    const int length = document()->characterCount() - 1;
    QTextCursor cursor(document());
    cursor.setPosition(std::clamp(begin, 0, length));
    cursor.setPosition(std::clamp(end, 0, length), QTextCursor::KeepAnchor);
    QString plain = text;
    plain.replace(QLatin1Char('\r'), QLatin1Char('\n'));
    m_settingText = true;
    cursor.insertText(plain);
    m_settingText = false;
}

QPoint TextArea::textOrigin() const
{
    return viewport()->mapToGlobal(QPoint(-horizontalScrollBar()->value(), -verticalScrollBar()->value()));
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
