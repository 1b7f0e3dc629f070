/*
 * Measures the throughput of turning text into bytes and back, for each encoding registered at the
 * end. Both benchmarks start from the same synthetic text and build it outside the timed loop, so
 * only the conversion is measured. Each reports its rate in encoded bytes, which makes the two
 * directions comparable.
 */
#include "platform/TextEncoding.h"

#include <benchmark/benchmark.h>

namespace {

using TextEncoding::Encoding;

// 16 MB of JavaScript-like text with accented letters and a few characters outside Latin-1.
QString sampleText()
{
    const QString line = QString::fromUtf8("const caf\xc3\xa9 = \"d\xc3\xa9j\xc3\xa0 vu \xe2\x82\xac 12\"; // na\xc3\xafve \xe2\x80\x94 ok\n");
    // The line is 43 UTF-16 units long, so the division gives 372,093 repeats and 15,999,999
    // units.
    return line.repeated(16'000'000 / line.size());
}

void decode(benchmark::State &state, Encoding encoding)
{
    // The result is dereferenced unchecked, so the sample may only hold characters that every
    // benchmarked encoding can represent; the euro sign and the dash exist in Windows-1252.
    const QByteArray bytes = *TextEncoding::encode(sampleText(), encoding);
    for (auto _ : state) {
        const auto decoded = encoding == Encoding::Windows1252 ? TextEncoding::decodeWindows1252(bytes)
                                                               : TextEncoding::decode(bytes);
        benchmark::DoNotOptimize(decoded.text.constData());
    }
    state.SetBytesProcessed(state.iterations() * bytes.size());
}

void encode(benchmark::State &state, Encoding encoding)
{
    const QString text = sampleText();
    for (auto _ : state) benchmark::DoNotOptimize(TextEncoding::encode(text, encoding));
    // One byte per unit for Windows-1252, two for UTF-16; a UTF-8 case would need its own count.
    state.SetBytesProcessed(state.iterations() * text.size() * (encoding == Encoding::Windows1252 ? 1 : 2));
}

} // namespace

BENCHMARK_CAPTURE(decode, windows1252, Encoding::Windows1252)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(decode, utf16le, Encoding::Utf16LE)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(decode, utf16be, Encoding::Utf16BE)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(decode, utf8, Encoding::Utf8)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(encode, windows1252, Encoding::Windows1252)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(encode, utf16le, Encoding::Utf16LE)->Unit(benchmark::kMillisecond);

BENCHMARK_MAIN();
