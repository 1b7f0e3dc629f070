// kordane-tokenize FILE…: prints for each file the payload the tokenizer half would answer.

#include "native/tokenizer/JsLexer.h"
#include "native/tokenizer/TokenPayload.h"
#include "platform/TextFile.h"

#include <QCommandLineParser>
#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QTextStream>
#include <cstdio>
#include <malloc.h>

namespace {

struct Source
{
    QString text;
    qint64 utf8Bytes = 0;
};

// The file's text as the editor reads it (the same refusals: not a regular file, too large, not
// UTF-8 text, a sequence cut off at the end), or a message saying why there is none.
std::optional<Source> readSource(const QString &path, QString &error)
{
    TextFile::Read read = TextFile::read(path);
    if (!read.error.isEmpty()) {
        error = QStringLiteral("%1: %2").arg(path, read.error);
        return std::nullopt;
    }
    return Source{std::move(read.text), QFileInfo(path).size()};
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
        "Files are read as the editor reads them, as UTF-8; offsets count UTF-16 code units of the\n"
        "text exactly as read.\n"
        "The editor sends its text with every \"\\r\\n\" turned into \"\\n\" and every line break\n"
        "held as \"\\r\", so offsets differ from the editor's in files with \"\\r\\n\" line ends.\n"
        "A file the editor would refuse (unreadable, not a regular file, over 256 MB, not UTF-8 text)\n"
        "gets an empty line and a message on standard error."));
    parser.addHelpOption();
    const QCommandLineOption stats(QStringLiteral("stats"),
                                   QStringLiteral("Also print on standard error the throughput of text to payload, "
                                                  "in MB of UTF-8 source per second."));
    parser.addOption(stats);
    parser.addPositionalArgument(QStringLiteral("FILE"), QStringLiteral("JavaScript files to tokenize."),
                                 QStringLiteral("FILE…"));
    parser.process(app);
    const QStringList paths = parser.positionalArguments();
    if (paths.isEmpty()) parser.showHelp(1);

    // The answers are ASCII, written as bytes; one buffer of spans serves every file, so that its
    // memory is taken from the system once.
    TokenRanges ranges;
    const auto writeLine = [](const QByteArray &line) {
        std::fwrite(line.constData(), 1, std::size_t(line.size()), stdout);
        std::fputc('\n', stdout);
    };
    QTextStream err(stderr);
    int failures = 0;
    qint64 totalBytes = 0;
    qint64 totalNanoseconds = 0;
    for (const QString &path : paths) {
        QString error;
        const std::optional<Source> source = readSource(path, error);
        if (!source) { // an empty line keeps the lines in step with the files
            err << error << Qt::endl;
            writeLine({});
            ++failures;
            continue;
        }
        QElapsedTimer timer;
        timer.start();
        for (auto &category : ranges.byCategory) category.clear();
        JsLexer::tokenize(source->text, ranges);
        const QByteArray payload = encodeTokenPayloadBytes(0, ranges);
        const qint64 nanoseconds = timer.nsecsElapsed();
        writeLine(payload);
        if (parser.isSet(stats)) {
            totalBytes += source->utf8Bytes;
            totalNanoseconds += nanoseconds;
            err << QStringLiteral("%1: %2 MB in %3 ms, %4 MB/s")
                       .arg(path)
                       .arg(source->utf8Bytes / 1e6, 0, 'f', 2)
                       .arg(nanoseconds / 1e6, 0, 'f', 2)
                       .arg(source->utf8Bytes * 1e3 / qMax<qint64>(nanoseconds, 1), 0, 'f', 1)
                << Qt::endl;
        }
    }
    if (parser.isSet(stats) && paths.size() > 1)
        err << QStringLiteral("total: %1 MB, %2 MB/s")
                   .arg(totalBytes / 1e6, 0, 'f', 2)
                   .arg(totalBytes * 1e3 / qMax<qint64>(totalNanoseconds, 1), 0, 'f', 1)
            << Qt::endl;
    return failures == 0 ? 0 : 1;
}
