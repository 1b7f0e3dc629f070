#include "DocumentText.h"

#include "components/DocumentRecord.h"

#include <QUrl>

namespace DocumentText {

namespace {

const QString crlf = QStringLiteral("\r\n");
const QString cr = QStringLiteral("\r");

QString withOneKindOfBreak(QString text)
{
    text.replace(crlf, unixBreak);
    text.replace(QLatin1Char('\r'), QLatin1Char('\n'));
    return text;
}

// "\r" and "\n" change places; any other character stays.
QString swapped(QString text)
{
    if (!text.contains(QLatin1Char('\r')) && !text.contains(QLatin1Char('\n'))) return text;
    for (QChar &c : text) {
        if (c == QLatin1Char('\r')) c = QLatin1Char('\n');
        else if (c == QLatin1Char('\n')) c = QLatin1Char('\r');
    }
    return text;
}

} // namespace

QString lineBreakOf(const QString &stored)
{
    struct Style
    {
        const QString &lineBreak;
        qsizetype count = 0;
        qsizetype first = -1; // where the first break of this kind is
        void add(qsizetype at)
        {
            if (count++ == 0) first = at;
        }
        bool beats(const Style &other) const
        {
            return count > other.count || (count == other.count && count > 0 && first < other.first);
        }
    };
    Style styles[] = {{unixBreak}, {crlf}, {cr}};
    const auto *c = reinterpret_cast<const char16_t *>(stored.constData());
    const qsizetype size = stored.size();
    for (qsizetype i = 0; i < size; ++i) {
        if (c[i] == u'\n') {
            styles[0].add(i);
        } else if (c[i] == u'\r') {
            const bool pair = i + 1 < size && c[i + 1] == u'\n';
            styles[pair ? 1 : 2].add(i);
            if (pair) ++i;
        }
    }
    const Style *most = &styles[0];
    for (const Style &style : styles)
        if (style.beats(*most)) most = &style;
    return most->lineBreak;
}

AreaText fromStorage(const QString &stored)
{
    const QString lineBreak = lineBreakOf(stored);
    if (lineBreak == unixBreak) return {swapped(stored), lineBreak};
    QString text = stored;
    if (lineBreak == crlf) text.replace(crlf, cr);
    return {std::move(text), lineBreak};
}

QString toStorage(const QString &areaText, const QString &lineBreak)
{
    if (lineBreak == cr) return areaText;
    if (lineBreak == crlf) return QString(areaText).replace(QLatin1Char('\r'), crlf);
    return swapped(areaText);
}

bool sameAsTextArea(const QString &stored, const QString &areaText, const QString &lineBreak)
{
    return withOneKindOfBreak(stored) == withOneKindOfBreak(toStorage(areaText, DocumentRecord::validLineBreak(lineBreak)));
}

QString newDocumentName(quint32 number) { return QStringLiteral("monFichier%1.js").arg(number); }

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
