/*
 * Turns token ranges into answer text: it reserves a buffer by an upper bound, writes into it
 * without further size checks, and cuts it to the length written. The same templates fill UTF-16
 * strings and byte arrays. AnswerChain sits on top and picks between delta and whole answers, from
 * the window its tokenizer reports and the numbers in m_sinceWhole. That list must match what the
 * tokenizer last answered, so a whole answer restarts it and a failed one empties it.
 */
#include "native/tokenizer/TokenPayload.h"

#include "native/tokenizer/JsLexer.h"
#include "native/tokenizer/IncrementalTokenizer.h"
#include "platform/LargeMemory.h"

#include <algorithm>
#include <bit>

namespace {

constexpr quint32 powersOfTen[] = {1, 10, 100, 1000, 10000, 100000, 1000000, 10000000, 100000000, 1000000000};

int decimalDigits(quint32 value)
{
    // log10 from the bit width (1233 / 4096 ≈ log10 2), corrected by one comparison.
    const quint32 v = value | 1; // same digits, and a bit width of at least 1
    const int guess = (int(std::bit_width(v)) * 1233) >> 12;
    // 999 and 1000 both have bit width 10 and guess 3; 999 is below 1000, so it gets 3 digits and
    // 1000 gets 4. Width 32 guesses 9, the table's last index.
    return guess - (v < powersOfTen[guess]) + 1;
}

constexpr char digitPairs[] = "00010203040506070809101112131415161718192021222324252627282930313233343536373839"
                              "40414243444546474849505152535455565758596061626364656667686970717273747576777879"
                              "8081828384858687888990919293949596979899";

template <typename Char>
Char *writeNumber(Char *out, quint32 value)
{
    // The digit count comes first because the digits are found from the right: 12345 writes 45,
    // then 23, then 1. No terminator is written.
    Char *const end = out + decimalDigits(value);
    Char *p = end;
    while (value >= 100) {
        const unsigned pair = (value % 100) * 2;
        value /= 100;
        *--p = Char(digitPairs[pair + 1]);
        *--p = Char(digitPairs[pair]);
    }
    // One or two digits are left here. A single one is written alone, so 7 does not become 07, and
    // 0 still yields a digit.
    if (value >= 10) {
        *--p = Char(digitPairs[value * 2 + 1]);
        *--p = Char(digitPairs[value * 2]);
    } else {
        *--p = Char('0' + value);
    }
    return end;
}

template <typename Char>
Char *writeLatin1(Char *out, const char *text)
{
    while (*text) *out++ = Char(*text++);
    return out;
}

// The variables before json: num, and for a delta its base and window.
struct Header
{
    quint32 num = 0;
    const AnswerDelta *delta = nullptr;
};

// An upper bound of the payload's length, close for long texts, where most offsets have as many
// digits as the largest: cheaper than counting the digits of every offset.
qsizetype payloadBound(Header header, const TokenRanges &ranges)
{
    quint32 largest = 0;
    qsizetype count = 0;
    for (const auto &category : ranges.byCategory) {
        // Looks only at each list's last range, which has the largest end because lists are in
        // text order. The writer relies on this bound to stay inside its buffer.
        if (!category.empty()) largest = std::max(largest, category.back().end);
        count += qsizetype(category.size());
    }
    // Each of the four delta fields takes at most 8 characters of name and 11 of number, a sign
    // and ten digits.
    const qsizetype window = header.delta ? 4 * (8 + 11) : 0;
    // Counts "num=", "&json=", the outer brackets, three characters per category and four per
    // range besides its digits. For num 7 and the single range [0,3] the bound is 61 and the text
    // 59.
    return 4 + decimalDigits(header.num) + window + 6 + 2 + qsizetype(tokenCategoryCount) * 3
           + count * (4 + 2 * decimalDigits(largest));
}

// The payload written from out on, as characters of type Char; returns its end.
template <typename Char>
Char *writePayload(Char *out, Header header, const TokenRanges &ranges)
{
    out = writeLatin1(out, "num=");
    out = writeNumber(out, header.num);
    if (const AnswerDelta *delta = header.delta) {
        out = writeLatin1(out, "&base=");
        out = writeNumber(out, delta->base);
        out = writeLatin1(out, "&begin=");
        out = writeNumber(out, delta->begin);
        out = writeLatin1(out, "&end=");
        out = writeNumber(out, delta->end);
        out = writeLatin1(out, "&shift=");
        // writeNumber takes unsigned values, so the sign is written apart: -12 becomes '-' and
        // then 12.
        if (delta->shift < 0) *out++ = Char('-');
        out = writeNumber(out, quint32(delta->shift < 0 ? -delta->shift : delta->shift));
    }
    out = writeLatin1(out, "&json=[");
    // Empty categories still write their brackets, since a reader tells categories apart by
    // position alone.
    for (std::size_t c = 0; c < tokenCategoryCount; ++c) {
        if (c > 0) *out++ = Char(',');
        *out++ = Char('[');
        bool first = true;
        for (const TokenRange &range : ranges.byCategory[c]) {
            if (!first) *out++ = Char(',');
            first = false;
            *out++ = Char('[');
            out = writeNumber(out, range.begin);
            *out++ = Char(',');
            out = writeNumber(out, range.end);
            *out++ = Char(']');
        }
        *out++ = Char(']');
    }
    *out++ = Char(']');
    return out;
}

} // namespace

namespace {
QString encode(Header header, const TokenRanges &ranges)
{
    QString payload(payloadBound(header, ranges), Qt::Uninitialized);
    auto *begin = reinterpret_cast<char16_t *>(payload.data());
    // The buffer starts uninitialized, so the unused tail has to be cut off.
    payload.truncate(writePayload(begin, header, ranges) - begin);
    return payload;
}
} // namespace

QString encodeTokenPayload(quint32 num, const TokenRanges &ranges) { return encode({num, nullptr}, ranges); }

QString encodeDeltaPayload(quint32 num, const AnswerDelta &delta, const TokenRanges &window)
{
    return encode({num, &delta}, window);
}

QByteArray encodeTokenPayloadBytes(quint32 num, const TokenRanges &ranges)
{
    QByteArray payload(payloadBound({num, nullptr}, ranges), Qt::Uninitialized);
    char *begin = payload.data();
    payload.truncate(writePayload(begin, Header{num, nullptr}, ranges) - begin);
    return payload;
}

std::optional<QString> tokenizeToPayload(const QString &text, quint32 num, const std::atomic<bool> *cancel)
{
    TokenRanges ranges;
    const bool complete = JsLexer::tokenize(text, ranges, cancel);
    std::optional<QString> payload;
    if (complete) payload = encodeTokenPayload(num, ranges);
    // Runs after encoding, which still reads the lists, and on cancel too, when the partial ranges
    // are dropped without an answer.
    for (auto &category : ranges.byCategory) LargeMemory::emptyIfLastHeld(category);
    return payload;
}

AnswerChain::AnswerChain() : m_tokenizer(std::make_unique<IncrementalTokenizer>()) {}

// Defined here because destroying the unique_ptr needs the complete IncrementalTokenizer, which
// the header only declares.
AnswerChain::~AnswerChain() = default;

std::optional<QString> AnswerChain::answer(const SharedText &text, quint32 num, quint32 held,
                                           const std::atomic<bool> *cancel)
{
    // The asker holds `held` and gets every answer after it in this chain before the one made
    // now: then it holds the last of them, and only what changed since goes.
    const bool asker = held != 0 && std::find(m_sinceWhole.begin(), m_sinceWhole.end(), held) != m_sinceWhole.end();
    std::optional<QString> payload;
    if (std::optional<IncrementalTokenizer::Window> window = m_tokenizer->update(text, cancel)) {
        if (asker) {
            // The base is the chain's last number, not held: with 5, 6, 7 in the chain and 5 held,
            // answer 8 is a delta from 7.
            const AnswerDelta delta{m_sinceWhole.back(), window->begin, window->end, window->shift};
            payload = encodeDeltaPayload(num, delta, window->ranges);
            m_sinceWhole.push_back(num);
            // Forgets the oldest number beyond keptNumbers; an asker that still names it gets a
            // whole answer.
            if (m_sinceWhole.size() > keptNumbers) m_sinceWhole.erase(m_sinceWhole.begin());
            return payload;
        }
        // The tokenizer has a window, but this asker lacks the base for it, so all ranges are
        // sent.
        payload = encodeTokenPayload(num, m_tokenizer->ranges());
    } else if (!(cancel && *cancel)) {
        TokenRanges ranges;
        if (m_tokenizer->tokenizeWhole(text, ranges, cancel)) payload = encodeTokenPayload(num, ranges);
        for (auto &category : ranges.byCategory) LargeMemory::emptyIfLastHeld(category);
    }
    // Delta answers have returned above. After a whole answer only num counts as held; without a
    // payload the list stays empty, so the next answer is whole.
    m_sinceWhole.clear();
    if (payload) m_sinceWhole.push_back(num);
    return payload;
}
