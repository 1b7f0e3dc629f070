/*
 * Checks how TextLines finds the lines of a text broken by '\r', cuts long lines into pieces, and
 * keeps both up to date through edits. The tests either compare pieces with bounds worked out by
 * hand, or edit a SharedText, pass the same edit to change(), and compare the result with a fresh
 * reset() or a plain scan for breaks. change() receives only a position and two lengths, so each
 * edit is made in the text first and then reported with matching numbers. Expected positions are
 * mostly written in terms of the cut length P and the block size L.
 */
#include "components/textedit/TextLines.h"

#include <QRandomGenerator>
#include <QTest>

namespace {
constexpr int P = TextLines::pieceLength;

// "line.index:begin-end" of every piece, in order.
QStringList pieces(const TextLines &lines)
{
    QStringList list;
    for (int g = 0; g < lines.pieceCount(); ++g) {
        // The argument counts pieces through the whole text, while p.index starts again at 0 in
        // each line.
        const auto p = lines.piece(g);
        list << QString("%1.%2:%3-%4").arg(p.line).arg(p.index).arg(p.begin).arg(p.end);
    }
    return list;
}

QString xs(int count) { return QString(count, u'x'); }

// Lines followed through edits read as the lines of text counted afresh: their starts and the
// line of each position. Their pieces cover each line in order, none longer than two cut
// lengths nor splitting a surrogate pair, and a line of one cut length or less is one piece.
void sameAsCountedAfresh(const TextLines &followed, const SharedText &text)
{
    // Built from a plain copy of the characters, so the reference shares none of the edited text's
    // history.
    const SharedText afresh(text.toString());
    TextLines fresh;
    fresh.reset(afresh);
    QCOMPARE(followed.lineCount(), fresh.lineCount());
    for (int line = 0; line < fresh.lineCount(); ++line) QCOMPARE(followed.lineStart(line), fresh.lineStart(line));
    // Positions are only sampled here, which keeps long edit sequences quick; sameAsPlainStarts()
    // tries each one.
    for (int at = 0; at <= text.size(); at += 97) QCOMPARE(followed.lineOf(at), fresh.lineOf(at));
    int global = 0;
    for (int line = 0; line < followed.lineCount(); ++line) {
        const int length = followed.lineEnd(line) - followed.lineStart(line);
        // This holds after edits too: a line that shrinks to P characters or fewer must give up
        // its extra pieces.
        if (length <= P) QCOMPARE(followed.pieceCount(line), 1);
        // Carries the end of one piece to the start of the next, so a gap or an overlap fails at
        // the piece where it occurs, and the last end must meet the line's end.
        int at = followed.lineStart(line);
        for (int index = 0; index < followed.pieceCount(line); ++index, ++global) {
            const auto piece = followed.piece(global);
            QCOMPARE(piece.line, line);
            QCOMPARE(piece.index, index);
            QCOMPARE(piece.begin, at);
            // Pieces are not compared with those of the fresh count: an edited piece may grow to 2
            // * P before it is cut, while a fresh count cuts at P.
            QVERIFY(piece.end - piece.begin <= 2 * P);
            // Only an empty line may have an empty piece.
            QVERIFY(piece.end > piece.begin || length == 0);
            QVERIFY(!(piece.begin > 0 && text.at(piece.begin - 1).isHighSurrogate() && text.at(piece.begin).isLowSurrogate()));
            at = piece.end;
        }
        QCOMPARE(at, followed.lineEnd(line));
    }
    QCOMPARE(global, followed.pieceCount());
}

// Where each line of text starts, counted plainly.
std::vector<int> plainStarts(const QString &text)
{
    std::vector<int> starts{0};
    for (int at = 0; at < text.size(); ++at)
        if (text[at] == u'\r') starts.push_back(at + 1);
    return starts;
}

// The lines' starts and the line of every position read as plain counting gives them.
void sameAsPlainStarts(const TextLines &lines, const QString &text)
{
    const std::vector<int> starts = plainStarts(text);
    QCOMPARE(lines.lineCount(), int(starts.size()));
    for (std::size_t line = 0; line < starts.size(); ++line) QCOMPARE(lines.lineStart(int(line)), starts[line]);
    int line = 0;
    for (int at = 0; at <= text.size(); ++at) {
        while (line + 1 < int(starts.size()) && starts[std::size_t(line) + 1] <= at) ++line;
        if (lines.lineOf(at) != line) QFAIL(qPrintable(QString("line of %1: %2, not %3").arg(at).arg(lines.lineOf(at)).arg(line)));
    }
}
} // namespace

class TestTextLines : public QObject
{
    Q_OBJECT
private slots:
    void piecesCutLongLines_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QStringList>("expected");
        // An empty text still has one line with one empty piece, so there is a piece for position
        // 0.
        QTest::newRow("empty") << QString() << QStringList{"0.0:0-0"};
        QTest::newRow("two lines") << QString("ab\rc") << QStringList{"0.0:0-2", "1.0:3-4"};
        QTest::newRow("empty last line") << QString("ab\r") << QStringList{"0.0:0-2", "1.0:3-3"};
        QTest::newRow("exactly one piece") << xs(P) << QStringList{QString("0.0:0-%1").arg(P)};
        QTest::newRow("one more") << xs(P + 1) << QStringList{QString("0.0:0-%1").arg(P), QString("0.1:%1-%2").arg(P).arg(P + 1)};
        // The long line runs from 3 to 13 + 2P and its break takes one more position, so "c"
        // starts at 14 + 2P.
        QTest::newRow("long line between short ones")
            << "ab\r" + xs(2 * P + 10) + "\rc"
            << QStringList{"0.0:0-2", QString("1.0:3-%1").arg(3 + P), QString("1.1:%1-%2").arg(3 + P).arg(3 + 2 * P),
                           QString("1.2:%1-%2").arg(3 + 2 * P).arg(3 + 2 * P + 10),
                           QString("2.0:%1-%2").arg(4 + 2 * P + 10).arg(5 + 2 * P + 10)};
        // A surrogate pair across a cut goes whole into the later piece.
        QTest::newRow("surrogate pair at a cut")
            << xs(P - 1) + QString::fromUcs4(U"\U0001F600") + xs(5)
            << QStringList{QString("0.0:0-%1").arg(P - 1), QString("0.1:%1-%2").arg(P - 1).arg(P + 6)};
    }
    void piecesCutLongLines()
    {
        QFETCH(QString, text);
        QFETCH(QStringList, expected);
        const SharedText shared(text);
        TextLines lines;
        lines.reset(shared);
        QCOMPARE(pieces(lines), expected);
        // globalIndex() has to undo piece(g), also for the later pieces of a long line.
        for (int g = 0; g < lines.pieceCount(); ++g) QCOMPARE(lines.globalIndex(lines.piece(g)), g);
    }

    void positionsFallInTheirPiece_data()
    {
        QTest::addColumn<int>("position");
        QTest::addColumn<QString>("expected");
        // "ab\r" then a line of 2P + 10 characters from 3, then "\rc".
        QTest::newRow("start") << 0 << "0.0";
        QTest::newRow("end of a short line") << 2 << "0.0";
        QTest::newRow("start of the long line") << 3 << "1.0";
        QTest::newRow("last of the first piece") << 2 + P << "1.0";
        // The first piece ends and the second begins at 3 + P; a position on a cut goes to the
        // later piece, while the end of a line stays in its last piece.
        QTest::newRow("between two pieces") << 3 + P << "1.1";
        QTest::newRow("end of the long line") << 3 + 2 * P + 10 << "1.2";
        QTest::newRow("last line") << 4 + 2 * P + 10 << "2.0";
        QTest::newRow("end of the text") << 5 + 2 * P + 10 << "2.0";
    }
    void positionsFallInTheirPiece()
    {
        QFETCH(int, position);
        QFETCH(QString, expected);
        const SharedText text(QString("ab\r" + xs(2 * P + 10) + "\rc"));
        TextLines lines;
        lines.reset(text);
        const auto p = lines.pieceOf(position);
        QCOMPARE(QString("%1.%2").arg(p.line).arg(p.index), expected);
        // Both bounds are allowed, since the end of a line lies at the end of its last piece.
        QVERIFY(p.begin <= position && position <= p.end);
    }

    // Following an edit gives what counting the edited text afresh gives.
    void editsAreFollowed_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<int>("position");
        QTest::addColumn<int>("removed");
        QTest::addColumn<QString>("added");
        // The lines are "ab", a long one from 3 to 13 + 2P, "c", an empty one and "d".
        const QString mixed = "ab\r" + xs(2 * P + 10) + "\rc\r\rd";
        QTest::newRow("typed in a short line") << mixed << 1 << 0 << "z";
        QTest::newRow("typed in a long line") << mixed << 500 << 0 << "z";
        QTest::newRow("line break in a long line") << mixed << 1500 << 0 << "\r";
        // The one character removed is the break that ends the long line, so "c" becomes its tail.
        QTest::newRow("long line joined to the next") << mixed << 3 + 2 * P + 10 << 1 << "";
        // The removal runs from 1 up to the break after the long line, leaving "a\rc\r\rd".
        QTest::newRow("lines removed") << mixed << 1 << 2 * P + 12 << "";
        QTest::newRow("lines pasted") << mixed << 0 << 0 << "q\r\rr\r";
        QTest::newRow("a line grows past a piece") << QString("x\r") + xs(P) << 2 << 0 << "yy";
        // The line goes from P + 1 characters, two pieces, to P, which must be one.
        QTest::newRow("a line shrinks to one piece") << xs(P + 1) + "\r" << 0 << 1 << "";
        QTest::newRow("all replaced") << mixed << 0 << int(mixed.size()) << "new\rtext";
        QTest::newRow("at the end") << mixed << int(mixed.size()) << 0 << "\r";
        // The long lines after an edit move; those before it keep their pieces.
        const QString twoLong = xs(2 * P) + "\rshort\r" + xs(3 * P + 1) + "\r" + xs(P + 1);
        // "short" starts at 2P + 1, so the edit falls after its "sh" and puts a new long line
        // between the two old ones.
        QTest::newRow("lines added between long lines") << twoLong << 2 * P + 3 << 0 << "\r\r" + xs(P + 2);
        // The seven characters are the two breaks and "short" between them, so lines of 2P and 3P
        // + 1 characters become one of 5P + 1.
        QTest::newRow("a long line joined to the one before") << twoLong << 2 * P << 7 << "";
        // The second long line starts at 2P + 7, so the edit lands exactly on its first cut.
        QTest::newRow("a long line split in three") << twoLong << 2 * P + 7 + P << 0 << "\r" + xs(5) + "\r";
    }
    void editsAreFollowed()
    {
        QFETCH(QString, text);
        QFETCH(int, position);
        QFETCH(int, removed);
        QFETCH(QString, added);
        SharedText edited(text);
        TextLines followed;
        followed.reset(edited);
        edited.replace(position, removed, added);
        // Reported after the text has changed, with the lengths of that same change; the size of
        // the added text is enough, as its breaks are found in the text.
        followed.change(position, removed, int(added.size()));
        sameAsCountedAfresh(followed, edited);
    }

    // An edit within a long line re-cuts only the piece it falls in: the others keep their
    // characters, so they wrap as before.
    void editsKeepTheOtherPieces_data()
    {
        QTest::addColumn<int>("position");
        QTest::addColumn<int>("removed");
        QTest::addColumn<int>("added");
        QTest::addColumn<QStringList>("expected"); // "index:begin-end" of the long line's pieces
        // "ab\r" then a line of 3P + 10 from 3.
        const auto cuts = [](std::initializer_list<int> bounds) {
            // Each pair of neighbouring bounds makes one piece: cuts({3, 5, 9}) gives "0:3-5" and
            // "1:5-9".
            QStringList list;
            for (auto it = bounds.begin(); it + 1 != bounds.end(); ++it)
                list << QString("%1:%2-%3").arg(it - bounds.begin()).arg(*it).arg(*(it + 1));
            return list;
        };
        // Before the edit the bounds are 3, 3 + P, 3 + 2P, 3 + 3P and 13 + 3P. The first piece
        // grows to P + 1 without being cut, and the later bounds move by one.
        QTest::newRow("typed in the first piece") << 500 << 0 << 1 << cuts({3, 4 + P, 4 + 2 * P, 4 + 3 * P, 14 + 3 * P});
        QTest::newRow("typed at a cut goes into the later piece")
            << 3 + P << 0 << 2 << cuts({3, 3 + P, 5 + 2 * P, 5 + 3 * P, 15 + 3 * P});
        // The second piece loses five characters and now ends at 3 + 2P - 5 = 2P - 2; the first is
        // untouched.
        QTest::newRow("deleted in the second piece")
            << 10 + P << 5 << 0 << cuts({3, 3 + P, 2 * P - 2, 3 * P - 2, 3 * P + 8});
        // The second piece keeps only 10 characters and is taken into the first, which then ends
        // at 3 + P + 10.
        QTest::newRow("a piece almost emptied joins the one before")
            << 3 + P << P - 10 << 0 << cuts({3, 13 + P, 13 + 2 * P, 23 + 2 * P});
        // The second piece would hold 3P characters, more than the 2P allowed, and is cut into
        // three of P.
        QTest::newRow("a piece grown past two lengths is cut")
            << 3 + P << 0 << 2 * P << cuts({3, 3 + P, 3 + 2 * P, 3 + 3 * P, 3 + 4 * P, 3 + 5 * P, 13 + 5 * P});
        // One character goes from each side of the cut. The rests, P - 1 each, join into 2P - 2
        // characters, still within two cut lengths.
        QTest::newRow("across a cut, the two pieces join")
            << 2 + P << 2 << 0 << cuts({3, 1 + 2 * P, 1 + 3 * P, 11 + 3 * P});
    }
    void editsKeepTheOtherPieces()
    {
        QFETCH(int, position);
        QFETCH(int, removed);
        QFETCH(int, added);
        QFETCH(QStringList, expected);
        SharedText text(QString("ab\r" + xs(3 * P + 10) + "\rc"));
        TextLines lines;
        lines.reset(text);
        text.replace(position, removed, xs(added));
        lines.change(position, removed, added);
        QStringList shown;
        for (int index = 0; index < lines.pieceCount(1); ++index) {
            const auto piece = lines.piece(1, index);
            shown << QString("%1:%2-%3").arg(index).arg(piece.begin).arg(piece.end);
        }
        QCOMPARE(shown, expected);
        sameAsCountedAfresh(lines, text);
    }

    // Edits where the blocks of line starts meet, against plainly counted starts. The text holds
    // five blocks of lines and a half, of one to seven characters each.
    void editsAcrossBlocksAgreeWithPlainStarts_data()
    {
        // Each edit: from line, column, to line, column (the line count itself is the text's end).
        QTest::addColumn<QList<int>>("ranges");
        QTest::addColumn<QStringList>("added"); // the text put in place of each range
        const int L = TextLines::blockLines;
        const int count = 5 * L + L / 2;
        const QString breaks = QString(L / 2, u'\r');
        QTest::newRow("first edit far from the end") << QList<int>{3, 1, 3, 1} << QStringList{"a\rb"};
        // The three edits are applied in turn, and the lines and columns of each refer to the text
        // as the earlier ones left it.
        QTest::newRow("line break typed where two blocks meet")
            << QList<int>{L, 0, L, 0, L - 1, 1, L - 1, 1, 2 * L, 0, 2 * L, 0} << QStringList{"\r", "\r\r", "\r"};
        // Column -1 steps back over the break ending line L - 1, so exactly that break is removed
        // and the two lines join.
        QTest::newRow("line break removed where two blocks meet") << QList<int>{L, -1, L, 0} << QStringList{""};
        QTest::newRow("lines removed across two blocks") << QList<int>{L - 5, 1, L + 5, 0} << QStringList{"q"};
        QTest::newRow("whole blocks removed") << QList<int>{L / 2, 0, L / 2 + 3 * L, 0} << QStringList{""};
        QTest::newRow("whole blocks removed from a block's start") << QList<int>{L, 0, 3 * L, 0} << QStringList{"z\r"};
        QTest::newRow("more than a block of lines inserted")
            << QList<int>{L + 7, 1, L + 7, 1} << QStringList{QString(3 * L + 5, u'\r')};
        // The first edit adds two lines at the end, so count + 2 is the new line count and again
        // means the end of the text.
        QTest::newRow("at the very end")
            << QList<int>{count, 0, count, 0, count - 10, 0, count + 2, 0} << QStringList{"\r\rz", "y"};
        QTest::newRow("all removed, then lines typed") << QList<int>{0, 0, count, 0, 0, 0, 0, 0} << QStringList{"", "a\rb\r"};
        // All three edits start at line L + 10: L / 2 lines go, then L / 3 more, then one break is
        // typed in what is left.
        QTest::newRow("a block thinned out")
            << QList<int>{L + 10, 0, L + 10 + L / 2, 0, L + 10, 0, L + 10 + L / 3, 0, L + 10, 0, L + 10, 0}
            << QStringList{"", "", "\r"};
        QTest::newRow("the last block thinned out") << QList<int>{5 * L + 3, 0, 5 * L + 3 + L / 3, 0} << QStringList{""};
        QTest::newRow("a block grown past two by line breaks")
            << QList<int>{10, 0, 10, 0, 10, 0, 10, 0, 10, 0, 10, 0, 20, 0, 30, 0} << QStringList{breaks, breaks, breaks + "\r\r", ""};
    }
    void editsAcrossBlocksAgreeWithPlainStarts()
    {
        QFETCH(QList<int>, ranges);
        QFETCH(QStringList, added);
        QStringList made;
        // Lengths run from 1 to 7 and repeat, so no line is empty and a start taken from a
        // neighbouring line shows up as wrong.
        for (int line = 0; line < 5 * TextLines::blockLines + TextLines::blockLines / 2; ++line) made << xs(line % 7 + 1);
        SharedText text(made.join(u'\r'));
        TextLines lines;
        lines.reset(text);
        for (int k = 0; k < added.size(); ++k) {
            // Counted again for each edit, because the one before has moved the starts that at()
            // looks up.
            const std::vector<int> starts = plainStarts(text.toString());
            const auto at = [&](int line, int column) {
                // A line number at or past the line count gives the end of the text, whatever the
                // column.
                return line >= int(starts.size()) ? int(text.size()) : starts[std::size_t(line)] + column;
            };
            // Edit k takes four numbers from ranges, 4k to 4k + 3: the line and column where it
            // begins, then those where it ends.
            const int position = at(ranges[4 * k], ranges[4 * k + 1]);
            const int end = at(ranges[4 * k + 2], ranges[4 * k + 3]);
            text.replace(position, end - position, added[k]);
            lines.change(position, end - position, int(added[k].size()));
            sameAsPlainStarts(lines, text.toString());
            // A failed check inside the helper returns only from the helper, so the loop has to
            // stop by itself at the first edit that goes wrong.
            if (QTest::currentTestFailed()) return;
        }
    }

    // Edits here and there, one after the other, are followed as counting afresh gives them,
    // however far each lands from the one before.
    void editSequencesAreFollowed_data()
    {
        QTest::addColumn<quint32>("seed");
        QTest::addColumn<int>("breaksPerThousand"); // how often an inserted character is a break
        QTest::addColumn<int>("length");
        // The fixed seed makes each run repeat the same edits. At 200 breaks per thousand, about
        // one character in five ends a line.
        QTest::newRow("short lines") << 1u << 200 << 4 * P;
        QTest::newRow("some long lines") << 2u << 2 << 4 * P;
        // bounded(1000) stays below 1000, so each character is a break.
        QTest::newRow("breaks only") << 3u << 1000 << 4 * P;
        // About half of the characters are breaks, so the text starts with roughly six blocks of
        // lines.
        QTest::newRow("many blocks of lines") << 4u << 500 << 12 * TextLines::blockLines;
    }
    void editSequencesAreFollowed()
    {
        QFETCH(quint32, seed);
        QFETCH(int, breaksPerThousand);
        QFETCH(int, length);
        QRandomGenerator random(seed);
        const auto made = [&](int length) {
            QString text;
            for (int i = 0; i < length; ++i) text += random.bounded(1000) < breaksPerThousand ? u'\r' : u'x';
            return text;
        };
        SharedText text(made(length));
        TextLines followed;
        followed.reset(text);
        for (int step = 0; step < 200; ++step) {
            // The upper bound is exclusive, so the + 1 lets an edit fall at the very end of the
            // text.
            const int position = random.bounded(int(text.size()) + 1);
            // Each fifth step may remove up to 2P - 1 characters, the others at most 2, and never
            // more than follow the position.
            const int removed = std::min(random.bounded(step % 5 ? 3 : 2 * P), int(text.size()) - position);
            // Each seventh step may add up to P + 4 characters, enough for a new long line. With
            // the rule above, steps 0, 35, 70 and so on can be large both ways.
            const QString added = made(random.bounded(step % 7 ? 3 : P + 5));
            text.replace(position, removed, added);
            followed.change(position, removed, int(added.size()));
            sameAsCountedAfresh(followed, text);
            if (QTest::currentTestFailed()) return;
        }
    }
};

QTEST_MAIN(TestTextLines)
#include "tst_textlines.moc"
