/*
 * Turns a syntax report into labelled rows, narrowed by the typed text only when isNameFilter
 * takes it for a name.
 */
#include "OutlineRows.h"

#include <QCoreApplication>

namespace OutlineRows {

namespace {
QString tr(const char *text) { return QCoreApplication::translate("OutlineRows", text); }
}

bool isNameFilter(const QString &typed)
{
    // A name starts as no number does ("1e3" and "0x10" are refused numbers, not names).
    const QString start = typed.trimmed();
    if (start.isEmpty()) return false;
    const QChar c = start.front();
    return c.isLetter() || c == u'_' || c == u'$' || c == u'#';
}

std::vector<Row> rows(const SyntaxReport &report, const QString &typed)
{
    std::vector<Row> out;
    if (report.failed)
        out.push_back({tr("Syntax error, line %1: %2").arg(report.errorLine).arg(report.message), report.errorLine});
    // Typing "par" keeps parseFile and Compare, while "12" leaves the filter empty and keeps every
    // name. The error row above is never filtered out.
    const QString filter = isNameFilter(typed) ? typed.trimmed() : QString();
    for (const OutlineEntry &entry : report.outline)
        if (filter.isEmpty() || entry.name.contains(filter, Qt::CaseInsensitive))
            out.push_back({tr("%1, line %2").arg(entry.name).arg(entry.line), entry.line});
    return out;
}

} // namespace OutlineRows
