/*
 * Keeps two sorted indexes over a text it only points to: the line starts, in blocks that each
 * carry a shift, and the lines cut into more than one piece. Binary searches in these turn lines,
 * positions and piece numbers into one another without scanning the text. A reset builds both;
 * afterwards each edit must be reported through change once the text holds it, because change
 * reads the new characters but finds the affected lines in the old starts. Line starts are settled
 * before cuts, which are measured from them.
 */
#include "TextLines.h"

#include <algorithm>

namespace {
constexpr QChar lineBreak = u'\r';
} // namespace

const SharedText TextLines::noText;

void TextLines::reset(const SharedText &text)
{
    m_text = &text;
    m_starts.assign(1, {0, 0, {0}});
    forEachStart(0, text.size(), [this](int start) {
        if (m_starts.back().starts.size() >= std::size_t(blockLines)) m_starts.push_back({});
        m_starts.back().starts.push_back(start);
    });
    // Lines must be numbered before the pieces are counted: countPieces runs up to lineCount and
    // finds each line through its block's firstLine.
    numberLines(0);
    countPieces();
}

template<typename Add>
void TextLines::forEachStart(qsizetype begin, qsizetype end, Add add) const
{
    // A break is one character, so none can straddle two runs of the text. One at index 5 of a run
    // that starts at 1000 reports the line start 1006.
    m_text->visit(begin, end, [&](QStringView piece, qsizetype start) {
        for (qsizetype at = piece.indexOf(lineBreak); at >= 0; at = piece.indexOf(lineBreak, at + 1))
            add(int(start + at + 1));
    });
}

std::size_t TextLines::blockOfLine(int line) const
{
    const auto after = std::upper_bound(m_starts.begin(), m_starts.end(), line,
                                        [](int l, const Starts &block) { return l < block.firstLine; });
    return after == m_starts.begin() ? 0 : std::size_t(after - m_starts.begin()) - 1;
}

std::size_t TextLines::blockOfPosition(int position) const
{
    const auto after = std::upper_bound(m_starts.begin(), m_starts.end(), position,
                                        [](int p, const Starts &block) { return p < block.start(0); });
    return after == m_starts.begin() ? 0 : std::size_t(after - m_starts.begin()) - 1;
}

void TextLines::numberLines(std::size_t from)
{
    int line = from == 0 ? 0 : m_starts[from - 1].firstLine + int(m_starts[from - 1].starts.size());
    for (std::size_t b = from; b < m_starts.size(); ++b) {
        m_starts[b].firstLine = line;
        line += int(m_starts[b].starts.size());
    }
    m_lineCount = line;
}

void TextLines::replaceBlocks(std::size_t first, std::size_t last, std::vector<int> &&starts)
{
    // One block while it stays within twice the usual count; cut into usual ones past that.
    std::vector<Starts> blocks;
    if (starts.size() <= 2 * std::size_t(blockLines)) {
        blocks.push_back({0, 0, std::move(starts)});
    } else {
        // 9000 starts become blocks of 4096, 4096 and 808.
        for (std::size_t k = 0; k < starts.size(); k += std::size_t(blockLines)) {
            const auto from = starts.begin() + std::ptrdiff_t(k);
            blocks.push_back({0, 0, {from, from + std::ptrdiff_t(std::min(starts.size() - k, std::size_t(blockLines)))}});
        }
    }
    const auto at = m_starts.begin() + std::ptrdiff_t(first);
    m_starts.erase(at, at + std::ptrdiff_t(last - first + 1));
    m_starts.insert(m_starts.begin() + std::ptrdiff_t(first), std::make_move_iterator(blocks.begin()),
                    std::make_move_iterator(blocks.end()));
}

// Take starts 0, 3 and 6, with 3 characters at 1 replaced by one that is no break: the first line
// is 0 and the last is 1, so start 0 stays, 3 goes and 6 becomes 4.
void TextLines::change(int position, int removed, int added)
{
    // The line of position keeps its start; the starts after line breaks within the replaced
    // characters go, those of the inserted ones come, and those after the change move.
    const int firstLine = lineOf(position);
    const int lastLine = lineOf(position + removed); // the last line whose start goes
    const int countBefore = lineCount();
    std::size_t first = blockOfLine(firstLine);
    std::size_t last = blockOfLine(lastLine);
    const int shiftBy = added - removed;
    for (std::size_t b = last + 1; b < m_starts.size(); ++b) m_starts[b].shift += shiftBy;
    std::vector<int> starts;
    starts.reserve(m_starts[first].starts.size() + m_starts[last].starts.size());
    const Starts &head = m_starts[first];
    for (std::size_t k = 0; k <= std::size_t(firstLine - head.firstLine); ++k) starts.push_back(head.start(k));
    forEachStart(position, position + added, [&](int start) { starts.push_back(start); });
    const Starts &tail = m_starts[last];
    for (std::size_t k = std::size_t(lastLine - tail.firstLine) + 1; k < tail.starts.size(); ++k)
        starts.push_back(tail.start(k) + shiftBy);
    // A block left with few starts takes in a neighbour.
    if (starts.size() < std::size_t(blockLines / 4)) {
        // The block after was already shifted above, so its starts are taken as they are; the
        // block before lies ahead of the edit and needs no shift either.
        if (last + 1 < m_starts.size()) {
            ++last;
            for (std::size_t k = 0; k < m_starts[last].starts.size(); ++k) starts.push_back(m_starts[last].start(k));
        } else if (first > 0) {
            --first;
            const Starts &before = m_starts[first];
            std::vector<int> joined;
            joined.reserve(before.starts.size() + starts.size());
            for (std::size_t k = 0; k < before.starts.size(); ++k) joined.push_back(before.start(k));
            joined.insert(joined.end(), starts.begin(), starts.end());
            starts = std::move(joined);
        }
    }
    replaceBlocks(first, last, std::move(starts));
    // Blocks before first kept their numbers, so counting resumes there. From here on lineCount
    // gives the new total, which movedBy needs.
    numberLines(first);

    // Only the lines the change touched are measured again; the long lines after them move.
    const int movedBy = lineCount() - countBefore;
    const auto isBefore = [](const Long &entry, int line) { return entry.line < line; };
    const auto from = std::lower_bound(m_long.begin(), m_long.end(), firstLine, isBefore);
    const auto to = std::lower_bound(from, m_long.end(), lastLine + 1, isBefore);
    // The entries still carry their old line numbers, which is why the range was searched with old
    // ones; only those past lastLine are renumbered.
    for (auto it = to; it != m_long.end(); ++it) it->line += movedBy;
    const std::size_t index = std::size_t(from - m_long.begin());
    // No break came or went, and the line was already long. movedBy alone cannot tell: one break
    // replaced by another also leaves it at 0, but then lastLine is past firstLine.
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
    const Starts &block = m_starts[blockOfLine(line)];
    return block.start(std::size_t(line - block.firstLine));
}

int TextLines::lineEnd(int line) const { return line + 1 < lineCount() ? lineStart(line + 1) - 1 : int(m_text->size()); }

int TextLines::lineOf(int position) const
{
    const Starts &block = m_starts[blockOfPosition(position)];
    // The stored starts lack the block's shift, so it is taken off position instead of being added
    // to each start.
    const auto after = std::upper_bound(block.starts.begin(), block.starts.end(), position - block.shift);
    return block.firstLine + int(after - block.starts.begin()) - 1;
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
    // A length of 1024 gives no cut, 2500 gives 1024 and 2048. A cut moved back for a pair does
    // not displace the next one, as k steps on regardless.
    for (int k = pieceLength; k < length; k += pieceLength) cuts.push_back(splitsPair(start + k) ? k - 1 : k);
    return cuts;
}

// Needs the line starts already brought up to date, an edit that lies within this one line, and
// cuts that are still those from before it.
void TextLines::followCuts(Long &entry, int position, int removed, int added) const
{
    const int start = lineStart(entry.line);
    const int length = lineEnd(entry.line) - start;
    const int at = position - start;
    std::vector<int> cuts;
    cuts.reserve(entry.cuts.size() + 2);
    for (int cut : entry.cuts) {
        // A cut at or before the edit stays, one strictly inside the removed characters goes (-1),
        // later ones move. With cuts 1024 and 2048, inserting 10 at 1500 gives 1024 and 2058.
        const int moved = cut <= at ? cut : cut < at + removed ? -1 : cut + added - removed;
        // Removing exactly the piece from 1024 to 2048 brings both its cuts to 1024; keeping only
        // rising values drops the second, so no empty piece is left.
        if (moved > 0 && moved < length && (cuts.empty() || moved > cuts.back())) cuts.push_back(moved);
    }
    // The piece the edit falls in, [begin, end).
    auto next = std::upper_bound(cuts.begin(), cuts.end(), at);
    const int begin = next == cuts.begin() ? 0 : *(next - 1);
    const int end = next == cuts.end() ? length : *next;
    if (end - begin > 2 * pieceLength) {
        std::vector<int> inside;
        // Stops once 512 characters or fewer would follow the cut, leaving them with the piece
        // before: a piece of 2500 is cut at 1024 only, and the second part holds 1476.
        for (int k = begin + pieceLength; end - k > pieceLength / 2; k += pieceLength)
            inside.push_back(splitsPair(start + k) ? k - 1 : k);
        cuts.insert(next, inside.begin(), inside.end());
    } else if (end - begin < pieceLength / 4 && !cuts.empty()) {
        // Too short: joined to a neighbour, as long as the two stay within bounds.
        const int before = next == cuts.begin() ? -1 : next - 1 == cuts.begin() ? 0 : *(next - 2);
        const int after = next == cuts.end() ? -1 : next + 1 == cuts.end() ? length : *(next + 1);
        // Dropping the cut at begin joins the piece to the one before, dropping the cut at end to
        // the one after. If neither fits in 2048, the short piece stays.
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
    // With index in range, bound reads only cuts that exist; a line without an entry has a count
    // of 1 and gets start and end without touching entry.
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
    // Counts the cuts at or before offset: with cuts 1024 and 2048, offset 1023 gives piece 0 and
    // 1024 gives piece 1.
    return piece(line, int(std::upper_bound(entry->cuts.begin(), entry->cuts.end(), offset) - entry->cuts.begin()));
}
