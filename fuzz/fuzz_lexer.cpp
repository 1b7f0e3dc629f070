// Feeds arbitrary text to the lexer and the codec and checks what every answer must satisfy:
// spans inside the text, non-empty, in order, never overlapping, and a payload of 14 lists.
// Input bytes are read as FuzzInput.h says.

#include "FuzzInput.h"
#include "native/tokenizer/JsLexer.h"
#include "native/tokenizer/TokenPayload.h"

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <vector>

namespace {

void require(bool condition, const char *what)
{
    if (condition) return;
    std::fprintf(stderr, "broken answer: %s\n", what);
    std::abort();
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const QString text = decodeInput(data, size);
    TokenRanges ranges;
    require(JsLexer::tokenize(text, ranges), "tokenize gave up without being cancelled");

    std::vector<TokenRange> all;
    for (const auto &category : ranges.byCategory) {
        for (std::size_t i = 0; i < category.size(); ++i) {
            require(category[i].begin < category[i].end, "an empty span");
            require(category[i].end <= quint32(text.size()), "a span past the end");
            require(i == 0 || category[i - 1].end <= category[i].begin, "a category out of order");
        }
        all.insert(all.end(), category.begin(), category.end());
    }
    std::sort(all.begin(), all.end(), [](const TokenRange &a, const TokenRange &b) { return a.begin < b.begin; });
    for (std::size_t i = 1; i < all.size(); ++i) require(all[i - 1].end <= all[i].begin, "overlapping spans");

    const QString payload = encodeTokenPayload(quint32(size), ranges);
    require(payload.startsWith(QStringLiteral("num=%1&json=[[").arg(size)), "a payload without its head");
    require(payload.endsWith(QStringLiteral("]]")), "a payload without its tail");
    require(payload.count(u'[') == qsizetype(1 + tokenCategoryCount + all.size()), "a payload with lost ranges");
    require(payload.count(u'[') == payload.count(u']'), "unbalanced brackets in the payload");
    return 0;
}
