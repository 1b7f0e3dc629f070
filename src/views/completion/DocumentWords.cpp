#include "DocumentWords.h"

#include "CompletionOffers.h"

#include <algorithm>

namespace {
bool isWord(QChar c) { return CompletionOffers::isWordCharacter(c); }

bool isIdentifier(QStringView run)
{
    return run.size() >= 2 && run.size() <= DocumentWords::longest && !(run[0] >= u'0' && run[0] <= u'9');
}

// Calls found for each identifier of the pieces read one after the other as one text. A run
// touching an open edge goes on beyond what is read: it is longer than any identifier.
template<typename Found>
void forEachIdentifier(const std::vector<QStringView> &pieces, bool openBefore, bool openAfter, Found found)
{
    QString run;
    bool atStart = true; // the current run touches the start of what is read
    auto end = [&](bool touchesEnd) {
        if (!run.isEmpty() && !(atStart && openBefore) && !(touchesEnd && openAfter) && isIdentifier(run))
            found(run);
        run.clear();
        atStart = false;
    };
    for (QStringView piece : pieces)
        for (QChar c : piece) {
            if (isWord(c)) {
                if (run.size() <= DocumentWords::longest) run += c; // beyond that, known too long
            } else {
                end(false);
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

DocumentWords::Counts DocumentWords::count(const SharedText &text)
{
    std::vector<QStringView> pieces;
    appendPieces(text, 0, int(text.size()), pieces);
    Counts counts;
    forEachIdentifier(pieces, false, false, [&](const QString &word) { ++counts[word]; });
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
    forEachIdentifier(before, openBefore, openAfter, [&](const QString &word) { delta.removed.push_back(word); });
    std::vector<QStringView> after;
    appendPieces(text, from, begin, after);
    after.push_back(inserted);
    appendPieces(text, end, to, after);
    forEachIdentifier(after, openBefore, openAfter, [&](const QString &word) { delta.added.push_back(word); });
    return delta;
}

void DocumentWords::apply(const Delta &delta)
{
    for (const QString &word : delta.added) ++m_counts[word];
    for (const QString &word : delta.removed) {
        const auto found = m_counts.find(word);
        if (found != m_counts.end() && --found->second <= 0) m_counts.erase(found);
    }
}

int DocumentWords::occurrences(const QString &word) const
{
    const auto found = m_counts.find(word);
    return found == m_counts.end() ? 0 : found->second;
}

QStringList DocumentWords::offers(const SharedText &text, int caret, const QString &typed, int limit,
                                  const QStringList &excluded) const
{
    QStringList offers;
    if (limit <= 0 || typed.isEmpty()) return offers;
    // The index says which words exist; none past typed's prefix range means nothing to read.
    auto first = m_counts.upper_bound(typed);
    auto candidates = first;
    int known = 0;
    while (known < limit && candidates != m_counts.end() && candidates->first.startsWith(typed)) {
        if (!excluded.contains(candidates->first)) ++known;
        ++candidates;
    }
    if (known == 0) return offers;
    auto take = [&](QStringView run) {
        if (run.size() > typed.size() && run.startsWith(typed) && isIdentifier(run)) {
            const QString word = run.toString();
            if (!offers.contains(word) && !excluded.contains(word) && m_counts.count(word)) offers << word;
        }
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
    for (auto it = m_counts.upper_bound(typed); offers.size() < limit && it != m_counts.end() && it->first.startsWith(typed); ++it)
        if (!offers.contains(it->first) && !excluded.contains(it->first)) offers << it->first;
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
