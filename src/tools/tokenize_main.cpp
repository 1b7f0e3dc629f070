// kordane-tokenize FILE…: prints for each file the payload the tokenizer half would answer.
// kordane-tokenize --check [--module] FILE…: prints for each file "FILE: ok" or its first syntax error.

#include "native/tokenizer/JsLexer.h"
#include "native/tokenizer/TokenPayload.h"
#include "platform/TextFile.h"
#include "text/syntax/SyntaxCheck.h"

#include <QCommandLineParser>
#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QTextStream>
#include <algorithm>
#include <atomic>
#include <cstdio>
#include <future>
#include <thread>
#include <vector>
#include <malloc.h>

namespace {

struct Source
{
    QString text;
    qint64 utf8Bytes = 0;
};

// The file's text as the editor reads it (the same refusals: not a regular file, too large, not
// UTF-8 text, a sequence cut off at the end), or a message saying why there is none. NUL is
// valid in source text: only the editor takes it for the sign of a binary file.
std::optional<Source> readSource(const QString &path, QString &error)
{
    TextFile::Read read = TextFile::read(path, false, TextEncoding::Nul::Allowed);
    if (!read.error.isEmpty()) {
        error = QStringLiteral("%1: %2").arg(path, read.error);
        return std::nullopt;
    }
    return Source{std::move(read.text), QFileInfo(path).size()};
}

struct Answer
{
    QByteArray payload;
    QString error; // the file was refused
    qint64 utf8Bytes = 0;
    qint64 nanoseconds = 0; // text to payload
};

Answer answer(const QString &path, TokenRanges &ranges)
{
    QString error;
    const std::optional<Source> source = readSource(path, error);
    if (!source) return {{}, error};
    QElapsedTimer timer;
    timer.start();
    for (auto &category : ranges.byCategory) category.clear();
    JsLexer::tokenize(source->text, ranges);
    QByteArray payload = encodeTokenPayloadBytes(0, ranges);
    return {std::move(payload), {}, source->utf8Bytes, timer.nsecsElapsed()};
}

// The verdict of --check on one file: its line, and 0 (read), 1 (a syntax error) or 2 (unreadable).
struct Verdict
{
    QByteArray line;
    int status = 0;
};

Verdict checkFile(const QString &path, bool module)
{
    QString error;
    const std::optional<Source> source = readSource(path, error);
    if (!source) return {error.toUtf8(), 2};
    const SyntaxReport report = *SyntaxCheck::check(source->text, module);
    if (!report.failed) return {(path + QStringLiteral(": ok")).toUtf8(), 0};
    const SyntaxCheck::LineColumn at = SyntaxCheck::lineColumn(source->text, report.errorPosition);
    return {QStringLiteral("%1:%2:%3: %4").arg(path).arg(at.line).arg(at.column).arg(report.message).toUtf8(), 1};
}

// Checks the files on all cores, then prints the verdicts in the order of the files. Exits 2 if
// a file could not be read, else 1 if one has a syntax error, else 0.
int checkFiles(const QStringList &paths, bool module)
{
    std::vector<Verdict> verdicts(std::size_t(paths.size()));
    std::atomic<std::size_t> next{0};
    std::vector<std::thread> workers;
    const std::size_t threads = std::min<std::size_t>(verdicts.size(), std::max(1u, std::thread::hardware_concurrency()));
    for (std::size_t t = 0; t < threads; ++t)
        workers.emplace_back([&] {
            for (std::size_t i; (i = next++) < verdicts.size();) verdicts[i] = checkFile(paths[qsizetype(i)], module);
        });
    for (std::thread &worker : workers) worker.join();
    int status = 0;
    for (const Verdict &verdict : verdicts) {
        std::FILE *stream = verdict.status == 2 ? stderr : stdout;
        std::fwrite(verdict.line.constData(), 1, std::size_t(verdict.line.size()), stream);
        std::fputc('\n', stream);
        status = std::max(status, verdict.status);
    }
    return status;
}

} // namespace

int main(int argc, char *argv[])
{
    // Each file's text and answer are large blocks: kept by the allocator when freed instead of
    // handed back to the system, the next file reuses their pages rather than faulting in new ones.
    mallopt(M_MMAP_THRESHOLD, 32 << 20);
    mallopt(M_TRIM_THRESHOLD, 512 << 20);
    QCoreApplication app(argc, argv);
    QCoreApplication::setApplicationName(QStringLiteral("kordane-tokenize"));
    QCommandLineParser parser;
    parser.setApplicationDescription(QStringLiteral(
        "Prints, one line per file, the answer the tokenizer extension gives for the file's text\n"
        "(with num 0): num=0&json=[…14 lists of [begin,end]…].\n"
        "Files are read as the editor reads them, as UTF-8 or in the encoding a byte-order mark names;\n"
        "offsets count UTF-16 code units of the\n"
        "text exactly as read.\n"
        "The editor sends its text with every \"\\r\\n\" turned into \"\\n\" and every line break\n"
        "held as \"\\r\", so offsets differ from the editor's in files with \"\\r\\n\" line ends.\n"
        "Files are tokenized on all cores; the answers come in the order of the files.\n"
        "A file the editor would refuse (unreadable, not a regular file, over 256 MB, not UTF-8 text)\n"
        "gets an empty line and a message on standard error; NUL characters are tokenized."));
    parser.addHelpOption();
    const QCommandLineOption stats(QStringLiteral("stats"),
                                   QStringLiteral("Also print on standard error the throughput of text to payload, "
                                                  "in MB of UTF-8 source per second."));
    parser.addOption(stats);
    const QCommandLineOption check(QStringLiteral("check"),
                                   QStringLiteral("Instead of the answers, print for each file \"FILE: ok\" or its first "
                                                  "syntax error as \"FILE:LINE:COLUMN: message\" (from 1, columns in "
                                                  "UTF-16 units). Exits 0 when every file parsed, 1 when one did not, "
                                                  "2 when one could not be read."));
    parser.addOption(check);
    const QCommandLineOption module(QStringLiteral("module"),
                                    QStringLiteral("With --check, read every file as a module (otherwise a file is "
                                                   "a module when it has a top-level import or export)."));
    parser.addOption(module);
    parser.addPositionalArgument(QStringLiteral("FILE"), QStringLiteral("JavaScript files to tokenize."),
                                 QStringLiteral("FILE…"));
    parser.process(app);
    const QStringList paths = parser.positionalArguments();
    if (paths.isEmpty()) parser.showHelp(1);
    if (parser.isSet(check)) return checkFiles(paths, parser.isSet(module));

    // Files are tokenized on as many threads as there are cores, and their answers printed in
    // the order of the files as soon as each is ready. The answers are ASCII, written as bytes.
    const std::size_t count = std::size_t(paths.size());
    std::vector<std::promise<Answer>> promised(count);
    std::vector<std::future<Answer>> answers;
    for (auto &promise : promised) answers.push_back(promise.get_future());
    std::atomic<std::size_t> next{0};
    const auto work = [&] {
        TokenRanges ranges; // one buffer of spans for all the files of this thread
        for (std::size_t i; (i = next++) < count;) promised[i].set_value(answer(paths[qsizetype(i)], ranges));
    };
    std::vector<std::thread> workers;
    const std::size_t threads = std::min<std::size_t>(count, std::max(1u, std::thread::hardware_concurrency()));
    for (std::size_t t = 0; t < threads; ++t) workers.emplace_back(work); // the main thread prints

    QTextStream err(stderr);
    int failures = 0;
    qint64 totalBytes = 0;
    qint64 totalNanoseconds = 0;
    for (std::size_t i = 0; i < count; ++i) {
        const Answer done = answers[i].get();
        std::fwrite(done.payload.constData(), 1, std::size_t(done.payload.size()), stdout);
        std::fputc('\n', stdout); // an empty line for a file refused keeps the lines in step
        if (!done.error.isEmpty()) {
            err << done.error << Qt::endl;
            ++failures;
            continue;
        }
        if (parser.isSet(stats)) {
            totalBytes += done.utf8Bytes;
            totalNanoseconds += done.nanoseconds;
            err << QStringLiteral("%1: %2 MB in %3 ms, %4 MB/s")
                       .arg(paths[qsizetype(i)])
                       .arg(done.utf8Bytes / 1e6, 0, 'f', 2)
                       .arg(done.nanoseconds / 1e6, 0, 'f', 2)
                       .arg(done.utf8Bytes * 1e3 / qMax<qint64>(done.nanoseconds, 1), 0, 'f', 1)
                << Qt::endl;
        }
    }
    for (std::thread &worker : workers) worker.join();
    if (parser.isSet(stats) && paths.size() > 1)
        err << QStringLiteral("total: %1 MB, %2 MB/s")
                   .arg(totalBytes / 1e6, 0, 'f', 2)
                   .arg(totalBytes * 1e3 / qMax<qint64>(totalNanoseconds, 1), 0, 'f', 1)
            << Qt::endl;
    return failures == 0 ? 0 : 1;
}
