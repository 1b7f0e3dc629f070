#pragma once
#include "text/syntax/JsNames.h"
#include "text/syntax/JsTokens.h"
#include "text/syntax/SyntaxReport.h"

#include <QString>
#include <cstdint>
#include <deque>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

// A JavaScript parser that reads a whole program and stops at the first syntax error, early
// errors included. It builds no tree: an expression keeps only what a later rule may still ask
// of it (whether it can become a pattern, the names it would bind), and what a statement built
// is dropped when the statement ends. Nesting is bounded by the stack it may use, so no input
// overflows it; an error at that depth is the answer instead.
class JsParser
{
public:
    struct Options
    {
        bool module = false;
        std::size_t stackBudget = 2 << 20; // bytes of stack the parse may take below its caller
        std::function<bool()> cancelled;   // asked every few thousand tokens: the parse stops when it says so
    };
    // Reads text (which must stay alive and unchanged meanwhile). Returns false when cancelled.
    static bool parse(const QString &text, const Options &options, SyntaxReport &report);

private:
    using u16 = std::u16string_view;
    enum class Type : std::uint8_t {
        Identifier, PrivateName, Member, Chain, Super, Literal, StringLiteral, Object, Array, Hole,
        Property, Spread, Assign, AssignPattern, ObjectPattern, ArrayPattern, Rest, Arrow, Function, Class, Other,
    };
    enum NodeFlag : std::uint8_t {
        Getter = 1, Setter = 2, Method = 4, Shorthand = 8, Computed = 16, // Property
        PrivateProperty = 32,                                             // Member, Chain: obj.#name
    };
    // One expression or pattern. Object, Array, the patterns, Property, Spread, Rest, Assign and
    // AssignPattern keep their children in m_nodes (first, count); the rest keep none.
    struct Node
    {
        Type type = Type::Other;
        std::uint8_t flags = 0; // NodeFlag; for Assign, 1 when the operator is '='
        std::uint32_t start = 0, end = 0;
        std::uint32_t first = 0, count = 0;
        std::uint32_t keyStart = 0; // Property: where its key starts
        u16 name;                   // Identifier, PrivateName; StringLiteral: the raw text
    };
    // What an expression left unsettled until it is known to be a pattern or a value.
    struct DestructuringErrors
    {
        std::int64_t shorthandAssign = -1, trailingComma = -1, parenthesizedAssign = -1, parenthesizedBind = -1,
                     doubleProto = -1;
    };
    enum class ForInit : std::uint8_t { No, Yes, Await };
    enum class Binding : std::uint8_t { None, Var, Lexical, Function, SimpleCatch, Outside };
    enum ScopeFlag : std::uint16_t {
        ScopeTop = 1, ScopeFunction = 2, ScopeAsync = 4, ScopeGenerator = 8, ScopeArrow = 16, ScopeSimpleCatch = 32,
        ScopeSuper = 64, ScopeDirectSuper = 128, ScopeStaticBlock = 256,
        ScopeVar = ScopeTop | ScopeFunction | ScopeStaticBlock,
    };
    struct Scope
    {
        std::uint16_t flags = 0;
        bool inClassFieldInit = false;
        JsNameSet var, lexical, functions;
        u16 firstLexical;
        bool hasFirstLexical = false;
    };
    enum class LabelKind : std::uint8_t { None, Loop, Switch };
    struct Label
    {
        u16 name;
        LabelKind kind;
        std::uint32_t statementStart;
    };
    struct PrivateNames
    {
        std::vector<std::pair<u16, std::uint8_t>> declared; // name, accessor kinds seen
        std::vector<std::pair<u16, std::uint32_t>> used;
    };
    // The statement contexts that restrict what may follow: a label may be added to any.
    enum Context : std::uint8_t { NoContext = 0, InIf = 1, InLoop = 2, InWith = 3, InLabel = 8 };
    struct Failure
    {
        std::uint32_t position;
        QString message;
    };
    struct Cancelled
    {
    };
    struct InvalidTemplateEscape
    {
    };

    JsParser(const QString &text, const Options &options, SyntaxReport &report);
    void run();
    std::uint32_t tokenEndAt(std::uint32_t position) const;
    static QString toText(u16 name) { return QString::fromUtf16(name.data(), qsizetype(name.size())); }

    // Tokens (JsParserScanner.cpp)
    [[noreturn]] void raise(std::uint32_t position, const QString &message);
    [[noreturn]] void unexpected(std::int64_t position = -1);
    void next(bool ignoreEscapedKeyword = false);
    void nextToken();
    void skipSpace();
    void skipLineComment(std::uint32_t skip);
    void skipBlockComment();
    void readToken();
    void readPunctuation(char16_t c);
    void finishToken(Tok type, std::uint32_t end);
    void readNumber(bool startsWithDot);
    void readRadixNumber(int radix);
    std::int64_t readInt(int radix, int length, bool maybeLegacyOctal = false);
    void readString(char16_t quote);
    void readEscapedChar(bool inTemplate);
    std::int64_t readHexChar(int length);
    std::int64_t readCodePoint();
    void invalidStringToken(std::uint32_t position, const QString &message);
    void readWord();
    u16 readWord1();
    void readRegexp();
    void readTemplateToken();
    void readInvalidTemplateToken();
    void readTemplateEnd();
    char32_t fullCharCodeAtPos() const;
    bool lineBreakBetween(std::uint32_t from, std::uint32_t to) const;
    std::uint32_t skipWhiteSpaceFrom(std::uint32_t from) const;
    bool strictDirective(std::uint32_t from) const;
    QString decodedString(std::uint32_t start, std::uint32_t end) const;

    // Parser utilities (JsParser.cpp)
    void guardStack();
    bool eat(Tok type);
    void expect(Tok type);
    bool isContextual(u16 name) const;
    bool eatContextual(u16 name);
    void expectContextual(u16 name);
    bool canInsertSemicolon() const;
    bool insertSemicolon();
    void semicolon();
    bool afterTrailingComma(Tok type, bool notNext = false);
    void checkPatternErrors(const DestructuringErrors *errors, bool isAssign);
    bool checkExpressionErrors(const DestructuringErrors *errors, bool andThrow);
    void checkYieldAwaitInDefaultParams();
    void addOutline(OutlineEntry::Kind kind, const QString &name, std::uint32_t position);
    // Reads the items of a list in braces, separated by commas, a trailing one allowed; the '{'
    // was read.
    template <typename ReadItem>
    void parseBracedList(ReadItem readItem)
    {
        for (bool first = true; !eat(Tok::BraceR); first = false) {
            if (!first) {
                expect(Tok::Comma);
                if (afterTrailingComma(Tok::BraceR)) break;
            }
            readItem();
        }
    }
    // A function's own yield and await positions: fresh while it is read, the enclosing
    // function's put back after.
    struct FreshPositions
    {
        explicit FreshPositions(JsParser &parser)
            : parser(parser), yield(parser.m_yieldPos), await(parser.m_awaitPos), awaitIdent(parser.m_awaitIdentPos)
        {
            parser.m_yieldPos = parser.m_awaitPos = parser.m_awaitIdentPos = 0;
        }
        ~FreshPositions()
        {
            parser.m_yieldPos = yield;
            parser.m_awaitPos = await;
            parser.m_awaitIdentPos = awaitIdent;
        }
        JsParser &parser;
        const std::uint32_t yield, await, awaitIdent;
    };

    // Statements (JsParserStatements.cpp)
    void parseTopLevel();
    void parseStatement(std::uint8_t context, bool topLevel = false);
    bool isLet(std::uint8_t context = NoContext);
    bool isAsyncFunction();
    void parseBreakContinue(bool isBreak);
    void parseDo();
    void parseFor();
    void parseForRest();
    void parseForInOf(std::uint32_t initStart, bool declaration, bool initialized, bool initIsIdentifier, bool isVar);
    void parseIf();
    void parseReturn();
    void parseSwitch();
    void parseThrow();
    void parseTry();
    void parseVarStatement(u16 kind);
    struct VarResult
    {
        int count = 0;
        bool firstInitialized = false, firstIsIdentifier = false;
    };
    VarResult parseVar(bool isFor, u16 kind);
    void parseWhile();
    void parseWith();
    void parseLabeled(std::uint32_t start, u16 name, const Node &expr, std::uint8_t context);
    void parseBlock(bool newScope = true, bool exitStrict = false);
    enum FunctionStatement : std::uint8_t { FunctionIsStatement = 1, FunctionHanging = 2, FunctionNullableId = 4 };
    Node parseFunction(std::uint32_t start, std::uint8_t statement, bool isAsync, ForInit forInit = ForInit::No);
    // Function parameters are kept in m_scratch from an index on while the body is read.
    void parseFunctionBody(std::uint32_t start, std::size_t params, bool isArrow, bool isMethod, ForInit forInit,
                           const Node *id);
    // From '(' to the end of the body, the function's scope entered; the shape of the parameters
    // goes to shape when asked.
    struct ParamsShape
    {
        int count = 0;
        bool firstIsRest = false;
        std::uint32_t firstStart = 0;
    };
    Node parseParamsAndBody(std::uint32_t start, bool isMethod, ForInit forInit, const Node *id,
                            ParamsShape *shape = nullptr);
    bool isSimpleParamList(std::size_t params) const;
    void checkParams(std::size_t params, bool allowDuplicates);

    // Classes and modules (JsParserClasses.cpp)
    Node parseClass(std::uint32_t start, int isStatement); // 0 expression, 1 statement, 2 nameless statement
    void parseClassElement(bool constructorAllowsSuper, bool &hadConstructor);
    bool isClassElementNameStart() const;
    Node parseMethod(bool isGenerator, bool isAsync, bool allowDirectSuper, ParamsShape &shape);
    void parseExport();
    void parseExportDefault();
    void parseImport();
    Node parseModuleExportName();
    void checkExport(u16 name, std::uint32_t position);
    bool shouldParseExportStatement();

    // Expressions (JsParserExpressions.cpp)
    Node make(Type type, std::uint32_t start) const;
    bool isSlash() const;
    Node parseExpression(ForInit forInit = ForInit::No, DestructuringErrors *errors = nullptr);
    Node parseMaybeAssign(ForInit forInit = ForInit::No, DestructuringErrors *errors = nullptr);
    Node parseMaybeConditional(ForInit forInit, DestructuringErrors *errors);
    Node parseExprOps(ForInit forInit, DestructuringErrors *errors);
    Node parseExprOp(Node left, std::uint32_t leftStart, int minPrecedence, ForInit forInit);
    Node parseMaybeUnary(DestructuringErrors *errors, bool sawUnary, bool incDec, ForInit forInit);
    Node parseExprSubscripts(DestructuringErrors *errors, ForInit forInit);
    Node parseSubscripts(Node base, std::uint32_t start, bool noCalls, ForInit forInit);
    Node parseExprAtom(DestructuringErrors *errors, ForInit forInit, bool forNew = false);
    Node parseExprImport(bool forNew);
    Node parseLiteral(Type type);
    Node parseParenAndDistinguish(bool canBeArrow, ForInit forInit);
    Node parseNew();
    Node parseTemplate(bool isTagged);
    bool parseTemplateElement(bool isTagged); // whether it was the last
    Node parseObject(bool isPattern, DestructuringErrors *errors);
    bool isAsyncProp(const Node &key, bool computed) const;
    Node parseProperty(bool isPattern, DestructuringErrors *errors, bool &isProto);
    Node parsePropertyName(std::uint32_t &keyStart, bool &computed);
    Node parseArrowExpression(std::uint32_t start, std::size_t params, bool isAsync, ForInit forInit);
    void parseExprList(Tok close, bool allowTrailingComma, bool allowEmpty, DestructuringErrors *errors);
    Node parseSpread(DestructuringErrors *errors);
    Node parseIdent(bool liberal = false);
    void checkUnreserved(u16 name, std::uint32_t start);
    bool isReservedWord(u16 name, bool binding) const;
    Node parsePrivateIdent();
    Node parseYield(ForInit forInit);
    Node parseAwait(ForInit forInit);
    void noteOutlineFunction(const Node &value, OutlineEntry::Kind kind, const QString &name, std::uint32_t position);

    // Patterns and scopes (JsParserPatterns.cpp)
    static bool keepsChildren(Type type);
    Node composite(Type type, std::uint32_t start, std::size_t from); // children: m_scratch[from…]
    Node withChild(Node parent, const Node &child);
    const Node &child(const Node &parent) const { return m_nodes[parent.first]; }
    std::uint32_t markNodes() const { return std::uint32_t(m_nodes.size()); }
    void releaseNodes(std::uint32_t mark) { m_nodes.resize(mark); }
    Node toAssignable(Node node, bool isBinding, DestructuringErrors *errors = nullptr);
    void toAssignableList(std::size_t from, bool isBinding);
    void checkLValSimple(const Node &expr, Binding binding = Binding::None, JsNameSet *clashes = nullptr);
    void checkLValPattern(const Node &expr, Binding binding = Binding::None, JsNameSet *clashes = nullptr);
    void checkLValInnerPattern(const Node &expr, Binding binding = Binding::None, JsNameSet *clashes = nullptr);
    Node parseBindingAtom();
    Node parseRestBinding();
    void parseBindingList(Tok close, bool allowEmpty, bool allowTrailingComma);
    Node parseMaybeDefault(std::uint32_t start, const Node *left = nullptr);
    void enterScope(std::uint16_t flags);
    void exitScope();
    Scope &currentScope() { return m_scopes[m_scopeCount - 1]; }
    Scope &currentVarScope();
    Scope &currentThisScope();
    bool inFunction();
    bool inGenerator();
    bool inAsync();
    bool canAwait();
    bool allowSuper();
    bool allowDirectSuper();
    bool allowNewDotTarget();
    bool inClassStaticBlock();
    bool treatFunctionsAsVarInScope(const Scope &scope) const;
    void declareName(u16 name, Binding binding, std::uint32_t position);
    void removeUndefinedExport(u16 name);
    void checkLocalExport(const Node &id);
    void enterClassBody();
    void exitClassBody();
    bool privateNameConflicts(u16 name, std::uint8_t kind);

    // The source
    const char16_t *const m_input; // m_input[m_length] is 0
    const std::uint32_t m_length;
    const Options m_options;
    SyntaxReport &m_report;
    std::uintptr_t m_stackBase = 0;
    std::uint32_t m_tokensUntilCancelCheck = 4096;

    // The current token: one token is read ahead of what was consumed
    std::uint32_t m_pos = 0;
    Tok m_type = Tok::Eof;
    std::uint32_t m_start = 0, m_end = 0;
    u16 m_value; // a name or private name, decoded; a string's raw text
    bool m_containsEsc = false;
    bool m_inTemplateElement = false; // an invalid escape ends the template token, not the parse
    std::uint32_t m_lastTokStart = 0, m_lastTokEnd = 0;
    std::deque<std::u16string> m_decodedNames; // names spelled with escapes, decoded

    // Parser state
    bool m_inModule = false;
    bool m_strict = false;
    std::uint32_t m_potentialArrowAt = UINT32_MAX;
    bool m_potentialArrowInForAwait = false;
    std::uint32_t m_yieldPos = 0, m_awaitPos = 0, m_awaitIdentPos = 0;
    std::vector<Label> m_labels;
    std::size_t m_labelBase = 0; // the labels of the function being read start here
    std::deque<Scope> m_scopes;  // a deque: a scope stays in place while inner ones come and go
    std::size_t m_scopeCount = 0;
    std::vector<PrivateNames> m_privateNames;
    std::size_t m_privateDepth = 0;
    JsNameSet m_exports;
    std::vector<std::pair<u16, std::uint32_t>> m_undefinedExports; // in order; a declared one loses its name
    bool m_collectTopDeclarations = false; // while an exported declaration is read
    std::vector<std::pair<u16, std::uint32_t>> m_declaredAtTop;
    std::vector<Node> m_nodes;   // children of the nodes still alive
    std::vector<Node> m_scratch; // lists being read: elements, properties, arguments, parameters
};
