// One-character edits to generated script of 1 MB, 20 MB and 200 MB (millions of code units):
// the time of an incremental update against a whole tokenization of the same text, and what the
// incremental tokenizer keeps beside the text.
// Usage: bench_incremental [SIZE_MB...]   (default: 1 20 200)

#include "native/tokenizer/IncrementalTokenizer.h"
#include "native/tokenizer/JsLexer.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QTextStream>
#include <algorithm>
#include <cstring>
#include <vector>

namespace {

qint64 residentBytes()
{
    QFile statm(QStringLiteral("/proc/self/statm"));
    if (!statm.open(QIODevice::ReadOnly)) return 0;
    const QList<QByteArray> fields = statm.readAll().split(' ');
    return fields.size() > 1 ? fields[1].toLongLong() * 4096 : 0;
}

std::size_t rangeBytes(const TokenRanges &ranges)
{
    std::size_t bytes = 0;
    for (const auto &list : ranges.byCategory) bytes += list.size() * sizeof(TokenRange);
    return bytes;
}

struct Times
{
    double median = 0, worst = 0;
};

Times summary(std::vector<double> microseconds)
{
    std::sort(microseconds.begin(), microseconds.end());
    return {microseconds[microseconds.size() / 2], microseconds.back()};
}

double updateMicroseconds(IncrementalTokenizer &tokenizer, const SharedText &text)
{
    QElapsedTimer timer;
    timer.start();
    const auto window = tokenizer.update(text);
    const double elapsed = double(timer.nsecsElapsed()) / 1000;
    if (!window) qFatal("update gave no window");
    return elapsed;
}

// Script whose block comments all lie in its first half and whose templates in its first seven
// eighths: a comment or a template opened further on runs to the end.
QString generatedScript(qsizetype length)
{
    static const char *const pieces[] = {
        "function f%1(a, b) {\n  if (a / 2 > b) return /re%1[/]+/g.test(b);\n  return a / b / %1;\n}\n",
        "const s%1 = 'it\\'s' + \"a \\\"quote\\\"\" + `t ${x%1 + 1} done`;\n",
        "/* block %1\n   comment */ let c%1 = { a: 1, b: [1, 2, 3], 'k': /x/ };\n",
        "// line comment %1\n",
        "class K%1 extends Base { static p = %1; async *gen() { yield* other(); await x; } get v() { return this.p; } "
        "}\n",
        "var g%1 = async (x) => { for await (const y of x) { await y; } };\n",
        "x%1 = y / z / w; if (q) /rx/.exec(s); else { o = { f() {}, }; }\n",
        "el%1.innerHTML = '<div class=\"x\">' + n.toFixed(2) + \"</div>\"; 0x1F + 1e-3 + 10n;\n",
    };
    QString text;
    text.reserve(length + 200);
    for (int n = 0; text.size() < length; ++n) {
        const char *piece = pieces[n % std::size(pieces)];
        if (text.size() > length / 2 && piece[0] == '/' && piece[1] == '*') continue;
        if (text.size() > length * 7 / 8 && std::strchr(piece, '`')) continue;
        text += QString::fromLatin1(piece).arg(n);
    }
    return text;
}

// Types keys one at a time at at, each followed by an update: their times.
std::vector<double> typeKeys(IncrementalTokenizer &tokenizer, SharedText &text, qsizetype at, const QString &keys)
{
    std::vector<double> times;
    for (qsizetype i = 0; i < keys.size(); ++i) {
        text.replace(at + i, 0, keys.mid(i, 1));
        times.push_back(updateMicroseconds(tokenizer, text));
    }
    return times;
}

// Deletes count units at at, one key at a time from the last: their times.
std::vector<double> deleteKeys(IncrementalTokenizer &tokenizer, SharedText &text, qsizetype at, qsizetype count)
{
    std::vector<double> times;
    for (qsizetype i = count; i-- > 0;) {
        text.replace(at + i, 1, {});
        times.push_back(updateMicroseconds(tokenizer, text));
    }
    return times;
}

} // namespace

int main(int argc, char *argv[])
{
    QCoreApplication app(argc, argv);
    QList<int> sizes;
    for (const QString &argument : app.arguments().mid(1)) sizes << argument.toInt();
    if (sizes.isEmpty()) sizes = {1, 20, 200};
    QTextStream out(stdout);

    for (const int megabytes : sizes) {
        const QString whole = generatedScript(qsizetype(megabytes) * 1'000'000);
        const int typed = megabytes >= 200 ? 40 : 200;

        std::vector<double> wholeRuns;
        for (int run = 0; run < (megabytes >= 200 ? 3 : 7); ++run) {
            QElapsedTimer timer;
            timer.start();
            TokenRanges ranges;
            JsLexer::tokenize(whole, ranges);
            wholeRuns.push_back(double(timer.nsecsElapsed()) / 1000);
        }

        SharedText text(whole);
        IncrementalTokenizer tokenizer;
        const qint64 residentBefore = residentBytes();
        QElapsedTimer first;
        first.start();
        std::size_t answerBytes = 0;
        {
            TokenRanges ranges;
            tokenizer.tokenizeWhole(text, ranges);
            answerBytes = rangeBytes(ranges);
        }
        const double firstMicroseconds = double(first.nsecsElapsed()) / 1000;
        const qint64 keptBytes = residentBytes() - residentBefore;

        // Each case types at the start of a top-level line, there or further on.
        const auto lineStartAfter = [&](qsizetype from) {
            return text.toString().indexOf(QLatin1String("\nconst s"), from) + 1;
        };
        const qsizetype middle = lineStartAfter(whole.size() / 2);
        const QString statement = QStringLiteral("let typed = [1, 'two', `three`]; ");
        const std::vector<double> typing =
            typeKeys(tokenizer, text, middle, statement.repeated(typed / statement.size() + 1).left(typed));
        deleteKeys(tokenizer, text, middle, typed);

        const qsizetype inString = text.toString().indexOf(QLatin1String("'<div"), whole.size() / 2) + 2;
        const std::vector<double> stringTyping = typeKeys(tokenizer, text, inString, QString(typed, u'y'));
        deleteKeys(tokenizer, text, inString, typed);

        // "/*", a word and "*/" typed in the first half, where the comment opened meets the next
        // block comment's end a few lines on; then the same deleted.
        const qsizetype early = lineStartAfter(whole.size() / 4);
        std::vector<double> nearComment = typeKeys(tokenizer, text, early, QStringLiteral("/* note */"));
        const std::vector<double> nearDeleted = deleteKeys(tokenizer, text, early, 10);
        nearComment.insert(nearComment.end(), nearDeleted.begin(), nearDeleted.end());

        // "/*" typed in the second half runs to the end, a note typed in it, "*/" ends it again.
        const qsizetype late = lineStartAfter(whole.size() * 3 / 4);
        const QString note = QStringLiteral("note ");
        std::vector<double> opening, inComment, closing;
        for (int i = 0; i < 3; ++i) {
            opening.push_back(typeKeys(tokenizer, text, late, QStringLiteral("/*")).back());
            const std::vector<double> typedIn = typeKeys(tokenizer, text, late + 2, note);
            inComment.insert(inComment.end(), typedIn.begin(), typedIn.end());
            closing.push_back(typeKeys(tokenizer, text, late + 2 + note.size(), QStringLiteral("*/")).back());
            deleteKeys(tokenizer, text, late, 4 + note.size());
        }

        // "`" typed in the last sixteenth runs to the end; typed in it: words, a line break, escapes, a "$"
        // and a "{" apart, deletions; "${d}" typed (the rest is code until its "}") and deleted;
        // then "`" closes it.
        const qsizetype nearEnd = text.toString().indexOf(QLatin1Char('\n'), whole.size() * 15 / 16) + 1;
        const QString templateKeys = QStringLiteral("a \\`b\\${c} e\n$ {f\\");
        std::vector<double> templateOpening, inTemplate, substitution, templateClosing;
        for (int i = 0; i < 3; ++i) {
            templateOpening.push_back(typeKeys(tokenizer, text, nearEnd, QStringLiteral("`")).back());
            for (const std::vector<double> &keys :
                 {typeKeys(tokenizer, text, nearEnd + 1, templateKeys),
                  deleteKeys(tokenizer, text, nearEnd + 5, templateKeys.size() - 4)})
                inTemplate.insert(inTemplate.end(), keys.begin(), keys.end());
            for (const std::vector<double> &keys :
                 {typeKeys(tokenizer, text, nearEnd + 5, QStringLiteral("${d}")), deleteKeys(tokenizer, text, nearEnd + 5, 4)})
                substitution.insert(substitution.end(), keys.begin(), keys.end());
            templateClosing.push_back(typeKeys(tokenizer, text, nearEnd + 5, QStringLiteral("`")).back());
            deleteKeys(tokenizer, text, nearEnd, 6);
        }

        const Times wholeTimes = summary(wholeRuns);
        out << QStringLiteral("%1 MB script (%2 M code units), microseconds, median / worst\n")
                   .arg(megabytes)
                   .arg(double(whole.size()) / 1e6, 0, 'f', 1);
        const auto row = [&](const char *what, const Times &times) {
            out << QStringLiteral("  %1 %2 / %3\n")
                       .arg(QLatin1String(what), -50)
                       .arg(times.median, 10, 'f', 1)
                       .arg(times.worst, 10, 'f', 1);
        };
        row("whole tokenization (today, every key)", wholeTimes);
        out << QStringLiteral("  %1 %2\n")
                   .arg(QLatin1String("first request (whole, keeping states)"), -50)
                   .arg(firstMicroseconds, 10, 'f', 1);
        row("key: typing a statement in the middle", summary(typing));
        row("key: typing in a string", summary(stringTyping));
        row("key: typing and deleting \"/* note */\"", summary(nearComment));
        row("key: \"/*\" that opens a comment to the end", summary(opening));
        row("key: typing in that comment", summary(inComment));
        row("key: \"*/\" that closes it", summary(closing));
        row("key: \"`\" that opens a template to the end", summary(templateOpening));
        row("key: typing and deleting in that template", summary(inTemplate));
        row("key: typing and deleting \"${d}\" in it", summary(substitution));
        row("key: \"`\" that closes it", summary(templateClosing));
        out << QStringLiteral(
                   "  kept beside the text: %1 MB resident (a whole answer's ranges: %2 MB; the text: %3 MB)\n")
                   .arg(double(keptBytes) / 1e6, 0, 'f', 1)
                   .arg(double(answerBytes) / 1e6, 0, 'f', 1)
                   .arg(double(whole.size()) * 2 / 1e6, 0, 'f', 1);
        out.flush();
    }
    return 0;
}
