#pragma once
#include "native/tokenizer/TokenRanges.h"

#include <array>
#include <cstddef>
#include <cstring>
#include <string_view>

// The words the JavaScript lexer looks up: the editor's vocabulary (colour categories 0 to 10)
// and the reserved words that steer the choice between a regular expression and a division.
namespace JsWords {

enum Flag : quint8 {
    // A '/' right after the word opens a regular expression (return /re/, typeof /re/).
    StartsExpression = 1 << 0,
    // if, while, for, with: the ')' that closes the following '(' ends a head, not a value.
    ControlHead = 1 << 1,
    // else, do, try, finally: a '{' after it opens a block.
    BeforeBlock = 1 << 2,
    // return: a '{' after it is an object, unless a line break comes first.
    ReturnLike = 1 << 3,
    // of, await, yield, async, import, export: what they mean depends on what surrounds them.
    Contextual = 1 << 4,
    // default, use, for: may start a multi-word entry ("default xml namespace", "for each").
    PhraseHead = 1 << 5,
    // Categories 0 to 9 are keywords; category 10 names built-ins, coloured even as properties.
    Coloured = 1 << 6,
    // function: in an expression, the '}' of its body ends a value.
    Function = 1 << 7,
};

struct Word
{
    std::u16string_view text;
    TokenCategory category; // meaningful when flags has Coloured
    quint8 flags;
};

inline constexpr std::size_t longestWord = 18;

namespace detail {
extern const Word words[];

// A perfect hash over five letters and the length: each word has a slot of its own, so one
// look at the table turns away most names of a program and finds each word in one comparison.
inline constexpr std::size_t slotCount = 2048;
extern const std::array<quint8, slotCount> wordSlots; // word index + 1, or 0

constexpr std::size_t hashOf(const char16_t *text, std::size_t length)
{
    const auto at = [&](std::size_t i) { return quint32(text[i < length ? i : length - 1]); };
    const quint32 mixed = at(0) * 0x2c7d4fc1u + at(1) * 0x071da223u + at(2) * 0x9646edd7u
                          + at(length / 2) * 0x2f3dbf1fu + at(length - 1) * 0x85ebca6bu
                          + quint32(length) * 0x9e3779b1u;
    return (mixed >> 16) & (slotCount - 1);
}
template <typename Chunk>
inline Chunk load(const char16_t *at)
{
    Chunk chunk;
    std::memcpy(&chunk, at, sizeof chunk);
    return chunk;
}

// Compares two texts of length 1 to longestWord with a few overlapping loads instead of a loop
// per letter, never reading outside either text.
inline bool sameText(const char16_t *a, const char16_t *b, std::size_t length)
{
    const auto differAt = [&](std::size_t at) { return load<quint64>(a + at) ^ load<quint64>(b + at); };
    if (length >= 8) { // four letters at a time: the first and last eight, and the middle of longer ones
        quint64 differ = differAt(0) | differAt(4) | differAt(length - 8) | differAt(length - 4);
        if (length > 16) differ |= differAt(8) | differAt(12);
        return differ == 0;
    }
    if (length >= 4)
        return (differAt(0) | differAt(length - 4)) == 0;
    if (length >= 2)
        return ((load<quint32>(a) ^ load<quint32>(b)) | (load<quint32>(a + length - 2) ^ load<quint32>(b + length - 2))) == 0;
    return a[0] == b[0];
}
} // namespace detail

// The word spelled by the code units [text, text + length), or nullptr.
inline const Word *find(const char16_t *text, std::size_t length)
{
    if (length == 0 || length > longestWord) return nullptr;
    const quint8 slot = detail::wordSlots[detail::hashOf(text, length)];
    if (slot == 0) return nullptr;
    const Word *word = &detail::words[slot - 1];
    return word->text.size() == length && detail::sameText(word->text.data(), text, length) ? word : nullptr;
}

} // namespace JsWords
