#pragma once
#include <QRegularExpression>
#include <QString>
#include <QStringMatcher>
#include <functional>
#include <optional>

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

    // The first match starting at or after from.
    Match find(const QString &text, int from) const;
    struct All
    {
        enum End { Complete, Stopped, TooCostly } end = Complete;
        QList<Match> matches; // complete, or those found before the scan ended
    };
    // Every match from the left, without overlap. stop() is asked between matches: when it says
    // true, the scan ends as Stopped. A regular expression that backtracks without bound ends as
    // TooCostly: its matcher gives up after a fixed number of steps, and that costs far more
    // time than the text it scanned.
    All findAll(const QString &text, const std::function<bool()> &stop = {}) const;
    // What replaces the match [begin, end): the replacement as it stands, or, for a regular
    // expression, with \0 ... \9 standing for the groups of the match and \\ for a backslash.
    // The match is one this pattern found in this very text, whose encoding that search checked.
    QString replacement(const QString &text, Match match, const QString &replacement) const;
    // Whether replacement reads the groups of the match, and so needs the text it was found in.
    bool replacementReadsText(const QString &replacement) const;

    // Letters, digits, marks, "_" and "$": what a JavaScript name is made of.
    static bool isWordCharacter(char32_t c);

private:
    template<typename Visit> All::End scan(const QString &text, int from, const std::function<bool()> &stop,
                                           Visit visit) const;
    bool wholeWordAt(const QString &text, int begin, int end) const;

    QString m_term;
    SearchOptions m_options;
    QString m_error;
    QStringMatcher m_matcher;
    QRegularExpression m_expression;
};
