#include "DocumentWords.h"

#include "CompletionOffers.h"

#include <algorithm>

namespace {
bool isWord(QChar c) { return CompletionOffers::isWordCharacter(c); }

bool isIdentifier(std::string_view run)
{
    return run.size() >= 2 && run.size() <= DocumentWords::longest && !(run[0] >= '0' && run[0] <= '9');
}

// The bytes of text made of word characters; empty if any other character is in it, for no
// word holds one.
std::string bytesOf(QStringView text)
{
    std::string bytes;
    bytes.reserve(size_t(text.size()));
    for (QChar c : text) {
        if (!isWord(c)) return {};
        bytes += char(c.unicode());
    }
    return bytes;
}

QString fromBytes(std::string_view bytes) { return QString::fromLatin1(bytes.data(), qsizetype(bytes.size())); }

// Calls found for each identifier of the pieces read one after the other as one text. A run
// touching an open edge goes on beyond what is read: it is longer than any identifier.
template<typename Found>
void forEachIdentifier(const std::vector<QStringView> &pieces, bool openBefore, bool openAfter, Found found,
                       const std::function<bool()> &stop = {})
{
    std::string run;
    bool atStart = true; // the current run touches the start of what is read
    auto end = [&](bool touchesEnd) {
        if (!run.empty() && !(atStart && openBefore) && !(touchesEnd && openAfter) && isIdentifier(run))
            found(run);
        run.clear();
        atStart = false;
    };
    for (QStringView piece : pieces) {
        if (stop && stop()) return;
        for (QChar c : piece) {
            if (isWord(c)) {
                if (run.size() <= DocumentWords::longest) run += char(c.unicode()); // beyond that, known too long
            } else {
                end(false);
            }
        }
    }
    end(true);
}

// The pieces of [begin, end) of text, in order.
void appendPieces(const SharedText &text, int begin, int end, std::vector<QStringView> &pieces)
{
    text.visit(begin, end, [&](QStringView piece, qsizetype) { pieces.push_back(piece); });
}
} // namespace

DocumentWords::Counts DocumentWords::count(const SharedText &text, const std::function<bool()> &stop)
{
    std::vector<QStringView> pieces;
    appendPieces(text, 0, int(text.size()), pieces);
    Counts counts;
    forEachIdentifier(pieces, false, false, [&](const std::string &word) { counts.add(word); }, stop);
    return counts;
}

DocumentWords::Delta DocumentWords::delta(const SharedText &text, int begin, int end, QStringView inserted)
{
    const int length = int(text.size());
    begin = std::clamp(begin, 0, length);
    end = std::clamp(end, begin, length);
    // The runs cut by the change, read at most one identifier's length beyond it.
    int from = begin;
    while (from > 0 && begin - from <= longest && isWord(text[from - 1])) --from;
    int to = end;
    while (to < length && to - end <= longest && isWord(text[to])) ++to;
    const bool openBefore = from > 0 && isWord(text[from - 1]);
    const bool openAfter = to < length && isWord(text[to]);

    Delta delta;
    std::vector<QStringView> before;
    appendPieces(text, from, to, before);
    forEachIdentifier(before, openBefore, openAfter, [&](const std::string &word) { delta.removed.push_back(word); });
    std::vector<QStringView> after;
    appendPieces(text, from, begin, after);
    after.push_back(inserted);
    appendPieces(text, end, to, after);
    forEachIdentifier(after, openBefore, openAfter, [&](const std::string &word) { delta.added.push_back(word); });
    return delta;
}

void DocumentWords::apply(const Delta &delta)
{
    for (const std::string &word : delta.added) m_counts.add(word);
    for (const std::string &word : delta.removed) m_counts.remove(word);
}

int DocumentWords::occurrences(const QString &word) const
{
    return m_counts.count(bytesOf(word));
}

QStringList DocumentWords::offers(const SharedText &text, int caret, const QString &typed, int limit,
                                  const QStringList &excluded) const
{
    QStringList offers;
    const std::string prefix = bytesOf(typed);
    if (limit <= 0 || prefix.empty()) return offers;
    // The index says which words exist; none past typed's prefix range means nothing to read.
    const auto first = m_counts.upperBound(prefix);
    auto isCandidate = [&](WordCounts::const_iterator it) {
        return it != m_counts.end() && (*it).word.starts_with(prefix);
    };
    int known = 0;
    for (auto it = first; known < limit && isCandidate(it); ++it)
        if (!excluded.contains(fromBytes((*it).word))) ++known;
    if (known == 0) return offers;
    auto take = [&](const QString &run) {
        const std::string bytes = bytesOf(run);
        if (run.size() > typed.size() && run.startsWith(typed) && isIdentifier(bytes)
            && !offers.contains(run) && !excluded.contains(run) && m_counts.count(bytes))
            offers << run;
    };

    // Outward from the caret, word by word, the nearer side first, within the window. A run cut
    // by the window's edge is left to the index.
    const int length = int(text.size());
    caret = std::clamp(caret, 0, length);
    const int low = std::max(0, caret - window);
    const int high = std::min(length, caret + window);
    int back = std::max(low, caret - int(typed.size())); // the typed word itself is left out
    int ahead = caret;
    while (ahead < high && isWord(text[ahead])) ++ahead;
    while (offers.size() < known && (back > low || ahead < high)) {
        if (ahead < high && (back <= low || ahead - caret <= caret - back)) {
            while (ahead < high && !isWord(text[ahead])) ++ahead;
            const int start = ahead;
            while (ahead < high && isWord(text[ahead])) ++ahead;
            if (start < ahead && (ahead < length ? !isWord(text[ahead]) : true)) take(text.mid(start, ahead - start));
        } else {
            while (back > low && !isWord(text[back - 1])) --back;
            const int stop = back;
            while (back > low && isWord(text[back - 1])) --back;
            if (back < stop && (back == 0 || !isWord(text[back - 1]))) take(text.mid(back, stop - back));
        }
    }
    // Beyond the window, in index order.
    for (auto it = first; offers.size() < limit && isCandidate(it); ++it) {
        const QString word = fromBytes((*it).word);
        if (!offers.contains(word) && !excluded.contains(word)) offers << word;
    }
    return offers;
}

QString DocumentWords::typedAt(const SharedText &text, int caret)
{
    const int length = int(text.size());
    if (caret <= 0 || caret > length || (caret < length && isWord(text[caret]))) return {};
    int begin = caret;
    while (begin > 0 && caret - begin <= longest && isWord(text[begin - 1])) --begin;
    const int typed = caret - begin;
    if (typed < 2 || typed > longest || (begin > 0 && isWord(text[begin - 1]))) return {};
    return text.mid(begin, typed);
}
