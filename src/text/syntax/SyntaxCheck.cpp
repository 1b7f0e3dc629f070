#include "text/syntax/SyntaxCheck.h"
#include "text/syntax/JsParser.h"

namespace SyntaxCheck {

std::optional<SyntaxReport> check(const QString &text, bool module, const std::function<bool()> &cancelled)
{
    const auto read = [&](bool asModule) -> std::optional<SyntaxReport> {
        JsParser::Options options;
        options.module = asModule;
        options.cancelled = cancelled;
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

namespace {
// Counts the line breaks of text from `from` to `to`, "\r\n" as one; returns where the last
// line counted starts, or -1 when there was none.
qsizetype countBreaks(QStringView text, qsizetype from, qsizetype to, int &line)
{
    qsizetype lineStart = -1;
    for (qsizetype i = from; i < to; ++i) {
        const char16_t c = text[i].unicode();
        if (c == '\r' && i + 1 < to && text[i + 1] == u'\n') ++i;
        if (c == '\n' || c == '\r' || c == 0x2028 || c == 0x2029) {
            ++line;
            lineStart = i + 1;
        }
    }
    return lineStart;
}
} // namespace

LineColumn lineColumn(QStringView text, std::uint32_t position)
{
    LineColumn at;
    const qsizetype lineStart = std::max<qsizetype>(0, countBreaks(text, 0, std::min<qsizetype>(position, text.size()), at.line));
    at.column = int(position - lineStart) + 1;
    return at;
}

void numberLines(QStringView text, SyntaxReport &report)
{
    int line = 1;
    qsizetype counted = 0;
    const auto lineAt = [&](std::uint32_t position) {
        const qsizetype to = std::min<qsizetype>(position, text.size());
        if (to < counted) { // the outline is in order; the error may come before its end
            int fromStart = 1;
            countBreaks(text, 0, to, fromStart);
            return fromStart;
        }
        countBreaks(text, counted, to, line);
        counted = to;
        return line;
    };
    if (report.failed) report.errorLine = lineColumn(text, report.errorPosition).line;
    for (OutlineEntry &entry : report.outline) entry.line = lineAt(entry.position);
}

} // namespace SyntaxCheck
