/*
 * Defines the token kinds and a table, computed at compile time, of what each kind means to a
 * parser: whether it can start an expression, act as a prefix or assignment, open a loop, or join
 * two operands and how tightly. The small query functions index that table by the kind's numeric
 * value, so a new kind needs its place in the enum and, if it has properties, an entry in
 * makeInfo.
 */
#pragma once
#include <array>
#include <cstdint>

// The tokens the parser reads, with what the grammar asks of each kind.
enum class Tok : std::uint8_t {
    Eof, Name, PrivateId, Num, String, Regexp, Template, InvalidTemplate,
    BracketL, BracketR, BraceL, BraceR, ParenL, ParenR, Comma, Semi, Colon, Dot, Question, QuestionDot, Arrow,
    Ellipsis, BackQuote, DollarBraceL,
    Eq, Assign, IncDec, Prefix, LogicalOr, LogicalAnd, BitwiseOr, BitwiseXor, BitwiseAnd, Equality, Relational,
    BitShift, PlusMin, Modulo, Star, Slash, StarStar, Coalesce,
    // keywords
    Break, Case, Catch, Continue, Debugger, Default, Do, Else, Finally, For, Function, If, Return, Switch, Throw,
    Try, Var, Const, While, With, New, This, Super, Class, Extends, Export, Import, Null, True, False, In,
    Instanceof, Typeof, Void, Delete,
    // Not a token but the number of kinds, which sizes the table, so it has to stay last. The
    // keywords must fill the range from Break up to it without a gap.
    Count
};

namespace JsTok {

// Each flag is a separate bit, so one kind can carry several: PlusMin is a prefix, starts an
// expression and is also a binary operator.
enum Flag : std::uint8_t { StartsExpr = 1, IsAssign = 2, IsPrefix = 4, IsPostfix = 8, IsLoop = 16, IsKeyword = 32 };

struct Info
{
    std::uint8_t flags = 0;
    std::int8_t binop = -1; // precedence of a binary operator, or -1
};

constexpr std::array<Info, std::size_t(Tok::Count)> makeInfo()
{
    std::array<Info, std::size_t(Tok::Count)> info{};
    // Replaces the whole entry, so it must run before the loops below add flags. StarStar is set
    // without a precedence and so keeps -1, which means binop alone can't tell it from a kind that
    // is no operator.
    const auto set = [&](Tok t, std::uint8_t flags, int binop = -1) {
        info[std::size_t(t)] = {flags, std::int8_t(binop)};
    };
    for (Tok t : {Tok::Num, Tok::Regexp, Tok::String, Tok::Name, Tok::PrivateId, Tok::BracketL, Tok::BraceL,
                  Tok::ParenL, Tok::BackQuote, Tok::DollarBraceL})
        set(t, StartsExpr);
    set(Tok::Eq, IsAssign);
    set(Tok::Assign, IsAssign);
    set(Tok::IncDec, IsPrefix | IsPostfix | StartsExpr);
    set(Tok::Prefix, IsPrefix | StartsExpr);
    set(Tok::LogicalOr, 0, 1);
    set(Tok::LogicalAnd, 0, 2);
    set(Tok::BitwiseOr, 0, 3);
    set(Tok::BitwiseXor, 0, 4);
    set(Tok::BitwiseAnd, 0, 5);
    set(Tok::Equality, 0, 6);
    set(Tok::Relational, 0, 7);
    set(Tok::BitShift, 0, 8);
    set(Tok::PlusMin, IsPrefix | StartsExpr, 9);
    set(Tok::Modulo, 0, 10);
    set(Tok::Star, 0, 10);
    set(Tok::Slash, 0, 10);
    set(Tok::StarStar, 0);
    set(Tok::Coalesce, 0, 1);
    // From here on flags are added with |=, because a keyword may collect several, as While gets
    // IsKeyword and IsLoop.
    for (int k = int(Tok::Break); k < int(Tok::Count); ++k) info[std::size_t(k)].flags |= IsKeyword;
    for (Tok t : {Tok::Do, Tok::For, Tok::While}) info[std::size_t(t)].flags |= IsLoop;
    for (Tok t : {Tok::Function, Tok::New, Tok::This, Tok::Super, Tok::Class, Tok::Import, Tok::Null, Tok::True,
                  Tok::False})
        info[std::size_t(t)].flags |= StartsExpr;
    for (Tok t : {Tok::Typeof, Tok::Void, Tok::Delete}) info[std::size_t(t)].flags |= IsPrefix | StartsExpr;
    // Writes the precedence alone, which keeps the IsKeyword flag; 7 puts both words level with
    // Relational.
    info[std::size_t(Tok::In)].binop = 7;
    info[std::size_t(Tok::Instanceof)].binop = 7;
    return info;
}
inline constexpr auto info = makeInfo();

inline bool has(Tok t, Flag flag) { return info[std::size_t(t)].flags & flag; }
inline int binop(Tok t) { return info[std::size_t(t)].binop; }
inline bool isKeyword(Tok t) { return t >= Tok::Break; }

// The keyword spelled by name, or Tok::Name.
Tok keyword(const char16_t *name, std::size_t length);
// How a keyword is spelled.
const char16_t *keywordText(Tok t);

} // namespace JsTok
