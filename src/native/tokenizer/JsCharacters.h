#pragma once
#include <QChar>
#include <bit>
#ifdef __SSE2__
#include <emmintrin.h>
#endif

// The character classes of JavaScript source that the lexer and the parser share.
namespace JsCharacters {

inline bool isLineTerminator(char16_t c) { return c == '\n' || c == '\r' || (c & 0xFFFE) == 0x2028; }

// The space separators of Unicode and the byte-order mark.
inline bool isUnicodeBlank(char16_t c)
{
    return c == 0xA0 || c == 0xFEFF || c == 0x1680 || (c >= 0x2000 && c <= 0x200A) || c == 0x202F
           || c == 0x205F || c == 0x3000;
}

inline bool isAsciiIdStart(char32_t c) { return (c | 0x20) - 'a' < 26 || c == '$' || c == '_'; }
inline bool isAsciiIdPart(char32_t c) { return isAsciiIdStart(c) || c - '0' < 10; }

inline bool isIdStartCodePoint(char32_t cp)
{
    if (cp < 128) return isAsciiIdStart(cp);
    switch (QChar::category(cp)) {
    case QChar::Letter_Uppercase:
    case QChar::Letter_Lowercase:
    case QChar::Letter_Titlecase:
    case QChar::Letter_Modifier:
    case QChar::Letter_Other:
    case QChar::Number_Letter:
        return true;
    default: // the few letters Unicode lists apart as Other_ID_Start
        return cp == 0x2118 || cp == 0x212E || cp == 0x309B || cp == 0x309C || cp == 0x1885 || cp == 0x1886;
    }
}

inline bool isIdPartCodePoint(char32_t cp)
{
    if (cp < 128) return isAsciiIdPart(cp);
    if (isIdStartCodePoint(cp)) return true;
    switch (QChar::category(cp)) {
    case QChar::Mark_NonSpacing:
    case QChar::Mark_SpacingCombining:
    case QChar::Number_DecimalDigit:
    case QChar::Punctuation_Connector:
        return true;
    default: // joiners and Other_ID_Continue
        return cp == 0x200C || cp == 0x200D || cp == 0xB7 || cp == 0x387 || (cp >= 0x1369 && cp <= 0x1371)
               || cp == 0x19DA;
    }
}

// The code point at p and its length in code units; an unpaired surrogate stands for itself.
inline char32_t codePointAt(const char16_t *p, int &units)
{
    if (QChar::isHighSurrogate(p[0]) && QChar::isLowSurrogate(p[1])) {
        units = 2;
        return QChar::surrogateToUcs4(p[0], p[1]);
    }
    units = 1;
    return p[0];
}

// Skips ASCII identifier characters from q (the text ends with a 0 at end). Eight code units at a
// time where eight remain before end: names are the most frequent tokens.
inline const char16_t *skipAsciiIdentifier(const char16_t *q, const char16_t *end)
{
#ifdef __SSE2__
    const __m128i below_a = _mm_set1_epi16('a' - 1), above_z = _mm_set1_epi16('z' + 1);
    const __m128i below_0 = _mm_set1_epi16('0' - 1), above_9 = _mm_set1_epi16('9' + 1);
    const __m128i caseBit = _mm_set1_epi16(0x20);
    const __m128i underscore = _mm_set1_epi16('_'), dollar = _mm_set1_epi16('$');
    while (end - q >= 8) {
        const __m128i units = _mm_loadu_si128(reinterpret_cast<const __m128i *>(q));
        const __m128i folded = _mm_or_si128(units, caseBit); // A-Z onto a-z, nothing else onto them
        const __m128i letter = _mm_and_si128(_mm_cmpgt_epi16(folded, below_a), _mm_cmplt_epi16(folded, above_z));
        const __m128i digit = _mm_and_si128(_mm_cmpgt_epi16(units, below_0), _mm_cmplt_epi16(units, above_9));
        const __m128i other = _mm_or_si128(_mm_cmpeq_epi16(units, underscore), _mm_cmpeq_epi16(units, dollar));
        const int inside = _mm_movemask_epi8(_mm_or_si128(_mm_or_si128(letter, digit), other));
        if (inside != 0xFFFF) return q + std::countr_zero(unsigned(~inside)) / 2;
        q += 8;
    }
#endif
    while (*q < 128 && isAsciiIdPart(*q)) ++q;
    return q;
}

} // namespace JsCharacters
