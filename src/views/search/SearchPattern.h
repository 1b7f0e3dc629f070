#pragma once
#include "views/search/RegularExpression.h"

#include <QList>
#include <QString>
#include <QStringMatcher>

// How a search term is read. The defaults are an exact, case-sensitive search.
struct SearchOptions
{
    bool matchCase = true;
    bool wholeWord = false;
    bool regularExpression = false;
    bool operator==(const SearchOptions &) const = default;
};

// A search term read with its options: the literal term (optionally ignoring case, optionally
// only as a whole word) or a regular expression. Matches never overlap and are never empty: a
// pattern that matches the empty string steps over it.
class SearchPattern
{
public:
    struct Match
    {
        int begin = -1;
        int end = -1;
        explicit operator bool() const { return begin >= 0; }
    };

    SearchPattern() = default;
    SearchPattern(const QString &term, SearchOptions options = {});

    const QString &term() const { return m_term; }
    SearchOptions options() const { return m_options; }
    bool isEmpty() const { return m_term.isEmpty(); }
    bool isRegularExpression() const { return m_options.regularExpression; }
    // An invalid regular expression searches nothing; error() says why ("" when valid).
    bool isValid() const { return m_error.isEmpty(); }
    QString error() const { return m_error; }
    bool operator==(const SearchPattern &other) const { return m_term == other.m_term && m_options == other.m_options; }

    // How a scan ends: it went through the whole text, its caller cancelled it, or it was
    // stopped (the matcher's step limit, its deadline): then what it found is only a part.
    enum class End { Complete, Cancelled, TooCostly };
    using Bounds = RegularExpression::Bounds;
    // The first match starting at or after from; none when the scan did not complete.
    Match find(const QString &text, int from, const Bounds &bounds = {}, End *end = nullptr) const;
    // What a replacement template became at each match, side by side in one string.
    struct Replacements
    {
        QString text;
        QList<int> ends; // where each match's replacement ends in text
    };
    struct All
    {
        End end = End::Complete;
        QList<Match> matches;      // complete, or those found before the scan ended
        Replacements replacements; // filled when asked for a template that reads the groups
    };
    // Every match from the left, without overlap. A plain term asks the bounds between matches;
    // a regular expression at every step of its matcher. With a template whose references read
    // the groups, each match's replacement is written there and then, while its groups are known.
    All findAll(const QString &text, const Bounds &bounds = {}, const QString &replacement = {}) const;
    // Whether a replacement reads the groups of each match: \0 ... \9 stand for the groups of a
    // regular expression's match (\0 the whole match) and \\ for a backslash.
    bool replacementReadsText(const QString &replacement) const;

    // Letters, digits, marks, "_" and "$": what a JavaScript name is made of.
    static bool isWordCharacter(char32_t c);

private:
    template<typename Visit> End scan(const QString &text, int from, const Bounds &bounds, Visit visit) const;
    bool wholeWordAt(const QString &text, int begin, int end) const;
    void compileExpression();
    void expand(const QString &text, const RegularExpression::Matcher &matcher, const QString &replacement,
                QString &into) const;

    QString m_term;
    SearchOptions m_options;
    QString m_error;
    QStringMatcher m_matcher;
    RegularExpression m_expression;
};
