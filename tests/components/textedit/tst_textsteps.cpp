/*
 * Checks where the caret lands when it moves by a character or a word, and which word surrounds
 * it. The cases write the caret as a bar in the text, and marked() turns that into a plain string
 * and a position. Positions count UTF-16 units, so a surrogate pair takes two. No widgets are
 * involved, so the test runs without an application object.
 */
#include "components/textedit/TextSteps.h"

#include <QTest>

// Text with "|" for the position; the expected position is counted in the text without the marker.
namespace {
std::pair<QString, int> marked(const QString &text)
{
    QString plain = text;
    // The first bar is taken as the caret, so a case holds exactly one: "ab|cd" becomes "abcd" and
    // 2.
    const int at = int(plain.indexOf(QLatin1Char('|')));
    plain.remove(at, 1);
    return {plain, at};
}
}

class TestTextSteps : public QObject
{
    Q_OBJECT
private slots:
    void characterSteps_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<int>("next");
        QTest::addColumn<int>("previous");
        const QString pair = QString::fromUcs4(U"\U0001F600");
        QTest::newRow("plain") << "ab|cd" << 3 << 1;
        // A step back at the start stays at 0 and does not become negative; the next case checks
        // the same limit at the end.
        QTest::newRow("start") << "|ab" << 1 << 0;
        QTest::newRow("end") << "ab|" << 2 << 1;
        // The pair takes positions 1 and 2, so one step lands on 3 and never between its halves.
        QTest::newRow("over a pair forward") << "a|" + pair + "b" << 3 << 0;
        QTest::newRow("over a pair backward") << "a" + pair + "|b" << 4 << 1;
        // Half a pair on its own is stepped over as one character.
        QTest::newRow("lone high surrogate") << "a|" + QString(QChar(0xD83D)) + "b" << 2 << 0;
        QTest::newRow("lone low surrogate") << "a" + QString(QChar(0xDE00)) + "|b" << 3 << 1;
    }
    void characterSteps()
    {
        QFETCH(QString, text);
        const auto [plain, at] = marked(text);
        QTEST(TextSteps::nextPosition(plain, at), "next");
        QTEST(TextSteps::previousPosition(plain, at), "previous");
    }

    void words_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<int>("forward");
        QTest::addColumn<int>("backward");
        QTest::addColumn<int>("aroundBegin");
        QTest::addColumn<int>("aroundEnd");
        QTest::newRow("inside a word") << "let fo|o = 1" << 7 << 4 << 4 << 7;
        // The caret has blanks on both sides, so the word around it is the empty range 2 to 2,
        // while a step forward skips the blanks and stops after "bc".
        QTest::newRow("blanks then a word") << "a |  bc d" << 6 << 0 << 2 << 2;
        QTest::newRow("$ and _ belong to words") << "|$el_2.x" << 5 << 0 << 0 << 5;
        QTest::newRow("at the ends") << "|" << 0 << 0 << 0 << 0;
        // Going back crosses the break and the whole of "ab" to 0, but the word around the caret
        // starts after the break.
        QTest::newRow("line break ends a word") << "ab\r|cd" << 5 << 0 << 3 << 5;
    }
    void words()
    {
        QFETCH(QString, text);
        const auto [plain, at] = marked(text);
        QTEST(TextSteps::wordEdge(plain, at, true), "forward");
        QTEST(TextSteps::wordEdge(plain, at, false), "backward");
        const auto [begin, end] = TextSteps::wordAround(plain, at);
        QTEST(begin, "aroundBegin");
        QTEST(end, "aroundEnd");
    }
};

QTEST_APPLESS_MAIN(TestTextSteps)
#include "tst_textsteps.moc"
