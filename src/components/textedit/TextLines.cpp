#include "TextLines.h"

#include <algorithm>

namespace {
constexpr QChar lineBreak = u'\r';
} // namespace

const SharedText TextLines::noText;

void TextLines::reset(const SharedText &text)
{
    m_text = &text;
    m_before.assign(1, 0);
    m_after.clear();
    appendStarts(0, text.size(), m_before);
    countPieces();
}

void TextLines::appendStarts(qsizetype begin, qsizetype end, std::vector<int> &starts) const
{
    m_text->visit(begin, end, [&](QStringView piece, qsizetype start) {
        for (qsizetype at = piece.indexOf(lineBreak); at >= 0; at = piece.indexOf(lineBreak, at + 1))
            starts.push_back(int(start + at + 1));
    });
}

void TextLines::change(int position, int removed, int added)
{
    // The distances from the end after the change are those before it: the gap goes to position.
    const int oldSize = int(m_text->size()) - added + removed;
    while (m_before.back() > position) {
        m_after.push_back(oldSize - m_before.back());
        m_before.pop_back();
    }
    while (!m_after.empty() && oldSize - m_after.back() <= position) {
        m_before.push_back(oldSize - m_after.back());
        m_after.pop_back();
    }
    const int firstLine = int(m_before.size()) - 1; // its start stays where it is
    int lastLine = firstLine;
    // Line starts within the replaced characters go, those of the inserted ones come.
    for (; !m_after.empty() && oldSize - m_after.back() <= position + removed; ++lastLine) m_after.pop_back();
    appendStarts(position, position + added, m_before);
    const int countBefore = lineCount() - (int(m_before.size()) - 1 - firstLine) + (lastLine - firstLine);

    // Only the lines the change touched are measured again; the long lines after them move.
    const int movedBy = lineCount() - countBefore;
    const auto isBefore = [](const Long &entry, int line) { return entry.line < line; };
    const auto from = std::lower_bound(m_long.begin(), m_long.end(), firstLine, isBefore);
    const auto to = std::lower_bound(from, m_long.end(), lastLine + 1, isBefore);
    for (auto it = to; it != m_long.end(); ++it) it->line += movedBy;
    const std::size_t index = std::size_t(from - m_long.begin());
    if (movedBy == 0 && firstLine == lastLine && to - from == 1) {
        // Within one long line: its other pieces stay as they were.
        followCuts(*from, position, removed, added);
        if (from->cuts.empty()) m_long.erase(from);
        countExtras(index);
        return;
    }
    std::vector<Long> touched;
    for (int line = firstLine; line <= lastLine + movedBy; ++line)
        if (auto cuts = freshCuts(line); !cuts.empty()) touched.push_back({line, 0, std::move(cuts)});
    m_long.insert(m_long.erase(from, to), touched.begin(), touched.end());
    countExtras(index);
}

int TextLines::lineStart(int line) const
{
    const int before = int(m_before.size());
    return line < before ? m_before[line] : int(m_text->size()) - m_after[m_after.size() - 1 - (line - before)];
}

int TextLines::lineEnd(int line) const { return line + 1 < lineCount() ? lineStart(line + 1) - 1 : int(m_text->size()); }

int TextLines::lineOf(int position) const
{
    const int size = int(m_text->size());
    if (m_after.empty() || position < size - m_after.back())
        return int(std::upper_bound(m_before.begin(), m_before.end(), position) - m_before.begin()) - 1;
    // The nearest start at or before position is the smallest distance from the end at least this.
    const auto at = std::lower_bound(m_after.begin(), m_after.end(), size - position);
    return int(m_before.size() + m_after.size()) - 1 - int(at - m_after.begin());
}

bool TextLines::splitsPair(int at) const
{
    return at > 0 && at < m_text->size() && m_text->at(at - 1).isHighSurrogate() && m_text->at(at).isLowSurrogate();
}

std::vector<int> TextLines::freshCuts(int line) const
{
    const int start = lineStart(line);
    const int length = lineEnd(line) - start;
    std::vector<int> cuts;
    for (int k = pieceLength; k < length; k += pieceLength) cuts.push_back(splitsPair(start + k) ? k - 1 : k);
    return cuts;
}

void TextLines::followCuts(Long &entry, int position, int removed, int added) const
{
    const int start = lineStart(entry.line);
    const int length = lineEnd(entry.line) - start;
    const int at = position - start;
    std::vector<int> cuts;
    cuts.reserve(entry.cuts.size() + 2);
    for (int cut : entry.cuts) {
        const int moved = cut <= at ? cut : cut < at + removed ? -1 : cut + added - removed;
        if (moved > 0 && moved < length && (cuts.empty() || moved > cuts.back())) cuts.push_back(moved);
    }
    // The piece the edit falls in, [begin, end).
    auto next = std::upper_bound(cuts.begin(), cuts.end(), at);
    const int begin = next == cuts.begin() ? 0 : *(next - 1);
    const int end = next == cuts.end() ? length : *next;
    if (end - begin > 2 * pieceLength) {
        std::vector<int> inside;
        for (int k = begin + pieceLength; end - k > pieceLength / 2; k += pieceLength)
            inside.push_back(splitsPair(start + k) ? k - 1 : k);
        cuts.insert(next, inside.begin(), inside.end());
    } else if (end - begin < pieceLength / 4 && !cuts.empty()) {
        // Too short: joined to a neighbour, as long as the two stay within bounds.
        const int before = next == cuts.begin() ? -1 : next - 1 == cuts.begin() ? 0 : *(next - 2);
        const int after = next == cuts.end() ? -1 : next + 1 == cuts.end() ? length : *(next + 1);
        if (before >= 0 && end - before <= 2 * pieceLength) cuts.erase(next - 1);
        else if (after >= 0 && after - begin <= 2 * pieceLength) cuts.erase(next);
    }
    if (length <= pieceLength) cuts.clear();
    entry.cuts = std::move(cuts);
}

const TextLines::Long *TextLines::longEntry(int line) const
{
    const auto found = std::lower_bound(m_long.begin(), m_long.end(), line,
                                        [](const Long &entry, int l) { return entry.line < l; });
    return found != m_long.end() && found->line == line ? &*found : nullptr;
}

int TextLines::pieceCount(int line) const
{
    const Long *entry = longEntry(line);
    return entry ? int(entry->cuts.size()) + 1 : 1;
}

void TextLines::countPieces()
{
    m_long.clear();
    for (int line = 0; line < lineCount(); ++line)
        if (auto cuts = freshCuts(line); !cuts.empty()) m_long.push_back({line, 0, std::move(cuts)});
    countExtras(0);
}

void TextLines::countExtras(std::size_t from)
{
    int extra = from == 0 ? 0 : m_long[from - 1].extraBefore + int(m_long[from - 1].cuts.size());
    for (std::size_t i = from; i < m_long.size(); ++i) {
        m_long[i].extraBefore = extra;
        extra += int(m_long[i].cuts.size());
    }
    m_pieceCount = lineCount() + extra;
}

int TextLines::firstPiece(int line) const
{
    // The long lines before this one add their extra pieces.
    const auto after = std::upper_bound(m_long.begin(), m_long.end(), line,
                                        [](int l, const Long &entry) { return l <= entry.line; });
    if (after == m_long.begin()) return line;
    const Long &before = *(after - 1);
    return line + before.extraBefore + int(before.cuts.size());
}

TextLines::Piece TextLines::piece(int global) const
{
    global = std::clamp(global, 0, m_pieceCount - 1);
    // The last long line whose first piece is not after global.
    const auto after = std::upper_bound(m_long.begin(), m_long.end(), global,
                                        [](int g, const Long &entry) { return g < entry.line + entry.extraBefore; });
    if (after == m_long.begin()) return piece(global, 0);
    const Long &entry = *(after - 1);
    const int first = entry.line + entry.extraBefore;
    const int count = int(entry.cuts.size()) + 1;
    if (global < first + count) return piece(entry.line, global - first);
    return piece(global - (entry.extraBefore + count - 1), 0);
}

TextLines::Piece TextLines::piece(int line, int index) const
{
    const int start = lineStart(line);
    const int end = lineEnd(line);
    const Long *entry = longEntry(line);
    const int count = entry ? int(entry->cuts.size()) + 1 : 1;
    index = std::clamp(index, 0, count - 1);
    const auto bound = [&](int k) {
        if (k <= 0) return start;
        if (k >= count) return end;
        return start + entry->cuts[std::size_t(k - 1)];
    };
    return {line, index, bound(index), bound(index + 1)};
}

TextLines::Piece TextLines::pieceOf(int position) const
{
    const int line = lineOf(std::clamp(position, 0, int(m_text->size())));
    const Long *entry = longEntry(line);
    if (!entry) return piece(line, 0);
    const int offset = position - lineStart(line);
    return piece(line, int(std::upper_bound(entry->cuts.begin(), entry->cuts.end(), offset) - entry->cuts.begin()));
}
