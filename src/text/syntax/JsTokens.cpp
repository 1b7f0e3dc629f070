/*
 * Translates between keyword spellings and token kinds, with the spellings list as the one source
 * for both directions. Going from word to kind, keyword drops impossible names by length and first
 * letter, then compares the few candidates that share the letter, using an index built once from
 * the list. Going from kind to word, keywordText simply scans the list.
 */
#include "text/syntax/JsTokens.h"

#include <array>
#include <iterator>
#include <string_view>

namespace JsTok {

namespace {
struct Spelling
{
    std::u16string_view text;
    Tok type;
};
// The order of entries is free, since both lookups compare contents. The index stores positions as
// int8_t, so the list can't grow past 128 entries.
constexpr Spelling spellings[] = {
    {u"break", Tok::Break}, {u"case", Tok::Case}, {u"catch", Tok::Catch}, {u"continue", Tok::Continue},
    {u"debugger", Tok::Debugger}, {u"default", Tok::Default}, {u"do", Tok::Do}, {u"else", Tok::Else},
    {u"finally", Tok::Finally}, {u"for", Tok::For}, {u"function", Tok::Function}, {u"if", Tok::If},
    {u"return", Tok::Return}, {u"switch", Tok::Switch}, {u"throw", Tok::Throw}, {u"try", Tok::Try},
    {u"var", Tok::Var}, {u"const", Tok::Const}, {u"while", Tok::While}, {u"with", Tok::With}, {u"new", Tok::New},
    {u"this", Tok::This}, {u"super", Tok::Super}, {u"class", Tok::Class}, {u"extends", Tok::Extends},
    {u"export", Tok::Export}, {u"import", Tok::Import}, {u"null", Tok::Null}, {u"true", Tok::True},
    {u"false", Tok::False}, {u"in", Tok::In}, {u"instanceof", Tok::Instanceof}, {u"typeof", Tok::Typeof},
    {u"void", Tok::Void}, {u"delete", Tok::Delete},
};
} // namespace

Tok keyword(const char16_t *name, std::size_t length)
{
    // Keywords are 2 to 10 lowercase letters: most names are turned away by their length or by
    // their first letter, the rest by a table of the keywords with that letter.
    if (length < 2 || length > 10 || name[0] < 'b' || name[0] > 'w') return Tok::Name;
    static const auto byLetter = [] {
        std::array<std::array<std::int8_t, 8>, 26> table{};
        for (auto &row : table) row.fill(-1);
        for (std::size_t i = 0; i < std::size(spellings); ++i) {
            auto &row = table[std::size_t(spellings[i].text[0] - 'a')];
            // This search for a free slot has no bound, so a letter may have at most eight
            // keywords; 'c' and 't', the fullest, have five.
            std::size_t k = 0;
            while (row[k] >= 0) ++k;
            row[k] = std::int8_t(i);
        }
        return table;
    }();
    const std::u16string_view word(name, length);
    for (const std::int8_t i : byLetter[std::size_t(name[0] - 'a')]) {
        // Rows are filled from the front, so the first -1 ends the candidates.
        if (i < 0) break;
        if (spellings[i].text == word) return spellings[i].type;
    }
    return Tok::Name;
}

// The text comes from a string literal, so it is null-terminated and lasts for the whole program.
// A kind that isn't a keyword gives an empty string, not null.
const char16_t *keywordText(Tok t)
{
    for (const Spelling &s : spellings)
        if (s.type == t) return s.text.data();
    return u"";
}

} // namespace JsTok
