/*
 * Makes the plain text editor readable and editable by screen readers, in two halves. The
 * announcer follows the editor's signals and turns changes, caret moves and selection changes into
 * accessibility events while someone listens. The interface answers questions the other way:
 * position resolves an offset, unitAround finds the range around it, and answer fills the out
 * parameters and the text. Both halves use the editor's own offsets. Edits asked for by a reader
 * go in as user edits, so they come back to it through the announcer.
 */
#include "TextAreaAccessible.h"

#include "components/textedit/PieceTextEdit.h"
#include "components/textedit/TextSegments.h"

#include <QScrollBar>

namespace {
using TextSegments::Range;

// The most of a change an event carries: a reader speaks a short change, and a huge one (a
// document opened, a block pasted) is told by its start rather than copied whole per event.
constexpr int reportedLength = 4096;

// A listener set here gets the events in place of the platform, and counts as a reader being
// present.
TextAreaAccessible::Listener &testListener()
{
    static TextAreaAccessible::Listener listener;
    return listener;
}

bool readerListens() { return testListener() || QAccessible::isActive(); }

void tell(QAccessibleEvent &event)
{
    if (testListener()) testListener()(&event);
    else QAccessible::updateAccessibility(&event);
}

QString reported(const SharedText &text, int begin, int length)
{
    // The length is cut before it is added: 10000 characters inserted at 50 are read as [50,
    // 4146).
    return TextSegments::readable(text, begin, begin + std::min(length, reportedLength));
}

// Sends a text area's changes, caret moves and selection changes to screen readers, while one
// listens. It keeps the text as last told then, so that a removed text can be told too.
class ChangeAnnouncer : public QObject
{
public:
    explicit ChangeAnnouncer(PieceTextEdit *area) : QObject(area), m_area(area)
    {
        connect(area, &PieceTextEdit::replaced, this, &ChangeAnnouncer::replaced);
        connect(area, &PieceTextEdit::textReset, this, &ChangeAnnouncer::reset);
        connect(area, &PieceTextEdit::caretMoved, this, &ChangeAnnouncer::caretMoved);
    }

private:
    // Asking has a side effect: a change made while nobody listens drops the kept text. So when a
    // text is kept, it is the one from just before the current change, and offsets into it are
    // right.
    bool listening()
    {
        if (readerListens()) return true;
        m_told.reset(); // nobody reads it: no version is held
        return false;
    }

    void replaced(int begin, int removed, int added)
    {
        if (!listening()) return;
        tellChange(begin, removed, added);
    }

    void reset()
    {
        if (!listening()) return;
        const SharedText &now = m_area->text();
        if (!m_told) return tellChange(0, 0, int(now.size()));
        // Undo, redo and replacing all change a middle: only that is told.
        const qsizetype prefix = SharedText::commonPrefix(*m_told, now);
        // The suffix is counted with the prefix known, as the two must not overlap. From "abcd" to
        // "abXd" the prefix is 2 and the suffix 1, so one character removed and one added are told
        // at 2.
        const qsizetype suffix = SharedText::commonSuffix(*m_told, now, prefix);
        tellChange(int(prefix), int(m_told->size() - prefix - suffix), int(now.size() - prefix - suffix));
    }

    void tellChange(int begin, int removed, int added)
    {
        const SharedText &now = m_area->text();
        // A reader that came in since the last change has no removed text to hear: it is blanks.
        const QString removedText =
            m_told ? reported(*m_told, begin, removed) : QString(std::min(removed, reportedLength), u' ');
        const QString addedText = reported(now, begin, added);
        const int caret = m_area->selectionActivePosition();
        if (removed > 0 && added > 0) {
            QAccessibleTextUpdateEvent event(m_area, begin, removedText, addedText);
            event.setCursorPosition(caret);
            tell(event);
        } else if (removed > 0) {
            QAccessibleTextRemoveEvent event(m_area, begin, removedText);
            event.setCursorPosition(caret);
            tell(event);
        } else if (added > 0) {
            QAccessibleTextInsertEvent event(m_area, begin, addedText);
            // The event would otherwise assume the caret at the end of the text it carries, which
            // is wrong for a text cut short or inserted elsewhere.
            event.setCursorPosition(caret);
            tell(event);
        }
        // Kept last, since the removed text above is read from the previous version.
        m_told = now;
    }

    void caretMoved()
    {
        const int anchor = m_area->selectionAnchorPosition();
        const int position = m_area->selectionActivePosition();
        const Range selection = std::minmax(anchor, position);
        const bool moved = position != m_position;
        // Two empty selections count as equal even at different places: a caret going from 3 to 5
        // sends a cursor event only. Collapsing [3, 7) to its caret at 7 sends a selection event
        // only, as the caret did not move.
        const bool selectionChanged = selection != m_selection && (selection.first != selection.second || m_selection.first != m_selection.second);
        // Stored even while nobody listens, so a reader that starts later hears the next move
        // measured from the true caret.
        m_position = position;
        m_selection = selection;
        if (!listening()) return;
        if (selectionChanged) {
            QAccessibleTextSelectionEvent event(m_area, selection.first, selection.second);
            event.setCursorPosition(position);
            tell(event);
        }
        if (moved) {
            QAccessibleTextCursorEvent event(m_area, position);
            tell(event);
        }
    }

    PieceTextEdit *m_area;
    std::optional<SharedText> m_told;
    int m_position = 0;
    Range m_selection{0, 0};
};

// The cast decides, not the class name Qt passes, so subclasses such as TextArea are served too;
// null leaves the object to other factories.
QAccessibleInterface *textAreaFactory(const QString &, QObject *object)
{
    auto *area = qobject_cast<PieceTextEdit *>(object);
    return area ? new TextAreaAccessible(area) : nullptr;
}
} // namespace

TextAreaAccessible::TextAreaAccessible(PieceTextEdit *area) : QAccessibleWidget(area, QAccessible::EditableText) {}

void TextAreaAccessible::announceChanges(PieceTextEdit *area)
{
    // The factory is for the whole program and goes in once; the announcer is for one area. A
    // second call for the same area would have its changes told twice.
    static const bool installed = [] {
        QAccessible::installFactory(textAreaFactory);
        return true;
    }();
    Q_UNUSED(installed);
    new ChangeAnnouncer(area);
}

void TextAreaAccessible::listenInstead(Listener listener) { testListener() = std::move(listener); }

PieceTextEdit *TextAreaAccessible::area() const { return static_cast<PieceTextEdit *>(widget()); }

// The casts matter because the result is a void pointer: each base has its own address within the
// object, so a plain this would not do.
void *TextAreaAccessible::interface_cast(QAccessible::InterfaceType type)
{
    if (type == QAccessible::TextInterface) return static_cast<QAccessibleTextInterface *>(this);
    if (type == QAccessible::EditableTextInterface) return static_cast<QAccessibleEditableTextInterface *>(this);
    return QAccessibleWidget::interface_cast(type);
}

QAccessible::State TextAreaAccessible::state() const
{
    QAccessible::State state = QAccessibleWidget::state();
    state.editable = true;
    state.multiLine = true;
    state.selectableText = true;
    return state;
}

// ---- selection and caret

void TextAreaAccessible::selection(int selectionIndex, int *startOffset, int *endOffset) const
{
    *startOffset = *endOffset = 0;
    if (selectionIndex != 0 || selectionCount() == 0) return;
    // minmax returns references to the two temporaries, which live until this statement ends; the
    // pair must not be kept in a variable declared auto.
    std::tie(*startOffset, *endOffset) = std::minmax(area()->selectionAnchorPosition(), area()->selectionActivePosition());
}

int TextAreaAccessible::selectionCount() const
{
    return area()->selectionAnchorPosition() != area()->selectionActivePosition() ? 1 : 0;
}

// The area holds one selection: adding one replaces it.
void TextAreaAccessible::addSelection(int startOffset, int endOffset) { setSelection(0, startOffset, endOffset); }

void TextAreaAccessible::removeSelection(int selectionIndex)
{
    if (selectionIndex == 0) setCursorPosition(area()->selectionActivePosition());
}

void TextAreaAccessible::setSelection(int selectionIndex, int startOffset, int endOffset)
{
    // The start becomes the anchor and the end the caret, so a reversed pair such as 8, 3 leaves
    // the caret at 3.
    if (selectionIndex == 0) area()->selectRange(startOffset, endOffset);
}

int TextAreaAccessible::cursorPosition() const { return area()->selectionActivePosition(); }

void TextAreaAccessible::setCursorPosition(int position) { area()->selectRange(position, position); }

// ---- text

QString TextAreaAccessible::text(QAccessible::Text kind) const { return QAccessibleWidget::text(kind); }

QString TextAreaAccessible::text(int startOffset, int endOffset) const
{
    return TextSegments::readable(area()->text(), startOffset, endOffset);
}

int TextAreaAccessible::characterCount() const { return int(area()->text().size()); }

std::optional<int> TextAreaAccessible::position(int offset) const
{
    // The two negative offsets are the ones IAccessible2 reserves for the length and the caret.
    // The length itself is valid too, as the place after the last character: in a text of 10, 10
    // passes and 11 does not.
    if (offset == -1) return characterCount();
    if (offset == -2) return cursorPosition();
    if (offset < 0 || offset > characterCount()) return std::nullopt;
    return offset;
}

TextAreaAccessible::Range TextAreaAccessible::unitAround(int offset, QAccessible::TextBoundaryType boundary) const
{
    const SharedText &text = area()->text();
    switch (boundary) {
    case QAccessible::CharBoundary: return TextSegments::around(text, offset, TextSegments::Unit::Character);
    case QAccessible::WordBoundary: return TextSegments::around(text, offset, TextSegments::Unit::Word);
    case QAccessible::SentenceBoundary: return TextSegments::around(text, offset, TextSegments::Unit::Sentence);
    case QAccessible::ParagraphBoundary: return TextSegments::around(text, offset, TextSegments::Unit::Paragraph);
    case QAccessible::LineBoundary: {
        // A row as shown, with the line break when it ends its line.
        const auto [begin, end] = area()->rowAt(offset);
        // In "ab\rcd", offset 1 lies in row [0, 2) and gives [0, 3), so the next row starts at 3
        // and the break belongs to one row.
        return {begin, end + (text.at(end) == u'\r' ? 1 : 0)};
    }
    case QAccessible::NoBoundary: break;
    }
    return {0, characterCount()};
}

QString TextAreaAccessible::answer(std::optional<Range> range, int *startOffset, int *endOffset) const
{
    // An offset that position refuses is answered with -1, -1 and an empty text, which tells it
    // from a valid but empty range.
    if (!range) {
        *startOffset = *endOffset = -1;
        return {};
    }
    std::tie(*startOffset, *endOffset) = *range;
    return text(range->first, range->second);
}

QString TextAreaAccessible::textAtOffset(int offset, QAccessible::TextBoundaryType boundary, int *startOffset,
                                         int *endOffset) const
{
    const std::optional<int> at = position(offset);
    return answer(at ? std::optional(unitAround(*at, boundary)) : std::nullopt, startOffset, endOffset);
}

QString TextAreaAccessible::textBeforeOffset(int offset, QAccessible::TextBoundaryType boundary, int *startOffset,
                                             int *endOffset) const
{
    const std::optional<int> at = position(offset);
    if (!at) return answer(std::nullopt, startOffset, endOffset);
    const auto around = [&](int from) { return unitAround(from, boundary); };
    return answer(TextSegments::before(around(*at), around), startOffset, endOffset);
}

QString TextAreaAccessible::textAfterOffset(int offset, QAccessible::TextBoundaryType boundary, int *startOffset,
                                            int *endOffset) const
{
    const std::optional<int> at = position(offset);
    if (!at) return answer(std::nullopt, startOffset, endOffset);
    const auto around = [&](int from) { return unitAround(from, boundary); };
    const bool lineLike = boundary == QAccessible::LineBoundary || boundary == QAccessible::ParagraphBoundary;
    return answer(TextSegments::after(around(*at), lineLike, around), startOffset, endOffset);
}

QString TextAreaAccessible::attributes(int offset, int *startOffset, int *endOffset) const
{
    Q_UNUSED(offset);
    // No attributes are told: the colours are the program's, not the document's.
    *startOffset = 0;
    *endOffset = characterCount();
    return {};
}

// ---- geometry

QRect TextAreaAccessible::characterRect(int offset) const
{
    const QRect box = area()->characterRect(offset);
    // Off screen the box stays empty; mapping it would give it a place on the screen.
    if (box.isEmpty()) return {};
    return {area()->viewport()->mapToGlobal(box.topLeft()), box.size()};
}

int TextAreaAccessible::offsetAtPoint(const QPoint &point) const
{
    const QPoint local = area()->viewport()->mapFromGlobal(point);
    // positionAt gives the nearest position for a point, so points outside the viewport are
    // refused here first.
    return area()->viewport()->rect().contains(local) ? area()->positionAt(local) : -1;
}

void TextAreaAccessible::scrollToSubstring(int startIndex, int endIndex) { area()->ensureRangeVisible(startIndex, endIndex); }

// ---- edits, as the user's own

void TextAreaAccessible::deleteText(int startOffset, int endOffset) { area()->insertText(startOffset, endOffset, QString()); }

// An empty range at offset makes the replacement a pure insertion.
void TextAreaAccessible::insertText(int offset, const QString &text) { area()->insertText(offset, offset, text); }

void TextAreaAccessible::replaceText(int startOffset, int endOffset, const QString &text)
{
    area()->insertText(startOffset, endOffset, text);
}
