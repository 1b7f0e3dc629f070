/*
 * Converts line breaks between stored documents and the text area, and works out names and tab
 * indexes, without keeping state. A document's style has to be taken from the raw text by
 * lineBreakOf, because fromStorage turns "\r\n" into "\n"; toStorage later needs that style.
 */
#include "DocumentText.h"

#include <QUrl>

namespace DocumentText {

QString fromStorage(const QString &text)
{
    QString result = text;
    result.replace(QLatin1String("\r\n"), QLatin1String("\n"));
    return result;
}

namespace {
QString withOneKindOfBreak(const QString &text)
{
    QString result = text;
    // Pairs go first: replacing "\r" first would make two breaks of each "\r\n".
    result.replace(QLatin1String("\r\n"), QLatin1String("\n"));
    result.replace(QLatin1Char('\r'), QLatin1Char('\n'));
    return result;
}
}

bool sameAsTextArea(const QString &stored, const QString &areText)
{
    return withOneKindOfBreak(stored) == withOneKindOfBreak(areText);
}

QString lineBreakOf(const QString &stored)
{
    qsizetype firstBreak = -1;
    for (qsizetype i = 0; i < stored.size(); ++i) {
        if (stored.at(i) == QLatin1Char('\r')) {
            // A lone "\r" decides even after other breaks: "a\r\nb\rc" gives "\r".
            if (i + 1 == stored.size() || stored.at(i + 1) != QLatin1Char('\n')) return QStringLiteral("\r");
            if (firstBreak < 0) firstBreak = i;
            ++i;
        } else if (stored.at(i) == QLatin1Char('\n') && firstBreak < 0) {
            firstBreak = i;
        }
    }
    if (firstBreak >= 0 && stored.at(firstBreak) == QLatin1Char('\r')) return QStringLiteral("\r\n");
    return unixBreak;
}

QString validLineBreak(const QString &lineBreak)
{
    if (lineBreak == QLatin1String("\r\n") || lineBreak == QLatin1String("\r")) return lineBreak;
    return unixBreak;
}

QString toStorage(const QString &areText, const QString &lineBreak)
{
    QString result = areText;
    if (lineBreak != QLatin1String("\r")) result.replace(QLatin1Char('\r'), validLineBreak(lineBreak));
    return result;
}

QString newDocumentName(quint32 numFich) { return QStringLiteral("monFichier%1.js").arg(numFich); }

QString nameFromAddress(const QString &address)
{
    // "%253A" becomes "%3A", then ":", so "x/vol%253Aa.js" ends up as "a.js".
    const QString decoded = QUrl::fromPercentEncoding(QUrl::fromPercentEncoding(address.toUtf8()).toUtf8());
    QString segment = decoded.section(QLatin1Char('/'), -1);
    const int colon = int(segment.lastIndexOf(QLatin1Char(':')));
    if (colon >= 0) segment = segment.mid(colon + 1);
    return segment;
}

// With tabs 0 to 3, closing 1 selects 1, the tab that moved into its place; closing 3 selects 2,
// and closing a sole tab gives -1.
int selectionAfterRemoval(int closed, int last) { return closed < last ? closed : closed - 1; }

}
