#include "LineRange.h"

#include <QStringList>
#include <algorithm>

namespace {
// A part of the entry as a line number; 0 when it is not one. Numbers larger than any line count
// stay larger rather than wrapping round to a line that exists.
qint64 lineNumber(QStringView part)
{
    part = part.trimmed();
    if (part.isEmpty()) return 0;
    constexpr qint64 beyondAnyText = qint64(1) << 40;
    qint64 value = 0;
    for (const QChar c : part) {
        if (c < u'0' || c > u'9') return 0; // also signs, exponents, hexadecimal and other scripts' digits
        value = std::min(value * 10 + (c.unicode() - u'0'), beyondAnyText);
    }
    return value;
}

// Where line n (from 1) begins, and where it ends before its line break.
std::pair<int, int> lineBounds(const SharedText &text, qint64 n)
{
    qsizetype begin = 0;
    for (qint64 line = 1; line < n; ++line) begin = text.indexOf(u'\r', begin) + 1;
    const qsizetype lineBreak = text.indexOf(u'\r', begin);
    return {int(begin), int(lineBreak < 0 ? text.size() : lineBreak)};
}

// The line breaks before end.
qsizetype breaksBefore(const SharedText &text, qsizetype end)
{
    qsizetype breaks = 0;
    text.visit(0, end, [&](QStringView piece, qsizetype) { breaks += piece.count(u'\r'); });
    return breaks;
}
}

int LineRange::lineCount(const SharedText &text) { return int(breaksBefore(text, text.size())) + 1; }

int LineRange::lineAt(const SharedText &text, int position)
{
    return int(breaksBefore(text, position)) + 1;
}

LineRange::Heading LineRange::heading(const SharedText &text, int anchor, int active, const QString &word)
{
    const QString count = QString::number(lineCount(text));
    if (anchor < 0) return {count + ' ' + word + (count == QLatin1String("1") ? "" : "s"), std::nullopt};
    // Lowest line first, however the selection was made: the entry proposed must be one the
    // dialog accepts.
    const int first = lineAt(text, std::min(anchor, active));
    const int last = lineAt(text, std::max(anchor, active));
    if (first == last) return {word + ' ' + QString::number(first) + " / " + count, QString::number(first)};
    const QString range = QString::number(first) + '-' + QString::number(last);
    return {word + "s " + range + " / " + count, range};
}

LineRange::Reading LineRange::read(const QString &entry, const SharedText &text)
{
    if (entry.isEmpty()) return {Outcome::Empty};
    const QList<QStringView> parts = QStringView(entry).split(u'-');
    const qint64 lines = lineCount(text);
    if (parts.size() == 1) {
        const qint64 n = lineNumber(parts[0]);
        if (n < 1 || n > lines) return {};
        const auto [begin, end] = lineBounds(text, n);
        return {Outcome::Accepted, begin, end};
    }
    if (parts.size() == 2) {
        const qint64 a = lineNumber(parts[0]);
        const qint64 b = lineNumber(parts[1]);
        if (a < 1 || b < 1 || b > lines || a >= b) return {};
        return {Outcome::Accepted, lineBounds(text, a).first, lineBounds(text, b).second};
    }
    return {};
}
