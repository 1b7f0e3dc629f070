#pragma once
#include <QtGlobal>
#include <array>
#include <cstddef>
#include <vector>

// The fourteen colour categories of a tokenizer answer, in answer order. The first eleven hold
// the words of the editor's vocabulary lists; then numbers, strings (regexes and template
// literal parts too) and comments.
enum class TokenCategory : quint8 {
    AccessModifier,
    ClassModifier,
    FlowControl,
    ErrorHandling,
    PackageControl,
    VariableKeyword,
    ReturnType,
    Namespace,
    Literal,
    Primitive,
    BuiltIn,
    Number,
    String,
    Comment,
};
inline constexpr std::size_t tokenCategoryCount = 14;

// A half-open span [begin, end) in UTF-16 code units of the text that was tokenized.
struct TokenRange
{
    quint32 begin = 0;
    quint32 end = 0;
    friend bool operator==(const TokenRange &, const TokenRange &) = default;
};

// The spans of one text, per category, each list in text order.
struct TokenRanges
{
    std::array<std::vector<TokenRange>, tokenCategoryCount> byCategory;

    void add(TokenCategory category, quint32 begin, quint32 end)
    {
        byCategory[std::size_t(category)].push_back({begin, end});
    }
    const std::vector<TokenRange> &operator[](TokenCategory category) const
    {
        return byCategory[std::size_t(category)];
    }
};
