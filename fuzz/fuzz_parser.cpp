// Feeds arbitrary text to the syntax check, as a script and as a module, and checks what every
// report must satisfy: an error inside the text (or at its end) with a message, an underline
// that ends after it, and an outline in order within the text. Input bytes are read as
// FuzzInput.h says.

#include "FuzzInput.h"
#include "text/syntax/SyntaxCheck.h"

#include <cstdio>
#include <cstdlib>

namespace {
void require(bool holds, const char *what)
{
    if (holds) return;
    std::fprintf(stderr, "broken: %s\n", what);
    std::abort();
}
} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const QString text = decodeInput(data, size);
    for (const bool module : {false, true}) {
        const SyntaxReport report = *SyntaxCheck::check(text, module);
        if (report.failed) {
            require(report.errorPosition <= std::uint32_t(text.size()), "error inside the text");
            require(report.errorEnd > report.errorPosition, "underline after the error");
            require(!report.message.isEmpty(), "a message");
        }
        std::uint32_t last = 0;
        for (const OutlineEntry &entry : report.outline) {
            require(entry.position >= last && entry.position < std::uint32_t(text.size()), "outline in order");
            last = entry.position;
        }
    }
    return 0;
}
