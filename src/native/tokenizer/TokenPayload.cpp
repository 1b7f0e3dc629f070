/*
 * Turns the token ranges of a text into a num/json answer, either as a QString or as ASCII bytes.
 * Both encoders follow the same path: payloadBound sizes an uninitialized buffer, writePayload
 * fills it from the front, and the result is cut to the length written. Nothing checks for room
 * while writing, so the bound must never be smaller than the output. tokenizeToPayload puts the
 * lexer in front of this and drops the ranges of a cancelled run.
 */
#include "native/tokenizer/TokenPayload.h"

#include "native/tokenizer/JsLexer.h"
#include "platform/LargeMemory.h"

#include <algorithm>
#include <bit>

namespace {

constexpr quint32 powersOfTen[] = {1, 10, 100, 1000, 10000, 100000, 1000000, 10000000, 100000000, 1000000000};

int decimalDigits(quint32 value)
{
    // log10 from the bit width (1233 / 4096 ≈ log10 2), corrected by one comparison.
    const quint32 v = value | 1; // same digits, and a bit width of at least 1
    // For 999 the width is 10 and the guess 3; 999 < 1000 takes one off, giving 3 digits. 1000 has
    // the same width and guess but keeps it, giving 4. The widest value, 32 bits, guesses 9, the
    // last index of the table.
    const int guess = (int(std::bit_width(v)) * 1233) >> 12;
    return guess - (v < powersOfTen[guess]) + 1;
}

constexpr char digitPairs[] = "00010203040506070809101112131415161718192021222324252627282930313233343536373839"
                              "40414243444546474849505152535455565758596061626364656667686970717273747576777879"
                              "8081828384858687888990919293949596979899";

template <typename Char>
Char *writeNumber(Char *out, quint32 value)
{
    // The digits are filled in from the right, two per division, so their number must be known
    // first. 12345 writes 45, then 23, then the single 1.
    Char *const end = out + decimalDigits(value);
    Char *p = end;
    while (value >= 100) {
        const unsigned pair = (value % 100) * 2;
        value /= 100;
        *--p = Char(digitPairs[pair + 1]);
        *--p = Char(digitPairs[pair]);
    }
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

// An upper bound of the payload's length, close for long texts, where most offsets have as many
// digits as the largest: cheaper than counting the digits of every offset.
qsizetype payloadBound(quint32 num, const TokenRanges &ranges)
{
    quint32 largest = 0;
    qsizetype count = 0;
    for (const auto &category : ranges.byCategory) {
        // Relies on each list being in text order, so that its last end is its largest offset.
        if (!category.empty()) largest = std::max(largest, category.back().end);
        count += qsizetype(category.size());
    }
    // With num 7 and the ranges [0,3] and [8,10] this gives 4 + 1 + 6 + 2 + 42 + 2 * 8 = 71, for
    // 65 characters written.
    return 4 + decimalDigits(num) + 6 + 2 + qsizetype(tokenCategoryCount) * 3 + count * (4 + 2 * decimalDigits(largest));
}

// The payload written from out on, as characters of type Char; returns its end.
template <typename Char>
Char *writePayload(Char *out, quint32 num, const TokenRanges &ranges)
{
    out = writeLatin1(out, "num=");
    out = writeNumber(out, num);
    out = writeLatin1(out, "&json=[");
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

QString encodeTokenPayload(quint32 num, const TokenRanges &ranges)
{
    QString payload(payloadBound(num, ranges), Qt::Uninitialized);
    auto *begin = reinterpret_cast<char16_t *>(payload.data());
    payload.truncate(writePayload(begin, num, ranges) - begin);
    return payload;
}

QByteArray encodeTokenPayloadBytes(quint32 num, const TokenRanges &ranges)
{
    QByteArray payload(payloadBound(num, ranges), Qt::Uninitialized);
    char *begin = payload.data();
    payload.truncate(writePayload(begin, num, ranges) - begin);
    return payload;
}

std::optional<QString> tokenizeToPayload(const QString &text, quint32 num, const std::atomic<bool> *cancel)
{
    TokenRanges ranges;
    const bool complete = JsLexer::tokenize(text, ranges, cancel);
    std::optional<QString> payload;
    if (complete) payload = encodeTokenPayload(num, ranges);
    // Comes after the encoding, which still reads the lists, and runs for a cancelled text too.
    for (auto &category : ranges.byCategory) LargeMemory::emptyIfLastHeld(category);
    return payload;
}
