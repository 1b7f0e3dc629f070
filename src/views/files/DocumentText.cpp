#include "DocumentText.h"

#include <QUrl>

namespace DocumentText {

QString fromStorage(const QString &text)
{
    QString result = text;
    result.replace(QLatin1String("\r\n"), QLatin1String("\n"));
    return result;
}

bool sameAsTextArea(const QString &stored, const QString &areText)
{
    QString area = areText;
    area.replace(QLatin1Char('\r'), QLatin1Char('\n'));
    return stored == area;
}

QString newDocumentName(quint32 numFich) { return QStringLiteral("monFichier%1.js").arg(numFich); }

QString nameFromAddress(const QString &address)
{
    const QString decoded = QUrl::fromPercentEncoding(QUrl::fromPercentEncoding(address.toUtf8()).toUtf8());
    QString segment = decoded.section(QLatin1Char('/'), -1);
    const int colon = int(segment.lastIndexOf(QLatin1Char(':')));
    if (colon >= 0) segment = segment.mid(colon + 1);
    return segment;
}

int selectionAfterRemoval(int closed, int last) { return closed < last ? closed : closed - 1; }

}
