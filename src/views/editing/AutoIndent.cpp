/*
 * Plans the edits that keep indentation when a line is broken or a closing bracket is typed,
 * without changing the text itself. Both lineBreak() and closer() find the line with lineStart(),
 * look at its leading blanks and ask unit() how much one level is. They return the range to
 * replace, its replacement and the selection afterwards, here a plain caret.
 */
#include "AutoIndent.h"

#include "views/editing/BracketMatcher.h"

#include <algorithm>
#include <map>

namespace {
constexpr int linesLookedAt = 200;
constexpr int charactersLookedAt = 64 * 1024;

bool isBreak(QChar c) { return c == u'\r' || c == u'\n'; }
bool isBlank(QChar c) { return c == u' ' || c == u'\t'; }
} // namespace

namespace AutoIndent {

int lineStart(const SharedText &text, int position)
{
    // A piece at a time, both breaks at once: a minified line of megabytes is read once.
    int start = 0;
    text.visitBackward(0, std::clamp(position, 0, int(text.size())), [&](QStringView piece, qsizetype from) {
        const auto found = std::find_if(piece.rbegin(), piece.rend(), isBreak);
        if (found == piece.rend()) return false;
        // The distance to rend() counts the characters up to and including the break: for "ab\rcd"
        // read from 10 it is 3, so the line starts at 13.
        start = int(from + (piece.rend() - found));
        return true;
    });
    return start;
}

QString unit(const SharedText &text, int start)
{
    for (int i = start; i < text.size() && isBlank(text[i]); ++i)
        if (text[i] == u'\t') return QStringLiteral("\t");
    // Steps between the indentations of successive non-blank lines, in the first lines only.
    const QString head = text.mid(0, charactersLookedAt);
    std::map<int, int> steps;
    int previous = -1;
    int lines = 0;
    const int end = int(head.size());
    for (int i = 0; i < end && lines < linesLookedAt; ++lines) {
        int spaces = 0;
        while (i < end && head[i] == u' ') ++spaces, ++i;
        // A line with a tab right after its spaces counts as blank too, so tab indentation does
        // not distort the steps.
        const bool blankLine = i >= end || isBreak(head[i]) || head[i] == u'\t';
        while (i < end && !isBreak(head[i])) ++i;
        // Steps over one break character; in "\r\n" the second then passes as an empty line, which
        // uses up one of the lines looked at.
        ++i;
        if (blankLine) continue;
        // Only deeper lines count: indentations 0, 4, 8, 4, 6 give step 4 twice and step 2 once,
        // so the level is 4.
        if (previous >= 0 && spaces > previous) ++steps[spaces - previous];
        previous = spaces;
    }
    int best = 0;
    int count = 0;
    for (const auto &[step, seen] : steps)
        if (seen > count) best = step, count = seen; // ties go to the smaller step
    return QString(best > 0 && best <= 16 ? best : 4, u' ');
}

PlannedEdit lineBreak(const SharedText &text, int begin, int end)
{
    const int start = lineStart(text, begin);
    // Stops at begin, so a break inside the indentation carries over only the blanks before it.
    int blanks = start;
    while (blanks < begin && isBlank(text[blanks])) ++blanks;
    const QString indent = text.mid(start, blanks - start);
    int last = begin; // the last non-blank before the caret, on its line
    while (last > start && isBlank(text[last - 1])) --last;
    const QChar before = last > start ? text[last - 1] : QChar();
    if (!BracketMatcher::isOpener(before)) {
        const QString inserted = u'\r' + indent;
        const int caret = begin + int(inserted.size());
        return {begin, end, inserted, caret, caret};
    }
    const QString inner = indent + unit(text, start);
    int next = end; // the first non-blank after the selection, on its line
    while (next < text.size() && isBlank(text[next])) ++next;
    // Breaking "  if {}" between the brackets with a level of 4 puts the caret at 6 + 1 + 6 = 13,
    // and the closer goes on its own line behind two spaces.
    const int caret = begin + 1 + int(inner.size());
    if (next < text.size() && text[next] == BracketMatcher::partnerOf(before))
        return {begin, next, u'\r' + inner + u'\r' + indent, caret, caret}; // the closer on its own line
    return {begin, end, u'\r' + inner, caret, caret};
}

std::optional<PlannedEdit> closer(const SharedText &text, int caret, QChar closer)
{
    if (!BracketMatcher::isCloser(closer)) return std::nullopt;
    const int start = lineStart(text, caret);
    // At the line's start there is no indentation to take off, and text[caret - 1] below needs a
    // character on this line.
    if (start == caret) return std::nullopt;
    for (int i = start; i < caret; ++i)
        if (!isBlank(text[i])) return std::nullopt;
    int removed = 0;
    if (text[caret - 1] == u'\t') {
        removed = 1;
    } else {
        const QString level = unit(text, start);
        // The line can hold a tab further left and still end in spaces; up to four of them then
        // stand for one level.
        const int width = level == u"\t" ? 4 : int(level.size());
        while (removed < width && caret - removed > start && text[caret - removed - 1] == u' ') ++removed;
    }
    // With six spaces, a level of 4 and the caret at 6, [2, 6) becomes the closer and the caret
    // ends at 3.
    const int after = caret - removed + 1;
    return PlannedEdit{caret - removed, caret, QString(closer), after, after};
}

} // namespace AutoIndent
