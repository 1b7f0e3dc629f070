/*
 * Converts document texts between their stored form and the text area's, where "\r" is the break,
 * and works out names and tab indexes. fromStorage finds the prevailing style with lineBreakOf and
 * converts by it; toStorage must be given that same style to reverse the step. Scans and swaps run
 * through inPieces, side by side, so the work on one piece must not depend on another.
 */
#include "DocumentText.h"

#include "components/DocumentRecord.h"
#include "platform/ParallelPieces.h"

#include <QUrl>
#include <atomic>

namespace DocumentText {

namespace {

const QString crlf = QStringLiteral("\r\n");
const QString cr = QStringLiteral("\r");

QString withOneKindOfBreak(QString text)
{
    // Pairs go first: replacing "\r" before them would turn one "\r\n" into two breaks.
    text.replace(crlf, unixBreak);
    text.replace(QLatin1Char('\r'), QLatin1Char('\n'));
    return text;
}

// Runs work(from, to) over pieces of [0, size) side by side; a huge text takes a few of them.
void inPieces(qsizetype size, const std::function<void(qsizetype from, qsizetype to)> &work)
{
    const int pieces = ParallelPieces::countFor(size * qsizetype(sizeof(QChar)));
    // Neighbouring pieces share a bound, so no character is skipped or handled twice: 10
    // characters in 3 pieces give [0, 3), [3, 6) and [6, 10).
    ParallelPieces::run(pieces, [&](int piece) { work(size * piece / pieces, size * (piece + 1) / pieces); });
}

// "\r" and "\n" change places; any other character stays. In place, without a branch: the
// compiler vectorises it, and a text held once is not copied.
void swapBreaks(QString &text)
{
    // data() detaches a shared string here, once, before the pieces write through the pointer side
    // by side.
    auto *c = reinterpret_cast<char16_t *>(text.data());
    inPieces(text.size(), [c](qsizetype from, qsizetype to) {
        for (qsizetype i = from; i < to; ++i) {
            const char16_t unit = c[i];
            // 0x0D ^ 0x0A is 0x07, and XOR with it turns either break into the other; XOR with 0
            // keeps the character.
            c[i] = unit ^ char16_t(unit == u'\r' || unit == u'\n' ? u'\r' ^ u'\n' : 0);
        }
    });
}

bool holds(const QString &text, char16_t wanted)
{
    const auto *c = reinterpret_cast<const char16_t *>(text.constData());
    std::atomic<bool> found = false;
    inPieces(text.size(), [c, wanted, &found](qsizetype from, qsizetype to) {
        qsizetype count = 0;
        for (qsizetype i = from; i < to; ++i) count += c[i] == wanted;
        // Counted locally and published once per piece, which keeps the atomic out of the loop.
        if (count > 0) found = true;
    });
    return found;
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
            // In "a\r\nb\nc" both kinds count 1, but the "\r\n" starts at 1 and the lone "\n" is
            // at 4, so "\r\n" wins.
            return count > other.count || (count == other.count && count > 0 && first < other.first);
        }
    };
    // Most documents hold no "\r" at all: one quick look settles them.
    if (!holds(stored, u'\r')) return unixBreak;
    Style styles[] = {{unixBreak}, {crlf}, {cr}};
    const auto *c = reinterpret_cast<const char16_t *>(stored.constData());
    const qsizetype size = stored.size();
    for (qsizetype i = 0; i < size; ++i) {
        if (c[i] == u'\n') {
            styles[0].add(i);
        } else if (c[i] == u'\r') {
            const bool pair = i + 1 < size && c[i + 1] == u'\n';
            styles[pair ? 1 : 2].add(i);
            // Steps over the pair's "\n", which would otherwise count as a break of its own.
            if (pair) ++i;
        }
    }
    const Style *most = &styles[0];
    for (const Style &style : styles)
        if (style.beats(*most)) most = &style;
    return most->lineBreak;
}

AreaText fromStorage(QString stored)
{
    const QString lineBreak = lineBreakOf(stored);
    // A text of the "\r" style passes both branches unchanged, as it already has the text area's
    // form.
    if (lineBreak == unixBreak) swapBreaks(stored);
    else if (lineBreak == crlf) stored.replace(crlf, cr);
    return {std::move(stored), lineBreak};
}

QString toStorage(const QString &areaText, const QString &lineBreak)
{
    if (lineBreak == cr) return areaText;
    if (lineBreak == crlf) return QString(areaText).replace(QLatin1Char('\r'), crlf);
    QString text = areaText;
    // The swap is its own inverse, so a second one undoes that of fromStorage. It works on a copy,
    // and areaText keeps its breaks.
    swapBreaks(text);
    return text;
}

bool sameAsTextArea(const QString &stored, const QString &areaText, const QString &lineBreak)
{
    // Going through toStorage matters: a "\r\n" in a "\n" document is held swapped as "\n\r" and
    // would otherwise count as two breaks.
    return withOneKindOfBreak(stored) == withOneKindOfBreak(toStorage(areaText, DocumentRecord::validLineBreak(lineBreak)));
}

QString newDocumentName(quint32 number) { return QStringLiteral("monFichier%1.js").arg(number); }

QString nameFromAddress(const QString &address)
{
    // One pass is not enough for a separator encoded twice: "%252F" becomes "%2F", then "/", and
    // only then can the path be split.
    const QString decoded = QUrl::fromPercentEncoding(QUrl::fromPercentEncoding(address.toUtf8()).toUtf8());
    QString segment = decoded.section(QLatin1Char('/'), -1);
    // A file at the top of a volume has no "/" after the volume name: "primary:a.js" gives "a.js".
    const int colon = int(segment.lastIndexOf(QLatin1Char(':')));
    if (colon >= 0) segment = segment.mid(colon + 1);
    return segment;
}

// With last 3, removing tab 1 selects 1, the tab that moves into its place, and removing 3 selects
// 2. Removing the sole tab gives -1.
int selectionAfterRemoval(int closed, int last) { return closed < last ? closed : closed - 1; }

}
