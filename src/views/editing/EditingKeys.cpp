/*
 * Connects the typing rules and the bracket matcher to the text area. Each key goes through
 * typed(), which asks the rules for a planned edit and carries it out, while marks() turns the
 * bracket beside the caret and its partner into highlights. Matching relies on the colouring
 * engine's spans, so it waits until those belong to the latest request.
 */
#include "EditingKeys.h"

#include "views/EditorColouring.h"
#include "components/textedit/TextArea.h"

#include <QPen>
#include <algorithm>

namespace {
// The slot's index in categorySlots; a slot not listed there gives the table's size, which is no
// valid index.
int categoryOf(XMLCodeHinting::Slot slot)
{
    const auto &table = XMLCodeHinting::categorySlots;
    return int(std::find(table.begin(), table.end(), slot) - table.begin());
}
constexpr QRgb unmatchedColour = 0xE53935;
} // namespace

EditingKeys::EditingKeys(const EditorParts &parts) : QObject(&parts.view), m_parts(parts)
{
    m_parts.textArea.setTypingRules([this](const TextArea::Typed &key) { return typed(key); });
}

void EditingKeys::follow(const EditingOptions &options)
{
    // Compared before the new values are assigned below, since afterwards no difference would
    // show.
    if (m_rules.autoIndent != options.autoIndent() || m_rules.closePairs != options.closePairs()) m_rules.forget();
    m_rules.autoIndent = options.autoIndent();
    m_rules.closePairs = options.closePairs();
    m_matchBracket = options.matchBracket();
    m_parts.textArea.viewport()->update();
}

// Returns true when the key was handled here, false when no rule applies and the text was left
// untouched.
bool EditingKeys::typed(const TextArea::Typed &key)
{
    if (!m_rules.active()) return false;
    TextArea *textArea = &m_parts.textArea;
    const int anchor = textArea->selectionAnchorPosition();
    const int caret = textArea->selectionActivePosition();
    const std::optional<PlannedEdit> edit = key.kind == TextArea::Typed::Backspace
        ? m_rules.backspace(textArea->text(), anchor, caret)
        : m_rules.typed(textArea->text(), anchor, caret, key.text);
    if (!edit) return false;
    // An empty range with empty text only moves the caret, as when stepping over a closer.
    const bool changes = edit->begin != edit->end || !edit->text.isEmpty();
    textArea->replaceRange(edit->begin, edit->end, edit->text);
    textArea->selectRange(edit->anchor, edit->caret);
    textArea->scrollToRange(edit->caret, edit->caret);
    // Must follow the replacement, because the rules are told the text's new length.
    m_rules.applied(*edit, int(textArea->text().size()));
    // As the user's own typing: history, colouring and completion follow. Stepping over a
    // closer changes nothing in the text.
    if (changes) textArea->dispatchChange();
    return true;
}

BracketMatch EditingKeys::bracketMatch() const
{
    const TextArea *textArea = &m_parts.textArea;
    const XMLCodeHinting *engine = m_parts.colouring.engine();
    // Spans from an older request could lie at the wrong positions in the present text.
    if (!m_matchBracket || !engine || engine->acceptedRequest() != m_parts.colouring.latestRequest()) return {};
    const int caret = textArea->selectionActivePosition();
    if (textArea->selectionAnchorPosition() != caret) return {};
    const SharedText &text = textArea->text();
    // A match may scan a long way, so the last result is kept until the request, caret or length
    // differs.
    if (m_found.colouring != m_parts.colouring.latestRequest() || m_found.caret != caret || m_found.length != text.size()) {
        const HeldColours &ranges = engine->acceptedMatch();
        const std::vector<BracketMatcher::Spans> notCode{&ranges.category(categoryOf(XMLCodeHinting::String)),
                                                         &ranges.category(categoryOf(XMLCodeHinting::Comment))};
        m_found = {m_parts.colouring.latestRequest(), caret, text.size(), BracketMatcher::match(text, caret, notCode)};
    }
    return m_found.match;
}

std::vector<PieceTextEdit::Mark> EditingKeys::marks() const
{
    const BracketMatch match = bracketMatch();
    if (!match.found()) return {};
    // The text's own colour, faint, reads on either background; an unmatched bracket is red.
    QColor ink = match.matched() ? m_parts.textArea.palette().color(QPalette::Text) : QColor(unmatchedColour);
    QTextCharFormat format;
    QColor fill = ink;
    fill.setAlpha(match.matched() ? 72 : 96);
    format.setBackground(fill);
    ink.setAlpha(200);
    format.setProperty(QTextFormat::OutlinePen, QPen(ink, 1));
    // Each mark covers one character: a bracket at 4 with its partner at 9 gives [4, 5) and [9,
    // 10).
    std::vector<PieceTextEdit::Mark> marks{{match.bracket, match.bracket + 1, format}};
    if (match.matched()) marks.push_back({match.partner, match.partner + 1, format});
    return marks;
}
