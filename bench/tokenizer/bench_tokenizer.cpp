// Tokenizer throughput on one core: each corpus file, as the editor would send it (a QString),
// to the answer payload. MB are megabytes (10^6 bytes) of the file's UTF-8 source.
// Usage: bench_tokenizer [--json] [DIR or FILE…]   (default: bench/corpus)

#include "native/tokenizer/JsLexer.h"
#include "native/tokenizer/TokenPayload.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QTextStream>
#include <algorithm>
#include <vector>

namespace {

// The median of repeated runs of work, in nanoseconds: at least 5 runs and 0.3 s.
template <typename Work>
double medianNanoseconds(Work work)
{
    work(); // warm caches and allocator
    std::vector<qint64> runs;
    QElapsedTimer total;
    total.start();
    // Both limits must be met: work taking 100 ms runs five times, about 500 ms in all, while work
    // taking 1 ms repeats until 300 ms have passed.
    while (runs.size() < 5 || total.elapsed() < 300) {
        QElapsedTimer timer;
        timer.start();
        work();
        runs.push_back(timer.nsecsElapsed());
    }
    std::sort(runs.begin(), runs.end());
    // With an even number of runs this is the upper of the two middle values: of six, the fourth
    // smallest.
    return double(runs[runs.size() / 2]);
}

// Directories are expanded one level deep, in name order. Any other argument is kept as a file
// path, even if nothing exists there; main then skips it when it fails to open.
QStringList corpusFiles(const QStringList &arguments)
{
    QStringList files;
    for (const QString &argument : arguments) {
        const QDir dir(argument);
        if (!dir.exists()) {
            files << argument;
            continue;
        }
        for (const QString &name : dir.entryList({"*.js", "*.mjs"}, QDir::Files, QDir::Name))
            files << dir.filePath(name);
    }
    return files;
}

} // namespace

int main(int argc, char *argv[])
{
    QCoreApplication app(argc, argv);
    QStringList arguments = app.arguments().mid(1);
    // The flag may stand anywhere, and is removed here so that it is not taken for a path.
    const bool json = arguments.removeAll(QStringLiteral("--json")) > 0;
    if (arguments.isEmpty()) arguments << QStringLiteral(KORDANE_BENCH_CORPUS);
    const QStringList files = corpusFiles(arguments);
    QTextStream out(stdout);
    if (files.isEmpty()) {
        QTextStream(stderr) << "no corpus: run bench/tokenizer/fetch-corpus.sh first\n";
        return 1;
    }

    QJsonArray results;
    double totalBytes = 0, totalLex = 0, totalPayload = 0;
    if (!json) out << QStringLiteral("%1 %2 %3 %4\n").arg("file", -28).arg("MB", 7).arg("lex MB/s", 10).arg("payload MB/s", 13);
    for (const QString &path : files) {
        QFile file(path);
        if (!file.open(QIODevice::ReadOnly)) continue;
        const QByteArray bytes = file.readAll();
        // Decoded once, outside the timed work. The lexer reads UTF-16, but the rates count the
        // UTF-8 bytes read from the file.
        const QString text = QString::fromUtf8(bytes);
        // The ranges are created inside the work, so each run starts from new ones and pays for
        // filling them.
        const double lex = medianNanoseconds([&] {
            TokenRanges ranges;
            JsLexer::tokenize(text, ranges);
        });
        const double payload = medianNanoseconds([&] { tokenizeToPayload(text, 1); });
        totalBytes += bytes.size();
        totalLex += lex;
        totalPayload += payload;
        const QString name = QFileInfo(path).fileName();
        // Bytes per nanosecond times 1000 gives MB/s: 1,000,000 bytes in 10,000,000 ns are 100
        // MB/s.
        results.append(QJsonObject{{"file", name}, {"bytes", bytes.size()},
                                   {"lexMBps", bytes.size() * 1e3 / lex}, {"payloadMBps", bytes.size() * 1e3 / payload}});
        if (!json)
            out << QStringLiteral("%1 %2 %3 %4\n")
                       .arg(name, -28)
                       .arg(bytes.size() / 1e6, 7, 'f', 2)
                       .arg(bytes.size() * 1e3 / lex, 10, 'f', 1)
                       .arg(bytes.size() * 1e3 / payload, 13, 'f', 1);
    }
    // Total bytes over total time, so large files weigh more than in a mean of the rates: 1 MB in
    // 10 ms and 9 MB in 180 ms give about 52.6 MB/s, not 75.
    const double lexTotal = totalBytes * 1e3 / totalLex, payloadTotal = totalBytes * 1e3 / totalPayload;
    if (json) {
        out << QJsonDocument(QJsonObject{{"files", results}, {"bytes", totalBytes},
                                         {"lexMBps", lexTotal}, {"payloadMBps", payloadTotal}})
                   .toJson(QJsonDocument::Compact)
            << "\n";
    } else {
        out << QStringLiteral("%1 %2 %3 %4\n").arg("total", -28).arg(totalBytes / 1e6, 7, 'f', 2)
                   .arg(lexTotal, 10, 'f', 1).arg(payloadTotal, 13, 'f', 1);
    }
    return 0;
}
