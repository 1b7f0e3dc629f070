/*
 * Checks the index of a document's words and the completion offers drawn from it. The tests fill a
 * DocumentWords by passing the result of count() to reset(), then either ask it for offers around
 * a caret or change it with apply(delta()) and compare it with a fresh count of the changed text.
 * Because text is read in chunks, many rows push their words across a chunk's end, where a run of
 * characters could be cut in two. No state is shared between rows; each one builds its own index.
 */
#include "views/completion/DocumentWords.h"

#include <QTest>

// Cases are written with a bar for the caret: "fo|" is the text "fo" with the caret at its end.
namespace {
// Takes the text by value because it cuts the bar out of it. Only the first bar counts; without
// one the text comes back unchanged with caret -1. "col col co col| colour" gives caret 14.
std::pair<QString, int> withCaret(QString marked)
{
    const int caret = int(marked.indexOf('|'));
    if (caret >= 0) marked.remove(caret, 1);
    return {marked, caret};
}

// text behind enough blanks that a chunk of the shared text ends just before its unit split.
QString spread(const QString &text, int split) { return QString(SharedText::chunkLength - split, ' ') + text; }

// Does no sorting of its own: words come out in the order Counts iterates them, and the rows list
// them ascending, so that order is checked along with the counts.
QStringList sorted(const DocumentWords::Counts &counts)
{
    QStringList words;
    for (const auto &[word, count] : counts)
        words << QString::fromLatin1(word.data(), qsizetype(word.size())) + "=" + QString::number(count);
    return words;
}
}

class TestDocumentWords : public QObject
{
    Q_OBJECT
private slots:
    void offers_data()
    {
        QTest::addColumn<QString>("marked");
        QTest::addColumn<int>("limit");
        QTest::addColumn<QStringList>("excluded");
        QTest::addColumn<QStringList>("offers");
        // cost begins 1 character after the caret, counter ends 4 before it and cobalt begins 7
        // after it; the expected order follows these gaps and not the side a word stands on.
        QTest::newRow("nearest first, both sides") << "counter; co| cost; cobalt" << 3 << QStringList()
                                                   << QStringList{"cost", "counter", "cobalt"};
        // Other copies of the typed word are left out too, not just the one at the caret, so only
        // the longer colour remains.
        QTest::newRow("typed word itself left out") << "col col co col| colour" << 3 << QStringList()
                                                    << QStringList{"colour"};
        QTest::newRow("each once") << "abc abc abd ab|" << 3 << QStringList() << QStringList{"abd", "abc"};
        // Four words match, but the two nearest are kept: the limit must cut the list after
        // ordering by distance, not before.
        QTest::newRow("row count caps") << "aa1 aa2 aa3 aa4 aa|" << 2 << QStringList() << QStringList{"aa4", "aa3"};
        QTest::newRow("digits and underscore belong") << "x_1 x_ x_|" << 3 << QStringList() << QStringList{"x_1"};
        // The dollar sign belongs to no word, so $elem yields elem, which matches. $e1 yields e1,
        // whose second character is a digit and not the letter typed.
        QTest::newRow("dollar splits a word") << "$elem el| $e1" << 3 << QStringList() << QStringList{"elem"};
        // The whole run is dropped; abc is not picked out from behind the digit either.
        QTest::newRow("a run starting with a digit is no word") << "1abc ab|" << 3 << QStringList() << QStringList();
        QTest::newRow("case-sensitive") << "Abc abd Ab|" << 3 << QStringList() << QStringList{"Abc"};
        QTest::newRow("vocabulary offers are not repeated") << "format for fo|" << 3 << QStringList{"for"}
                                                            << QStringList{"format"};
        QTest::newRow("position 0") << "|abc" << 3 << QStringList() << QStringList();
        QTest::newRow("end of the text") << "abc\rab|" << 3 << QStringList() << QStringList{"abc"};
        QTest::newRow("start of the text") << "ab| abc" << 3 << QStringList() << QStringList{"abc"};
        QTest::newRow("one character typed") << "abc a|" << 3 << QStringList() << QStringList();
        QTest::newRow("word character after the caret") << "abc ab|c" << 3 << QStringList() << QStringList();
        // The blanks are twice the window, so neither word can be found by looking near the caret
        // and both have to come from the index, in ascending order.
        QTest::newRow("beyond the window in index order")
            << "abz aby " + QString(2 * DocumentWords::window, ' ') + "ab|" << 3 << QStringList()
            << QStringList{"aby", "abz"};
        QTest::newRow("near one first, far ones after")
            << "abz aby " + QString(2 * DocumentWords::window, ' ') + "abx ab|" << 3 << QStringList()
            << QStringList{"abx", "aby", "abz"};
        // The first chunk ends after the "ab" of abc. Looking back from the caret has to join the
        // two halves, or abc would be missing from the offers.
        QTest::newRow("words across a chunk's end") << spread("abc abd ab|", 2) << 3 << QStringList()
                                                    << QStringList{"abd", "abc"};
    }
    void offers()
    {
        QFETCH(QString, marked);
        QFETCH(int, limit);
        QFETCH(QStringList, excluded);
        QFETCH(QStringList, offers);
        const auto [text, caret] = withCaret(marked);
        DocumentWords words;
        words.reset(DocumentWords::count(text));
        const QString typed = DocumentWords::typedAt(text, caret);
        // An empty typed word means that nothing is to be offered, and offers() is then not called
        // at all. The rows with one character typed, or with a word character behind the caret,
        // expect the empty list whichever way it comes about.
        QCOMPARE(typed.isEmpty() ? QStringList() : words.offers(text, caret, typed, limit, excluded), offers);
    }

    void oneHugeWordIsNoWord()
    {
        const QString text = QString(4 * 1024 * 1024, 'a');
        DocumentWords words;
        words.reset(DocumentWords::count(text));
        QVERIFY(words.counts().empty());
        QVERIFY(DocumentWords::typedAt(text, int(text.size())).isEmpty());
        // A keystroke in the middle of it reads only its neighbourhood and adds nothing.
        words.apply(DocumentWords::delta(text, 1000, 1000, u" "));
        // The blank would split the run into 1000 characters and more than four million; both are
        // still too long to be words, so the index stays empty.
        QVERIFY(words.counts().empty());
    }

    void countAcrossChunks_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QStringList>("counts");
        // The number is how many characters of the text lie in the first chunk: 2 cuts alpha into
        // "al" and "pha", 5 makes the blank the first character of the second chunk.
        QTest::newRow("a word over the split") << spread("alpha beta", 2) << QStringList{"alpha=1", "beta=1"};
        QTest::newRow("a blank at the split") << spread("alpha beta", 5) << QStringList{"alpha=1", "beta=1"};
        // The first ab is complete just as its chunk ends. It must be counted once there and must
        // not run on into the next chunk.
        QTest::newRow("a word ending at the split") << spread("ab ab", 2) << QStringList{"ab=2"};
        // Ten of the q's lie in the first chunk and longest - 9 in the second. The second part
        // alone would be short enough for a word, so the length of the run has to carry over the
        // split.
        QTest::newRow("a too long run over the split")
            << spread(QString(DocumentWords::longest + 1, 'q') + " ab", 10) << QStringList{"ab=1"};
    }
    void countAcrossChunks()
    {
        QFETCH(QString, text);
        QTEST(sorted(DocumentWords::count(text)), "counts");
    }

    // A count asked to stop (its text superseded) ends before the next chunk it would read.
    void aCountAskedToStopEndsBetweenChunks_data()
    {
        QTest::addColumn<int>("goOn"); // chunks read before the count is asked to stop; -1: never
        QTest::addColumn<QStringList>("counts");
        QTest::newRow("stopped at once") << 0 << QStringList{};
        QTest::newRow("stopped after the first chunk") << 1 << QStringList{"alpha=1"};
        QTest::newRow("never stopped") << -1 << QStringList{"alpha=1", "beta=1"};
    }
    void aCountAskedToStopEndsBetweenChunks()
    {
        QFETCH(int, goOn);
        // The text has chunkLength + 9 characters: alpha lies in the first chunk and beta, behind
        // five blanks, in the second.
        const SharedText text = "alpha" + QString(SharedText::chunkLength, ' ') + "beta"; // two chunks
        int asked = 0;
        // With goOn 1 the first question answers no (0 >= 1) and the second yes (1 >= 1), so one
        // chunk is read. With -1 the comparison ends early and the answer stays no.
        const auto stop = [&] { return goOn >= 0 && asked++ >= goOn; };
        QTEST(sorted(DocumentWords::count(text, stop)), "counts");
    }

    // Every change's delta leaves the index equal to a count of the changed text.
    void changes_data()
    {
        QTest::addColumn<QString>("text");
        // begin and end are positions in the old text, end not included; equal values insert
        // without removing anything.
        QTest::addColumn<int>("begin");
        QTest::addColumn<int>("end");
        QTest::addColumn<QString>("inserted");
        QTest::newRow("insert inside a word") << "alpha beta" << 2 << 2 << "x";
        QTest::newRow("insert a blank splits") << "alpha beta" << 2 << 2 << " ";
        QTest::newRow("insert at the start") << "alpha beta" << 0 << 0 << "zz";
        QTest::newRow("insert at the end") << "alpha beta" << 10 << 10 << "zz";
        QTest::newRow("insert a word") << "alpha beta" << 5 << 5 << " gamma";
        QTest::newRow("delete a blank joins") << "alpha beta" << 5 << 6 << "";
        QTest::newRow("delete a whole word") << "alpha beta alpha" << 5 << 10 << "";
        QTest::newRow("delete to one character") << "ab cd" << 1 << 2 << "";
        // Gives "alpX_9 yta gamma": both words touched by the range change, and the rest of each
        // joins the inserted text.
        QTest::newRow("replace across a boundary") << "alpha beta gamma" << 3 << 8 << "X_9 y";
        // Gives "alpha 1eta": beta has to go and nothing takes its place, since the new run starts
        // with a digit.
        QTest::newRow("replace by a digit start") << "alpha beta" << 6 << 7 << "1";
        QTest::newRow("replace the whole text") << "alpha beta" << 0 << 10 << "delta";
        QTest::newRow("dollar inserted splits") << "alpha" << 2 << 2 << "$";
        QTest::newRow("line break") << "alpha\rbeta" << 5 << 6 << "";
        // The run shrinks from longest + 3 to longest - 7 characters and so becomes a word that
        // the index did not hold before.
        QTest::newRow("shortening a too long run")
            << QString(DocumentWords::longest + 3, 'q') + " end" << 0 << 10 << "";
        // The opposite case: a word of longest - 1 characters grows to longest + 2 and has to
        // leave the index.
        QTest::newRow("lengthening beyond the limit")
            << QString(DocumentWords::longest - 1, 'q') + " end" << 0 << 0 << "qqq";
        QTest::newRow("edit far inside a long run")
            << "ab " + QString(3 * DocumentWords::longest, 'q') + " cd" << 400 << 401 << " w ";
        // The position of the second chunk's first character, whatever number spread() was given.
        // With 2, split + 1 is offset 3 of the text, so the blank makes "alp ha beta".
        const int split = int(SharedText::chunkLength);
        QTest::newRow("a blank into a word over a chunk's end") << spread("alpha beta", 2) << split + 1 << split + 1 << " ";
        QTest::newRow("joining words over a chunk's end") << spread("alpha beta", 5) << split << split + 1 << "";
        // Removes "pha b", which reaches over the chunk's end, and leaves "alx yeta".
        QTest::newRow("replacing across a chunk's end") << spread("alpha beta", 4) << split - 2 << split + 3 << "x y";
    }
    void changes()
    {
        QFETCH(QString, text);
        QFETCH(int, begin);
        QFETCH(int, end);
        QFETCH(QString, inserted);
        DocumentWords words;
        words.reset(DocumentWords::count(text));
        // The delta is worked out from the old text and the edit, so it fits only an index that
        // still holds the old text's counts; hence reset() comes first.
        words.apply(DocumentWords::delta(text, begin, end, inserted));
        const QString changed = QString(text).replace(begin, end - begin, inserted);
        QCOMPARE(sorted(words.counts()), sorted(DocumentWords::count(changed)));
    }
};

QTEST_GUILESS_MAIN(TestDocumentWords)
#include "tst_documentwords.moc"
