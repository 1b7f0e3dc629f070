/*
 * Turns token ranges into marked text that tests can compare, and checks that the ranges are well
 * formed. They come grouped by category, so allSpans() merges them into one list in text order,
 * which the marking and the check then walk from left to right.
 */
#include "SpanMarkup.h"

#include "native/tokenizer/JsLexer.h"

#include <algorithm>
#include <vector>

namespace {

// Indexed by category number, so the order must match that of byCategory.
const char *const categoryTags[tokenCategoryCount] = {"acc", "class", "flow", "error", "pack", "var", "ret",
                                                      "ns",  "lit",   "prim", "fn",    "num",  "str", "comm"};

struct Span
{
    TokenRange range;
    std::size_t category;
};

std::vector<Span> allSpans(const TokenRanges &ranges)
{
    std::vector<Span> spans;
    for (std::size_t c = 0; c < tokenCategoryCount; ++c)
        for (const TokenRange &range : ranges.byCategory[c]) spans.push_back({range, c});
    // Being stable, the sort keeps spans with the same begin in category order.
    std::stable_sort(spans.begin(), spans.end(), [](const Span &a, const Span &b) { return a.range.begin < b.range.begin; });
    return spans;
}

} // namespace

QString markSpans(const QString &text, const TokenRanges &ranges)
{
    QString marked;
    qsizetype at = 0;
    for (const Span &span : allSpans(ranges)) {
        marked += text.mid(at, span.range.begin - at);
        marked += QStringLiteral("«%1:%2»").arg(QLatin1String(categoryTags[span.category]),
                                               text.mid(span.range.begin, span.range.end - span.range.begin));
        at = span.range.end;
    }
    // Adds what follows the last span; without spans that is the whole text.
    return marked + text.mid(at);
}

QString markedTokens(const QString &text)
{
    TokenRanges ranges;
    JsLexer::tokenize(text, ranges);
    return markSpans(text, ranges);
}

QString spanFault(const TokenRanges &ranges, qsizetype textLength)
{
    // Looked at before merging, because the sort in allSpans() would hide a category that is out
    // of order.
    for (const auto &category : ranges.byCategory)
        for (std::size_t i = 1; i < category.size(); ++i)
            if (category[i].begin < category[i - 1].end) return QStringLiteral("a category out of order");
    quint32 previousEnd = 0;
    for (const Span &span : allSpans(ranges)) {
        if (span.range.begin >= span.range.end) return QStringLiteral("an empty span at %1").arg(span.range.begin);
        if (span.range.end > textLength) return QStringLiteral("a span past the end at %1").arg(span.range.begin);
        // Spans may touch: 0-3 and 3-5 pass, while 0-3 and 2-5 overlap.
        if (span.range.begin < previousEnd) return QStringLiteral("overlapping spans at %1").arg(span.range.begin);
        previousEnd = span.range.end;
    }
    return {};
}
