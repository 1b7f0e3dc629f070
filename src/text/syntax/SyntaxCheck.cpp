#include "text/syntax/SyntaxCheck.h"
#include "text/syntax/JsParser.h"

namespace SyntaxCheck {

std::optional<SyntaxReport> check(const QString &text, bool module, const std::atomic<bool> *cancel)
{
    const auto read = [&](bool asModule) -> std::optional<SyntaxReport> {
        JsParser::Options options;
        options.module = asModule;
        options.cancel = cancel;
        SyntaxReport report;
        if (!JsParser::parse(text, options, report)) return std::nullopt;
        return report;
    };
    if (module) return read(true);
    std::optional<SyntaxReport> script = read(false);
    if (!script || !script->failed) return script;
    if (script->moduleStatement) return read(true);
    // The script stopped before any import or export: one further on still makes a module.
    const QStringView rest = QStringView(text).mid(script->errorPosition);
    if (!rest.contains(u"import") && !rest.contains(u"export")) return script;
    std::optional<SyntaxReport> asModule = read(true);
    if (!asModule || asModule->moduleStatement) return asModule;
    return script;
}

LineColumn lineColumn(QStringView text, std::uint32_t position)
{
    LineColumn at;
    qsizetype lineStart = 0;
    const qsizetype end = std::min<qsizetype>(position, text.size());
    for (qsizetype i = 0; i < end; ++i) {
        const char16_t c = text[i].unicode();
        if (c == '\r' && i + 1 < end && text[i + 1] == u'\n') ++i;
        if (c == '\n' || c == '\r' || c == 0x2028 || c == 0x2029) {
            ++at.line;
            lineStart = i + 1;
        }
    }
    at.column = int(position - lineStart) + 1;
    return at;
}

} // namespace SyntaxCheck
