#pragma once
#include "native/tokenizer/TokenRanges.h"

#include <cstddef>
#include <string_view>

// The words the JavaScript lexer looks up: the editor's vocabulary (colour categories 0 to 10)
// and the reserved words that steer the choice between a regular expression and a division.
namespace JsWords {

enum Flag : quint8 {
    // A '/' right after the word opens a regular expression (return /re/, typeof /re/).
    StartsExpression = 1 << 0,
    // if, while, for, with: the ')' that closes the following '(' ends a head, not a value.
    ControlHead = 1 << 1,
    // else, do, try, finally: a '{' after the word opens a block.
    BeforeBlock = 1 << 2,
    // return: a '{' after it is an object, unless a line break comes first.
    ReturnLike = 1 << 3,
    // of: a keyword after a value (for (x of /re/)), a name elsewhere.
    Contextual = 1 << 4,
    // default, use, for: may start a multi-word entry ("default xml namespace", "for each").
    PhraseHead = 1 << 5,
    // Categories 0 to 9 are keywords; category 10 names built-ins, coloured even as properties.
    Coloured = 1 << 6,
};

struct Word
{
    std::u16string_view text;
    TokenCategory category; // meaningful when flags has Coloured
    quint8 flags;
};

// The word spelled by the code units [text, text + length), or nullptr.
const Word *find(const char16_t *text, std::size_t length);

inline constexpr std::size_t longestWord = 18;

} // namespace JsWords
