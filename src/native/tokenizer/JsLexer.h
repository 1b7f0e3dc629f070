#pragma once
#include "native/tokenizer/JsWords.h"
#include "native/tokenizer/TokenRanges.h"

#include <QString>
#include <atomic>
#include <vector>

// A hand-written JavaScript lexer that reports the spans to colour: vocabulary words, numbers,
// strings (with regular expressions and the literal parts of templates) and comments. It never
// fails: any text, well-formed or not, gives spans inside the text, in linear time and memory.
class JsLexer
{
public:
    // Colours the whole text into out. Returns false, out left partial, when cancel was raised
    // before the end (it is polled between tokens, about every 64 K code units).
    // A text with a top-level import or export statement is read as a module: await is
    // always a keyword there, and <!-- and --> are operators rather than comments.
    static bool tokenize(const QString &text, TokenRanges &out, const std::atomic<bool> *cancel = nullptr);

private:
    // What the last significant token was: enough to tell a regex from a division and a block
    // from an object literal.
    enum class Prev : quint8 {
        Start,
        Value,       // a name, literal, ']', '}' of an object, '++', '--'
        Operator,    // any operator, '(', '[', ',', and words after which an expression starts
        Semicolon,
        Colon,
        OpenBrace,
        CloseBlock,  // '}' of a block
        CloseParen,  // ')' of a call or a group
        CloseHead,   // ')' of if, while, for or with
        Arrow,
        Dot,         // '.' or '?.': a property name follows
        ControlWord, // if, while, for, with
        BlockWord,   // else, do, try, finally
        ReturnWord,
    };
    enum class Open : quint8 {
        Paren,
        HeadParen,      // the head of if, while, for or with
        Bracket,
        Block,
        ExpressionBody, // the body of a function expression: a block whose '}' ends a value
        Object,
        Substitution,   // ${ in a template
    };

    // What kind of function body encloses the code: yield and await are keywords only in some.
    enum FunctionKind : quint8 {
        Plain = 0,
        Generator = 1 << 0,
        Async = 1 << 1,
        Pending = 1 << 2, // a function head was seen; its body is the next '{' after ')' or '=>'
    };
    struct FunctionBody
    {
        std::size_t depth; // m_stack's size inside the body
        quint8 kind;
    };

    JsLexer(const char16_t *begin, const char16_t *end, TokenRanges &out, const std::atomic<bool> *cancel,
            bool module);
    bool run();

    void word();
    void wordInContext(const JsWords::Word &word, const char16_t *start);
    void number();
    void stringLiteral();
    void templateChunk(const char16_t *rangeStart, const char16_t *from);
    bool regex();
    void lineComment(const char16_t *from);
    void blockComment();
    void openBrace();
    void closeBrace();
    void closeParen();
    void closeBracket();
    void push(Open open);
    void pop();
    void incrementOrDecrement();
    void star();
    void startFunctionHead(quint8 kind);
    quint8 functionKind() const { return m_functions.empty() ? quint8(Plain) : m_functions.back().kind; }

    bool exprAllowed() const;
    bool inBlock() const;
    bool atLineStart() const;
    bool lineBreakBetween(const char16_t *from, const char16_t *to) const;
    const char16_t *identifierEnd(const char16_t *from, bool &plain) const;
    const char16_t *phraseEnd(const char16_t *from, std::initializer_list<std::u16string_view> words) const;
    bool isIdentifierStartAt(const char16_t *at) const;
    void add(TokenCategory category, const char16_t *from, const char16_t *to);

    const char16_t *const m_begin;
    const char16_t *const m_end; // *m_end is a 0 sentinel
    const char16_t *m_p;
    const char16_t *m_lastTokenEnd;
    const char16_t *m_regexFailEnd; // no regex may start before it (its line has no closing '/')
    Prev m_prev = Prev::Start;
    std::vector<Open> m_stack;
    std::size_t m_braces = 0; // entries on m_stack opened by '{' or '${'
    std::size_t m_expressionBodyDepth = 0; // where the next function expression's body opens, + 1
    std::vector<FunctionBody> m_functions; // the generator, async and plain bodies open
    quint8 m_pending = Plain;          // the head being read, with Pending, or Plain
    std::size_t m_pendingDepth = 0;    // m_stack's size where that head's body opens
    const char16_t *m_asyncEnd = nullptr; // end of the last 'async' that starts a head
    const char16_t *m_yieldEnd = nullptr; // end of the last yield keyword
    TokenRanges &m_out;
    const std::atomic<bool> *m_cancel;
    bool m_module;                  // read as a module; a script turns into one at its first
                                    // import or export if nothing before read otherwise
    bool m_moduleStatement = false; // a top-level import or export was seen
    bool m_scriptRuleUsed = false;  // a span was read in a way that a module would read otherwise
};
