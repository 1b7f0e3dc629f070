#pragma once
#include "native/tokenizer/JsWords.h"
#include "native/tokenizer/TokenRanges.h"

#include <QString>
#include <algorithm>
#include <atomic>
#include <optional>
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

    class State;
    // Why read() returned.
    enum class Stop : quint8 {
        Boundary,  // at the first token boundary at or after the position asked for
        End,       // the text's end
        Exhausted, // near the piece's end, before the text's: a longer piece must be read
        Cancelled,
    };

    // Reads part of a text: piece holds [base, base + piece.size()) of it, and last tells whether
    // that runs to the text's end. Fresh at the text's start (base 0), or on from a state taken at
    // a token boundary at base, with reach what reading up to it had looked at (see reach()).
    // Ranges go into out in the text's positions. piece must outlive the lexer.
    JsLexer(const QString &piece, bool last, bool module, TokenRanges &out, const std::atomic<bool> *cancel);
    JsLexer(const QString &piece, quint32 base, bool last, const State &from, quint32 reach, TokenRanges &out,
            const std::atomic<bool> *cancel);
    // Reads on to the first token boundary at or after position (which is past position()), or
    // to the end of what the piece can tell. A boundary is returned only when everything read up
    // to it lies inside the piece.
    Stop read(quint32 position);
    quint32 position() const { return m_base + quint32(m_p - m_begin); }
    // The end of the text that reading up to here has looked at: a change at or after it cannot
    // change the ranges read so far nor the state.
    quint32 reach() const;
    // At a boundary: what steers the reading on from it.
    State state() const;
    // The depth of the open brackets and bodies, what state() copies and compares.
    std::size_t depth() const { return m_stack.size() + m_functions.size(); }
    // The text, length units long, holds no "*/" from position on: a block comment that gets
    // there runs to the text's end, wherever the piece ends (read() then returns End).
    void noCommentEndFrom(quint32 position, quint32 length);
    // The text, length units long, is such that a template's literal part whose scan gets to a
    // position at or after this one runs to the text's end: no '`' or "${" ends it there on.
    void noTemplateEndFrom(quint32 position, quint32 length);
    // At the end: where the scan of the template's literal part that the text ends in, left open,
    // started (just after its '`' or '}').
    std::optional<quint32> openTemplateFrom() const { return m_openTemplateFrom; }
    // At the end: where the scan for the "*/" of the block comment the text ends in, left open,
    // started (just after its "/*").
    std::optional<quint32> openCommentFrom() const { return m_openCommentFrom; }
    // At the end: a module statement came after something read as a script only would; the text
    // must be read again, whole, as a module.
    bool needsModuleRead() const { return m_moduleStatement && !m_module; }
    // Then, for a reading from the text's start: the text stays one to read as a module whatever
    // changes at or after this position (its first module statement is decided by then).
    quint32 moduleDecidedBy() const { return m_firstModuleStatementReach; }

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
        friend bool operator==(const FunctionBody &, const FunctionBody &) = default;
    };

    // Polls cancel, stops near the piece's end and at the boundary asked for; nothing when the
    // reading goes on.
    std::optional<Stop> pause();
    const char16_t *pointerAt(quint32 position) const;
    const char16_t *advanced(const char16_t *from, std::ptrdiff_t by) const;
    // Notes a unit looked at beyond the token being read.
    void noteRead(const char16_t *at) const
    {
        if (at >= m_readAhead) m_readAhead = std::min(at + 1, m_end + 1);
    }

    void word();
    void wordInContext(const JsWords::Word &word, const char16_t *start);
    void number();
    void stringLiteral();
    void templateChunk(const char16_t *rangeStart, const char16_t *from);
    bool regex();
    void lineComment(const char16_t *from);
    void blockComment();
    void runToTextEnd(TokenCategory category, const char16_t *from);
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
    const quint32 m_base;        // the text position of m_begin
    const bool m_last;           // m_end is the text's end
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
    mutable const char16_t *m_readAhead; // past the farthest unit looked at beyond a token's end
    const char16_t *m_commentScanEnd;    // m_end, or where the text holds no "*/" any more
    const char16_t *m_templateScanEnd;   // m_end, or where a template's scan runs to the end
    quint32 m_textLength = 0;            // with either of them before m_end
    bool m_ranToTextEnd = false;         // a comment or a template ran on past the piece to the text's end
    std::optional<quint32> m_openTemplateFrom;
    std::optional<quint32> m_openCommentFrom;
    const char16_t *m_stopAt = nullptr; // where read() returns at the next boundary
    const char16_t *m_nextStop = nullptr; // where the loop next calls pause()
    const char16_t *m_nextCancelCheck = nullptr;
    TokenRanges &m_out;
    const std::atomic<bool> *m_cancel;
    bool m_module;                  // read as a module; a script turns into one at its first
                                    // import or export if nothing before read otherwise
    bool m_moduleStatement = false; // a top-level import or export was seen
    bool m_scriptRuleUsed = false;  // a span was read in a way that a module would read otherwise
    quint32 m_firstModuleStatementReach = 0;
};

// What steers the lexer from a token boundary on, positions counted from the boundary: where two
// texts hold equal states before equal text, they read on the same.
class JsLexer::State
{
public:
    friend bool operator==(const State &, const State &) = default;

private:
    friend class JsLexer;
    Prev prev = Prev::Start;
    quint8 pending = Plain;
    bool asyncHere = false; // an async that starts a head ends at the boundary
    bool yieldHere = false; // a yield keyword ends at the boundary
    bool module = false;
    bool moduleStatement = false;
    bool scriptRuleUsed = false;
    quint32 regexFailAhead = 0; // no regex starts in this many units from the boundary
    std::size_t pendingDepth = 0;
    std::size_t expressionBodyDepth = 0;
    std::vector<Open> stack;
    std::vector<FunctionBody> functions;
};
