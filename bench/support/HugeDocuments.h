#pragma once
// Huge documents made up for the benchmarks, and the resident memory of the process.
#include <QFile>
#include <QRandomGenerator>
#include <QString>
#include <unistd.h>

namespace HugeDocuments {

inline double residentMB()
{
    QFile statm("/proc/self/statm");
    if (!statm.open(QIODevice::ReadOnly)) return 0;
    return statm.readAll().split(' ').value(1).toDouble() * double(sysconf(_SC_PAGESIZE)) / 1e6;
}

inline QString oneLine(qsizetype size) { return QString(size, u'x'); }

// One line of code characters, as minified scripts are; with blanks, one character in seven.
inline QString minified(qsizetype size, bool blanks = false)
{
    static const QString alphabet = QStringLiteral("abcdefghijklmnopqrstuvwxyz0123456789(){}[];,.=+-*/<>!&|?:'\"_$");
    QRandomGenerator random(11);
    QString text(size, Qt::Uninitialized);
    for (qsizetype i = 0; i < size; ++i)
        text[i] = blanks && random.bounded(7) == 0 ? QChar(u' ') : alphabet[random.bounded(int(alphabet.size()))];
    return text;
}

// Lines of about fifty characters ending in lineBreak.
inline QString manyLines(qsizetype size, QChar lineBreak)
{
    QString text;
    text.reserve(size + 100);
    for (int i = 0; text.size() < size; ++i)
        text += QStringLiteral("  var count%1 = rows[%1].value * %2; // line %1").arg(i).arg(i % 97) + lineBreak;
    text.truncate(size);
    return text;
}

} // namespace HugeDocuments
