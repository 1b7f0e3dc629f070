#pragma once
#include <QDeadlineTimer>
#include <QString>
#include <functional>
#include <memory>

// A regular expression compiled for UTF-16 text and matched under bounds that reach inside
// each call of the matcher: a step limit on backtracking at one start position, and a check,
// between the matcher's steps, that the caller still wants the result and that its deadline
// has not passed. A pattern whose cost grows with the square of the text (each start scanning
// to the end) is stopped as surely as one that backtracks without end.
class RegularExpression
{
public:
    struct Bounds
    {
        std::function<bool()> cancelled;                       // asked at every step: keep it cheap
        QDeadlineTimer deadline{QDeadlineTimer::Forever};      // asked every few hundred steps
        quint32 stepLimit = 10'000'000;                        // backtracking steps at one start
    };
    enum class Result { Found, NotFound, Cancelled, TooCostly };

    RegularExpression() = default;
    // On failure the expression is null and error says why and where in the pattern.
    static RegularExpression compile(const QString &pattern, bool caseless, QString *error);
    bool isNull() const { return !m_code; }
    int captureCount() const { return m_captureCount; }

    // One scan of one text: the matcher's working memory, kept from call to call.
    class Matcher
    {
    public:
        Matcher(const RegularExpression &expression, const QString &text, const Bounds &bounds);
        ~Matcher();
        Matcher(const Matcher &) = delete;
        Matcher &operator=(const Matcher &) = delete;
        // The first match from a position; anchored and not empty when retrying after an
        // empty match there.
        Result match(qsizetype from, bool nonEmptyHere = false);
        // Where group n (0: the whole match) of the last match lies; -1 when it took no part.
        qsizetype begin(int group) const;
        qsizetype end(int group) const;

    private:
        int onStep(); // from inside the matcher: 0 goes on, anything else stops it
        const RegularExpression &m_expression;
        const QString &m_text;
        const Bounds &m_bounds;
        struct Memory;
        std::unique_ptr<Memory> m_memory;
        int m_steps = 0;
        bool m_cancelled = false;
        bool m_late = false;
    };

private:
    struct Code;
    std::shared_ptr<const Code> m_code; // shared by copies, read by any thread
    int m_captureCount = 0;
};
