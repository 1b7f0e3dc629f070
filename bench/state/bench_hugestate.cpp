// Saving and restoring the state of one tab holding a 200 MB document whose history keeps ten
// versions of it, each a few keystrokes from the one before: the texts are SharedText values,
// as the editor view's snapshot hands them over. Beside the time, the peak of resident memory
// that encoding or decoding adds.

#include "platform/SharedText.h"
#include "platform/state/StateCodec.h"

#include <QFile>
#include <QRandomGenerator>
#include <benchmark/benchmark.h>

namespace {

constexpr qsizetype textLength = 200'000'000;
constexpr int versionCount = 10;

QString generatedText()
{
    static const char *const words[] = {"const", "value", "=", "index", "+", "count;", "return", "node", "(a,", "b)",
                                        "{",     "}",     "if", "items", "result", "//", "options", "element"};
    QRandomGenerator random(7);
    QString text(textLength, Qt::Uninitialized);
    QChar *at = text.data();
    QChar *const end = at + textLength;
    while (at < end) {
        for (const char *c = words[random.bounded(int(std::size(words)))]; *c && at < end; ++c) *at++ = QChar(*c);
        if (at < end) *at++ = random.bounded(12) == 0 ? QChar('\r') : QChar(' ');
    }
    return text;
}

// The text area's text and the history's versions before it, oldest first.
const std::vector<SharedText> &versions()
{
    static const std::vector<SharedText> all = [] {
        QRandomGenerator random(8);
        std::vector<SharedText> made{SharedText(generatedText())};
        for (int i = 1; i < versionCount; ++i) {
            SharedText next = made.back();
            // Typed at one place: three letters, a deletion, a letter.
            const qsizetype at = random.bounded(textLength - 16);
            for (int key = 0; key < 5; ++key) next.replace(at + key, key == 3, key == 3 ? u"" : u"x");
            made.push_back(next);
        }
        return made;
    }();
    return all;
}

QVariantMap hugeState()
{
    QVariantList history;
    for (int i = 0; i < versionCount; ++i)
        history << QVariantMap{{"txt", QVariant::fromValue(versions()[i])}, {"deb", i}, {"fin", i}};
    const QVariantMap data{{"fileEnr", "huge.js"},  {"save", false},        {"pos", 3},
                           {"uri", QString()},      {"undoPos", versionCount - 1},
                           {"undoArray", history},  {"are", QVariant::fromValue(versions().back())}};
    const QVariantList source{QVariantMap{{"kind", "Main_mobile"}, {"data", data}}};
    return {{"navigatorState", QVariantMap{{"tabs", QVariantList{QVariantMap{{"source", source}, {"length", 1}}}}}}};
}

// A field of /proc/self/status, in megabytes.
double statusMegabytes(const QByteArray &field)
{
    QFile status("/proc/self/status");
    if (!status.open(QIODevice::ReadOnly)) return 0;
    for (QByteArray line; !(line = status.readLine()).isEmpty();)
        if (line.startsWith(field + ':')) return line.mid(field.size() + 1).trimmed().split(' ').value(0).toDouble() / 1024;
    return 0;
}

// Measures the peak of resident memory from here on, above what is resident now.
class PeakMemory
{
public:
    PeakMemory()
    {
        QFile clear("/proc/self/clear_refs"); // "5" resets the peak to the current resident size
        if (clear.open(QIODevice::WriteOnly)) clear.write("5");
        m_base = statusMegabytes("VmRSS");
    }
    double added() const { return statusMegabytes("VmHWM") - m_base; }

private:
    double m_base = 0;
};

const QByteArray &hugeFile()
{
    static const QByteArray file = StateCodec::encode(hugeState()).value_or(QByteArray());
    return file;
}

void encodeHugeState(benchmark::State &state)
{
    const QVariantMap root = hugeState();
    double peak = 0;
    for (auto _ : state) {
        const PeakMemory memory;
        const auto file = StateCodec::encode(root);
        if (!file) state.SkipWithError("encode failed");
        peak = std::max(peak, memory.added());
        state.counters["file_MB"] = file ? double(file->size()) / (1 << 20) : 0;
    }
    state.counters["peak_MB"] = peak;
}

// Decoded under the decoder's own budget (0), and under none (1): what the file really takes.
void decodeHugeState(benchmark::State &state)
{
    const QByteArray &file = hugeFile();
    const qint64 budget = state.range(0) ? qint64(1) << 40 : StateCodec::maxDecodedBytes;
    double peak = 0;
    for (auto _ : state) {
        const PeakMemory memory;
        QString error;
        const auto root = StateCodec::decode(file, &error, budget);
        if (!root) state.SkipWithError(qPrintable(error));
        peak = std::max(peak, memory.added());
    }
    state.counters["peak_MB"] = peak;
}

} // namespace

BENCHMARK(encodeHugeState)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(decodeHugeState)->Unit(benchmark::kMillisecond)->Iterations(3)->Arg(0)->Arg(1);
BENCHMARK_MAIN();
