#include "native/tokenizer/IncrementalTokenizer.h"

#include "native/tokenizer/JsLexer.h"

#include <algorithm>

// This version reads the whole text at every update and finds the window by comparing the
// ranges before and after.
struct IncrementalTokenizer::Kept
{
    SharedText text;
    TokenRanges ranges;
};

IncrementalTokenizer::IncrementalTokenizer() = default;
IncrementalTokenizer::~IncrementalTokenizer() = default;

bool IncrementalTokenizer::tokenizeWhole(const SharedText &text, TokenRanges &out, const std::atomic<bool> *cancel)
{
    m_kept.reset();
    for (auto &list : out.byCategory) list.clear();
    if (!JsLexer::tokenize(text.toString(), out, cancel)) return false;
    m_kept = std::make_unique<Kept>(Kept{text, out});
    return true;
}

namespace {

using List = std::vector<TokenRange>;

// The range of list that holds position strictly inside, if any.
const TokenRange *crossing(const List &list, qint64 position)
{
    const auto it = std::upper_bound(list.begin(), list.end(), position,
                                     [](qint64 p, const TokenRange &r) { return p < qint64(r.end); });
    return it != list.end() && qint64(it->begin) < position ? &*it : nullptr;
}

} // namespace

std::optional<IncrementalTokenizer::Window> IncrementalTokenizer::update(const SharedText &text,
                                                                          const std::atomic<bool> *cancel)
{
    if (!m_kept) return std::nullopt;
    const std::unique_ptr<Kept> old = std::move(m_kept);
    TokenRanges now;
    if (!tokenizeWhole(text, now, cancel)) return std::nullopt;
    const qint64 prefix = SharedText::commonPrefix(old->text, text);
    const qint64 suffix = SharedText::commonSuffix(old->text, text, prefix);
    const qint64 shift = text.size() - old->text.size();
    qint64 begin = prefix;
    qint64 end = text.size() - suffix;
    for (std::size_t k = 0; k < tokenCategoryCount; ++k) {
        const List &before = old->ranges.byCategory[k], &after = now.byCategory[k];
        const auto [b, a] = std::mismatch(before.begin(), before.end(), after.begin(), after.end());
        if (b != before.end()) begin = std::min<qint64>(begin, b->begin);
        if (a != after.end()) begin = std::min<qint64>(begin, a->begin);
        const auto moved = [shift](const TokenRange &o, const TokenRange &n) {
            return qint64(o.begin) + shift == n.begin && qint64(o.end) + shift == n.end;
        };
        const auto [rb, ra] = std::mismatch(before.rbegin(), before.rend(), after.rbegin(), after.rend(), moved);
        if (rb != before.rend()) end = std::max<qint64>(end, rb->end + shift);
        if (ra != after.rend()) end = std::max<qint64>(end, ra->end);
    }
    // Widened until no range of either text crosses an edge.
    for (bool widened = true; widened;) {
        widened = false;
        const auto widen = [&widened](qint64 &edge, qint64 to) {
            edge = to;
            widened = true;
        };
        for (std::size_t k = 0; k < tokenCategoryCount; ++k) {
            const List &before = old->ranges.byCategory[k], &after = now.byCategory[k];
            if (const TokenRange *r = crossing(before, begin)) widen(begin, r->begin);
            if (const TokenRange *r = crossing(after, begin)) widen(begin, r->begin);
            if (const TokenRange *r = crossing(after, end)) widen(end, r->end);
            if (const TokenRange *r = crossing(before, end - shift)) widen(end, r->end + shift);
        }
    }
    Window window{quint32(begin), quint32(end), shift, {}};
    for (std::size_t k = 0; k < tokenCategoryCount; ++k)
        for (const TokenRange &r : now.byCategory[k])
            if (qint64(r.begin) >= begin && qint64(r.end) <= end && r.begin < r.end) window.ranges.byCategory[k].push_back(r);
    return window;
}

TokenRanges IncrementalTokenizer::ranges() const { return m_kept ? m_kept->ranges : TokenRanges(); }

bool IncrementalTokenizer::holdsText() const { return bool(m_kept); }

void IncrementalTokenizer::clear() { m_kept.reset(); }
