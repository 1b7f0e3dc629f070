/*
 * Holds the word list and computes, at compile time, the hash table through which find in the
 * header reaches it. Each entry pairs a spelling with a colour category and the flags that tell
 * the lexer how to read what follows. buildSlots hashes the spellings into a table of one-byte
 * entry numbers, a static_assert proves that no word lost its place, and wordSlots publishes the
 * result. Adding or moving a word needs no other edit as long as these compile-time checks still
 * hold, since the numbers are worked out again from the list.
 */
#include "native/tokenizer/JsWords.h"

#include <array>

namespace JsWords {
namespace {

using C = TokenCategory;
// Entries OR further flags onto this base: "for" is kw | ControlHead | PhraseHead, or 65 + 2 + 32
// = 99. The flags already use all eight bits of a quint8, so another one needs a wider type here
// and in Word.
constexpr quint8 kw = Coloured | StartsExpression; // a coloured reserved word
// Lacks StartsExpression, so the '/' in "this / 2" is not marked as opening a regular expression.
constexpr quint8 name = Coloured;                  // a coloured word that behaves as a name

} // namespace

namespace detail {

// Categories 0 to 9 in the editor's vocabulary order, then the built-ins, then the reserved
// words that are not coloured but still decide what a following '/' means.
// "for\seach" of the vocabulary is matched as "for", blanks, "each" (see the lexer).
extern constexpr Word words[] = {
    {u"public", C::AccessModifier, name}, {u"private", C::AccessModifier, name},
    {u"protected", C::AccessModifier, name}, {u"internal", C::AccessModifier, name},

    {u"class", C::ClassModifier, kw}, {u"const", C::ClassModifier, kw},
    {u"extends", C::ClassModifier, kw}, {u"final", C::ClassModifier, name},
    {u"function", C::ClassModifier, kw | Function}, {u"get", C::ClassModifier, name},
    {u"dynamic", C::ClassModifier, name}, {u"implements", C::ClassModifier, name},
    {u"interface", C::ClassModifier, name}, {u"native", C::ClassModifier, name},
    {u"new", C::ClassModifier, kw}, {u"set", C::ClassModifier, name},
    {u"static", C::ClassModifier, name},

    {u"break", C::FlowControl, kw}, {u"case", C::FlowControl, kw},
    {u"continue", C::FlowControl, kw}, {u"default", C::FlowControl, kw | PhraseHead},
    {u"do", C::FlowControl, kw | BeforeBlock}, {u"else", C::FlowControl, kw | BeforeBlock},
    {u"for", C::FlowControl, kw | ControlHead | PhraseHead}, {u"if", C::FlowControl, kw | ControlHead},
    {u"is", C::FlowControl, name}, {u"label", C::FlowControl, name},
    {u"typeof", C::FlowControl, kw}, {u"return", C::FlowControl, kw | ReturnLike},
    {u"switch", C::FlowControl, kw}, {u"while", C::FlowControl, kw | ControlHead},
    {u"in", C::FlowControl, kw},

    {u"catch", C::ErrorHandling, kw | BeforeBlock}, {u"finally", C::ErrorHandling, kw | BeforeBlock},
    {u"throw", C::ErrorHandling, kw}, {u"try", C::ErrorHandling, kw | BeforeBlock},

    {u"import", C::PackageControl, kw | Contextual}, {u"package", C::PackageControl, name},

    {u"super", C::VariableKeyword, name}, {u"this", C::VariableKeyword, name},
    {u"var", C::VariableKeyword, kw},

    {u"void", C::ReturnType, kw},

    {u"namespace", C::Namespace, name},

    {u"null", C::Literal, name}, {u"true", C::Literal, name}, {u"false", C::Literal, name},

    {u"Boolean", C::Primitive, name}, {u"int", C::Primitive, name}, {u"Number", C::Primitive, name},
    {u"String", C::Primitive, name}, {u"uint", C::Primitive, name},

#define B(w) {u##w, C::BuiltIn, name}
    B("getDate"), B("getDay"), B("getFullYear"), B("getHours"), B("getMilliSeconds"),
    B("getMinutes"), B("getMonth"), B("getSeconds"), B("getTime"), B("getTimeZoneOffset"),
    B("getUTCDate"), B("getUTCDay"), B("getUTCFullYear"), B("getUTCHours"),
    B("getUTCMilliseconds"), B("getUTCMinutes"), B("getUTCMonth"), B("getUTCSeconds"),
    B("getYear"), B("parse"), B("setDate"), B("setFullYear"), B("setHours"),
    B("setMilliSeconds"), B("setMinutes"), B("setMonth"), B("setSeconds"), B("setTime"),
    B("setUTCDate"), B("setUTCFullYear"), B("setUTCHours"), B("setUTCMilliSeconds"),
    B("setUTCMinutes"), B("setUTCMonth"), B("setUTCSeconds"), B("setYear"), B("toGMTString"),
    B("toLocaleString"), B("toSource"), B("toString"), B("toUTCString"), B("UTC"), B("value"),
    B("E"), B("LN10"), B("LN2"), B("LOG10E"), B("LOG2E"), B("PI"), B("SQRT1_2"), B("SQRT2"),
    B("abs"), B("acos"), B("asin"), B("atan"), B("atan2"), B("ceil"), B("cos"), B("exp"),
    B("floor"), B("log"), B("max"), B("min"), B("pow"), B("random"), B("round"), B("sin"),
    B("sqrt"), B("tan"), B("length"), B("anchor"), B("big"), B("blink"), B("bold"), B("charAt"),
    B("charCodeAt"), B("concat"), B("fixed"), B("fontcolor"), B("fontsize"), B("fromCharCode"),
    B("indexOf"), B("italics"), B("lastIndexOf"), B("link"), B("match"), B("replace"),
    B("search"), B("slice"), B("small"), B("split"), B("strike"), B("sub"), B("substr"),
    B("substring"), B("sup"), B("toLowerCase"), B("toUpperCase"), B("valueOf"), B("Math"),
    B("document"), B("window"), B("location"), B("href"), B("open"), B("write"), B("print"),
    B("alert"), B("confirm"), B("prompt"), B("focus"), B("setTimeout"), B("setInterval"),
    B("clearTimeout"), B("clearInterval"), B("getElementById"), B("getElementsByName"),
    B("name"), B("URL"), B("parent"), B("eval"), B("Array"), B("pop"), B("push"), B("join"),
    B("splice"), B("shift"), B("sort"), B("reverse"), B("unshift"), B("altcomplete"),
    B("fileSize"), B("height"), B("id"), B("src"), B("width"), B("isNaN"), B("exec"), B("test"),
    B("compile"),
#undef B

    {u"delete", C::BuiltIn, StartsExpression}, {u"instanceof", C::BuiltIn, StartsExpression},
    {u"yield", C::BuiltIn, StartsExpression | Contextual}, {u"await", C::BuiltIn, StartsExpression | Contextual},
    {u"with", C::BuiltIn, StartsExpression | ControlHead}, {u"export", C::BuiltIn, StartsExpression | Contextual},
    {u"debugger", C::BuiltIn, StartsExpression}, {u"of", C::BuiltIn, Contextual},
    {u"use", C::BuiltIn, PhraseHead}, {u"async", C::BuiltIn, Contextual},
};

namespace {

constexpr std::size_t wordCount = std::size(words);
// A slot stores index + 1 in one byte and keeps 0 for "no word", so a longer list would wrap round
// and point at wrong entries.
static_assert(wordCount < 255);

// Puts each word's number in the slot its hash selects: "public", at index 0, stores 1, and find
// subtracts the 1 again. Nothing is probed or chained on a collision; the later word simply
// overwrites the earlier one, which everyWordHasItsSlot then detects.
constexpr std::array<quint8, slotCount> buildSlots()
{
    // The braces zero every slot, and find takes a 0 as "not in the list" without comparing any
    // text.
    std::array<quint8, slotCount> table{};
    for (std::size_t i = 0; i < wordCount; ++i)
        table[hashOf(words[i].text.data(), words[i].text.size())] = quint8(i + 1);
    return table;
}

// Looks each word up again in a finished table. If words 3 and 7 of the list shared a slot, it
// would hold 7, and the check would fail at word 3.
constexpr bool everyWordHasItsSlot()
{
    const auto table = buildSlots();
    for (std::size_t i = 0; i < wordCount; ++i) {
        const auto &text = words[i].text;
        // The length test matters because find rejects anything above longestWord before hashing,
        // so a longer entry could never be found.
        if (text.size() > longestWord || table[hashOf(text.data(), text.size())] != i + 1) return false;
    }
    return true;
}
// find makes a single comparison, so an overwritten word would silently go unrecognised. A word
// listed twice or one that is too long also stops the build here, and other hash constants do not
// cure those.
static_assert(everyWordHasItsSlot(), "two words share a slot: pick other hash constants");

} // namespace

// The inline find reads this table from other source files, so it needs external linkage, which
// constexpr alone would not give. Being a compile-time constant, it is ready before any start-up
// code runs.
extern constexpr std::array<quint8, slotCount> wordSlots = buildSlots();

} // namespace detail
} // namespace JsWords
