// The syntax check as the editor runs it: documents of 1 MB and 20 MB made of copies of a corpus
// file (each in a function of its own, so the copies declare nothing twice), read on one core;
// the worker's round trip from request to answer; the time the screen's thread spends on a
// request and on an answer; and the memory a parse takes beyond the text, per byte of text.
// Usage: bench_syntax [FILE]   (default: bench/corpus/lodash.js)

#include "platform/SharedText.h"
#include "text/syntax/SyntaxCheck.h"
#include "text/syntax/SyntaxWorker.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QFile>
#include <QTextStream>
#include <algorithm>
#include <fstream>
#include <malloc.h>
#include <string>
#include <vector>

namespace {

double medianMilliseconds(int runs, const std::function<void()> &work)
{
    std::vector<qint64> times;
    for (int i = 0; i < runs; ++i) {
        QElapsedTimer timer;
        timer.start();
        work();
        times.push_back(timer.nsecsElapsed());
    }
    std::sort(times.begin(), times.end());
    return times[times.size() / 2] / 1e6;
}

// The peak resident memory of the process so far, in bytes.
qint64 peakResident()
{
    std::ifstream status("/proc/self/status");
    for (std::string line; std::getline(status, line);)
        if (line.rfind("VmHWM:", 0) == 0) return std::stoll(line.substr(6)) * 1024;
    return 0;
}

// Hands freed memory back to the system and starts the peak from what is resident now.
void resetPeak()
{
    malloc_trim(0);
    std::ofstream("/proc/self/clear_refs") << "5";
}

QString documentOf(const QString &piece, qsizetype bytes)
{
    QString text;
    while (text.size() < bytes) text += "(function () {\n" + piece + "\n})();\n";
    return text;
}

} // namespace

int main(int argc, char *argv[])
{
    QCoreApplication app(argc, argv);
    const QString path = argc > 1 ? QString::fromLocal8Bit(argv[1]) : QStringLiteral(KORDANE_BENCH_CORPUS "/lodash.js");
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        QTextStream(stderr) << "cannot read " << path << " (run bench/tokenizer/fetch-corpus.sh)\n";
        return 1;
    }
    const QString piece = QString::fromUtf8(file.readAll());
    QTextStream out(stdout);
    for (const qsizetype size : {qsizetype(1'000'000), qsizetype(20'000'000)}) {
        const QString text = documentOf(piece, size);
        const qint64 utf8 = text.toUtf8().size();
        std::optional<SyntaxReport> report;
        const double parse = medianMilliseconds(size > 1'000'000 ? 3 : 11, [&] { report = SyntaxCheck::check(text, false); });
        resetPeak();
        const qint64 before = peakResident();
        SyntaxCheck::check(text, false);
        const double perByte = double(peakResident() - before) / double(utf8);
        out << QStringLiteral("%1 MB: parse %2 ms (%3), memory beyond the text %4 bytes per byte\n")
                   .arg(utf8 / 1e6, 0, 'f', 1)
                   .arg(parse, 0, 'f', 1)
                   .arg(report && !report->failed ? QStringLiteral("read without error") : report->message)
                   .arg(perByte, 0, 'f', 2);

        // The worker: from the request to the answer told on this thread, and what each costs here.
        SyntaxWorker worker;
        QEventLoop loop;
        double answerHandling = 0;
        QObject::connect(&worker, &SyntaxWorker::checked, &loop, [&](quint64, const SyntaxReport &found) {
            QElapsedTimer timer;
            timer.start();
            const SyntaxReport kept = found; // what the view does: keep the report
            answerHandling = std::max(answerHandling, timer.nsecsElapsed() / 1e6);
            loop.quit();
        });
        const SharedText shared(text);
        std::vector<double> requestCosts;
        const double roundTrip = medianMilliseconds(7, [&] {
            QElapsedTimer timer;
            timer.start();
            worker.request(shared, 1);
            requestCosts.push_back(timer.nsecsElapsed() / 1e6);
            loop.exec();
        });
        std::sort(requestCosts.begin(), requestCosts.end());
        const double requestCost = requestCosts[requestCosts.size() / 2];
        out << QStringLiteral("    worker round trip %1 ms; on the screen's thread: request %2 ms, answer %3 ms\n")
                   .arg(roundTrip, 0, 'f', 1)
                   .arg(requestCost, 0, 'f', 3)
                   .arg(answerHandling, 0, 'f', 3);
    }
    return 0;
}
