/*
 * Tests the search and replace logic with no view attached, on strings and caret positions alone.
 * The tests play the view's part: they hand in the text, the term and the selection, take the step
 * that comes back, and in the replace-one table carry the new text and selection into the next
 * press. Data functions list cases as rows, and the function of the same name runs once per row.
 * Search objects are local to a test function, so a cycle or a built list does not pass from one
 * row to the next.
 */
#include "views/search/SearchReplace.h"

#include <QTest>

namespace {
// A text with the caret written as "|" (the caret is removed from the text).
struct Marked
{
    QString text;
    int caret;
};
// Only the first bar counts as the caret: "a|bab" gives the text "abab" and caret 1. A string with
// no bar keeps its text and gets caret 0, since the -1 of indexOf is raised to 0.
Marked unmark(const QString &marked)
{
    const int caret = int(marked.indexOf('|'));
    QString text = marked;
    if (caret >= 0) text.remove(caret, 1);
    return {text, std::max(caret, 0)};
}

// One press of replace one as the view shows it: "S[b,e)" selected, "R:text" replaced,
// "R!:text" replaced with "Replace end", "none" (no result), "empty" (no search term).
QString describe(const SearchReplace::Step &step)
{
    using O = SearchReplace::Outcome;
    switch (step.outcome) {
    case O::Select: return QString("S[%1,%2)").arg(step.begin).arg(step.end);
    case O::Replaced: return (step.allReplaced ? "R!:" : "R:") + step.text.toString();
    case O::NoResult: return "none";
    case O::EmptyTerm: return "empty";
    case O::Stopped: return "stopped";
    case O::Finished: return "end";
    case O::Invalid: return "invalid";
    case O::Match: return QString("M[%1,%2)").arg(step.begin).arg(step.end);
    case O::Nothing: break;
    }
    return "nothing";
}
}

class TestSearchReplace : public QObject
{
    Q_OBJECT
private slots:
    void occurrences_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("term");
        QTest::addColumn<QList<int>>("positions");
        QTest::newRow("no overlap") << "aaaa" << "aa" << QList<int>{0, 2};
        // The scan goes on at the end of a hit: after 0 it resumes at 2 and then at 4, where a
        // single "a" is too short. The hit at 1 overlaps the first and is left out.
        QTest::newRow("odd run") << "aaaaa" << "aa" << QList<int>{0, 2};
        QTest::newRow("case-sensitive") << "Var var vAr" << "var" << QList<int>{4};
        QTest::newRow("no pattern syntax") << "a.b axb a.b" << "a.b" << QList<int>{0, 8};
        QTest::newRow("term longer than text") << "ab" << "abc" << QList<int>{};
        QTest::newRow("term is the whole text") << "abc" << "abc" << QList<int>{0};
        QTest::newRow("empty term") << "abc" << "" << QList<int>{};
        QTest::newRow("empty text") << "" << "a" << QList<int>{};
        QTest::newRow("line break") << "x\ry\rz" << "\r" << QList<int>{1, 3};
        QTest::newRow("across lines") << "a\rb\ra\rb" << "a\rb" << QList<int>{0, 4};
        QTest::newRow("newline is no line break") << "x\ry" << "\n" << QList<int>{};
        // Positions count UTF-16 units. The emoji takes two of them, so "a" sits at 2 and the
        // second emoji at 3.
        QTest::newRow("code units") << QString::fromUtf8("😀a😀") << QString::fromUtf8("😀") << QList<int>{0, 3};
    }
    void occurrences()
    {
        QFETCH(QString, text);
        QFETCH(QString, term);
        const OccurrenceList list = OccurrenceList::build(text, term);
        QTEST(list.positions(), "positions");
        // The list knows what it was built for. One more character in either the text or the term
        // must disown it, even where the positions would stay the same.
        QVERIFY(list.isFor(text, term));
        QVERIFY(!list.isFor(text + "x", term));
        QVERIFY(!list.isFor(text, term + "x"));
    }

    // Each Enter from the caret: the position highlighted, -1 for "No result".
    void enterCycle_data()
    {
        QTest::addColumn<QString>("marked");
        QTest::addColumn<QString>("term");
        QTest::addColumn<QList<int>>("highlights");
        QTest::newRow("from the start") << "|aaaa" << "aa" << QList<int>{0, 2, 0};
        // Occurrences at 0, 3 and 6 with the caret at 3: the one at the caret comes first, then 6,
        // then the search wraps to 0 and comes round to 3.
        QTest::newRow("from the caret, wrapping") << "ab |ab ab" << "ab" << QList<int>{3, 6, 0, 3};
        // The caret at 1 lies inside the occurrence at 0, which therefore does not count as ahead:
        // 2 comes first, and 0 after the wrap.
        QTest::newRow("caret inside an occurrence") << "a|bab" << "ab" << QList<int>{2, 0, 2};
        QTest::newRow("caret at an occurrence") << "ab |ab" << "ab" << QList<int>{3, 0};
        QTest::newRow("caret after the last") << "ab ab |x" << "ab" << QList<int>{0, 3, 0};
        QTest::newRow("case-sensitive") << "|var Var" << "Var" << QList<int>{4, 4};
        QTest::newRow("single occurrence") << "x |abc" << "abc" << QList<int>{2, 2};
        QTest::newRow("whole text") << "ab|c" << "abc" << QList<int>{0, 0};
        QTest::newRow("no occurrence") << "ab|c" << "x" << QList<int>{-1, -1};
        QTest::newRow("term longer than text") << "a|b" << "abc" << QList<int>{-1};
        QTest::newRow("term holding a line break") << "|a\rb a\rb" << "a\rb" << QList<int>{0, 4, 0};
    }
    void enterCycle()
    {
        QFETCH(QString, marked);
        QFETCH(QString, term);
        QFETCH(QList<int>, highlights);
        const auto [text, caret] = unmark(marked);
        SearchReplace search;
        search.searchFieldChanged(text, term);
        QList<int> shown;
        for (qsizetype i = 0; i < highlights.size(); ++i) {
            // The caret passed in is the same on every press, since Enter does not move the
            // selection. The cycle must advance from the last match kept in the search object, or
            // "|aaaa" would give 0 three times.
            const SearchReplace::Step step = search.findNext(text, term, caret);
            if (step.outcome == SearchReplace::Outcome::Match) {
                QCOMPARE(step.end - step.begin, term.size());
                shown << step.begin;
            } else {
                QCOMPARE(step.outcome, SearchReplace::Outcome::NoResult);
                shown << -1;
            }
        }
        QCOMPARE(shown, highlights);
    }

    void enterWithAnEmptyFieldDoesNothing()
    {
        SearchReplace search;
        QCOMPARE(search.findNext("abc", QString(""), 0).outcome, SearchReplace::Outcome::Nothing);
    }

    void aNewTermOrAFocusLossStartsAgainFromTheCaret()
    {
        SearchReplace search;
        const QString text = "ab cd ab cd";
        search.searchFieldChanged(text, QString("ab"));
        QCOMPARE(search.findNext(text, QString("ab"), 4).begin, 6);
        QCOMPARE(search.findNext(text, QString("ab"), 4).begin, 0);
        search.searchFieldChanged(text, QString("cd"));
        QCOMPARE(search.findNext(text, QString("cd"), 4).begin, 9);
        // The caret moved while the text area had the focus: the cycle goes on...
        QCOMPARE(search.findNext(text, QString("cd"), 0).begin, 3);
        // ...until the area loses the focus.
        search.focusLost();
        // Had the cycle gone on from the match at 3, this press would give 9. Starting again from
        // caret 0 gives 3 once more, and 9 follows.
        QCOMPARE(search.findNext(text, QString("cd"), 0).begin, 3);
        QCOMPARE(search.findNext(text, QString("cd"), 0).begin, 9);
    }

    // The list was built for one text or term and the view hands in another without saying so
    // (an undo, a reloaded file, the term of replace mode): every highlight must hold the term.
    void aStaleListIsRebuilt_data()
    {
        QTest::addColumn<QString>("before");
        QTest::addColumn<QString>("after");
        QTest::addColumn<QString>("listTerm");
        QTest::addColumn<QString>("term");
        QTest::newRow("text grew in front") << "x ab ab" << "yyyy x ab ab" << "ab" << "ab";
        QTest::newRow("text shrank") << "xxxxxxx ab" << "ab" << "ab" << "ab";
        QTest::newRow("term gone") << "ab ab" << "a b" << "ab" << "ab";
        QTest::newRow("another term") << "ab cd ab" << "ab cd ab" << "ab" << "cd";
    }
    void aStaleListIsRebuilt()
    {
        QFETCH(QString, before);
        QFETCH(QString, after);
        QFETCH(QString, listTerm);
        QFETCH(QString, term);
        SearchReplace search;
        search.searchFieldChanged(before, listTerm);
        // This step puts a cycle under way on the old list, so the presses below meet both a stale
        // list and a stale place in it.
        search.findNext(before, listTerm, 0);
        for (int i = 0; i < 3; ++i) {
            const SearchReplace::Step step = search.findNext(after, term, 0);
            if (step.outcome == SearchReplace::Outcome::NoResult) {
                QVERIFY(!after.contains(term));
                continue;
            }
            QCOMPARE(step.outcome, SearchReplace::Outcome::Match);
            QCOMPARE(after.mid(step.begin, step.end - step.begin), term);
        }
    }

    void replaceOne_data()
    {
        QTest::addColumn<QString>("marked");
        QTest::addColumn<QString>("replaceTerm");
        QTest::addColumn<QString>("replacementText");
        QTest::addColumn<QStringList>("presses");
        QTest::newRow("single occurrence") << "x |a y" << "a" << "b" << QStringList{"S[2,3)", "R!:x b y"};
        // Replacing at 0 makes the text one character longer, so the second occurrence moves from
        // 2 to 3 before it is selected.
        QTest::newRow("two from the start")
            << "|a a" << "a" << "bb" << QStringList{"S[0,1)", "R:bb a", "S[3,4)", "R!:bb bb"};
        QTest::newRow("from the caret, wrapping")
            << "a |a a" << "a" << "b" << QStringList{"S[2,3)", "R:a b a", "S[4,5)", "R:a b b", "S[0,1)", "R!:b b b"};
        // Each occurrence of the list the cycle started from, once; never one a replacement brought in.
        QTest::newRow("replacement holds the term")
            << "|aa" << "a" << "ab" << QStringList{"S[0,1)", "R:aba", "S[2,3)", "R!:abab"};
        // After the third replacement the inserted "ab" covers 6 to 8. The next cycle looks on
        // from behind it, finds nothing there and wraps to 0. This time the "a" of an inserted
        // "ab" counts, as it belongs to a new list.
        QTest::newRow("replacement holds the term, then a new cycle after it")
            << "|a a a" << "a" << "ab"
            << QStringList{"S[0,1)", "R:ab a a", "S[3,4)", "R:ab ab a", "S[6,7)", "R!:ab ab ab", "S[0,1)"};
        QTest::newRow("replacement holds the term, from the caret, wrapping")
            << "a |a" << "a" << "aa" << QStringList{"S[2,3)", "R:a aa", "S[0,1)", "R!:aa aa"};
        QTest::newRow("empty replacement") << "|xax" << "a" << "" << QStringList{"S[1,2)", "R!:xx"};
        QTest::newRow("term holding a line break") << "|a\rb" << "a\rb" << "c" << QStringList{"S[0,3)", "R!:c"};
        QTest::newRow("no occurrence") << "|abc" << "x" << "y" << QStringList{"none", "none"};
        QTest::newRow("term longer than text") << "|ab" << "abc" << "y" << QStringList{"none"};
        QTest::newRow("no search term") << "|abc" << "" << "y" << QStringList{"empty"};
    }
    void replaceOne()
    {
        QFETCH(QString, marked);
        QFETCH(QString, replaceTerm);
        QFETCH(QString, replacementText);
        QFETCH(QStringList, presses);
        auto [text, anchor] = unmark(marked);
        int active = anchor;
        SearchReplace search;
        QStringList shown;
        for (qsizetype i = 0; i < presses.size(); ++i) {
            const SearchReplace::Step step = search.replaceOne(text, replaceTerm, replacementText, anchor, active);
            shown << describe(step);
            // The view's share of the work: take over the new text and select the range returned.
            // Without it the next press would be given the old text and selection, and selecting
            // and replacing would not alternate.
            if (step.outcome == SearchReplace::Outcome::Replaced) text = step.text.toString();
            if (step.outcome == SearchReplace::Outcome::Select || step.outcome == SearchReplace::Outcome::Replaced) {
                anchor = step.begin;
                active = step.end;
            }
        }
        QCOMPARE(shown, presses);
    }

    // Between the select press and the replace press the text changed by code (an undo): the
    // replace press selects again in the new text rather than replacing a stale position.
    void replaceOneNeverReplacesAStalePosition()
    {
        SearchReplace search;
        QCOMPARE(describe(search.replaceOne("xx a", QString("a"), "b", 0, 0)), QString("S[3,4)"));
        // The selection was made in another text. Replacing at 3 would turn "a xx" into "a xb", so
        // the "a" at 0 is selected first and replaced by the press after that.
        QCOMPARE(describe(search.replaceOne("a xx", QString("a"), "b", 3, 4)), QString("S[0,1)"));
        QCOMPARE(describe(search.replaceOne("a xx", QString("a"), "b", 0, 1)), QString("R!:b xx"));
    }

    // A replacement changed what is around an occurrence still to visit, which no longer holds
    // the term: it is passed over, and the cycle ends when none is left.
    void replaceOnePassesOverOccurrencesAReplacementUndid()
    {
        SearchReplace search;
        // The pattern takes an "a" that does not follow "b ". In "a a" both match; once the first
        // has become "b", the text is "b a" and the second no longer does. The three flags are
        // match case, whole word and regular expression, in that order.
        const SearchPattern notAfterB("(?<!b )a", {true, false, true});
        QCOMPARE(describe(search.replaceOne("a a", notAfterB, "b", 0, 0)), QString("S[0,1)"));
        QCOMPARE(describe(search.replaceOne("a a", notAfterB, "b", 0, 1)), QString("R:b a"));
        QCOMPARE(describe(search.replaceOne("b a", notAfterB, "b", 0, 1)), QString("end"));
        QVERIFY(!search.replaceCycleUnderWay());
    }

    // The search stopped part-way (the matcher's step limit): neither replace acts on what it
    // found, and nothing changes.
    void replacingRefusesAPartialList()
    {
        const QString text = "aa\r" + QString(30000, 'a') + "b";
        // The first line ends after "aa", so that match is found. The long run ends in "b", and
        // the nested repeats try ever more ways to split it until the limit stops them.
        const SearchPattern costly("(a+)+$", {true, false, true});
        SearchReplace search;
        UndoHistory history;
        QCOMPARE(describe(search.replaceAll(text, costly, "x", history, SavedMark{true, 0})), QString("stopped"));
        QVERIFY(history.entries().isEmpty());
        QCOMPARE(describe(search.replaceOne(text, costly, "x", 0, 0)), QString("stopped"));
        QVERIFY(!search.list().isComplete());
        QCOMPARE(search.list().count(), 1);
        // Enter still steps through what was found.
        QCOMPARE(describe(search.findNext(text, costly, 0)), QString("M[0,2)"));
    }

    void aPressOnTheTextAreaStartsANewReplaceCycle()
    {
        SearchReplace search;
        QCOMPARE(describe(search.replaceOne("a a", QString("a"), "b", 0, 0)), QString("S[0,1)"));
        search.pressEnded(); // the user placed the caret after the first one
        // A cycle still under way would replace the occurrence at 0. The new one starts from caret
        // 1 and selects 2, and the next press gives "R:" and not "R!:" because the one at 0 is
        // still to come.
        QCOMPARE(describe(search.replaceOne("a a", QString("a"), "b", 1, 1)), QString("S[2,3)"));
        QCOMPARE(describe(search.replaceOne("a a", QString("a"), "b", 2, 3)), QString("R:a b"));
    }

    void replaceAll_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("replaceTerm");
        QTest::addColumn<QString>("replacementText");
        QTest::addColumn<QString>("result");
        // Inserted text is not searched again, or the "a" in "ab" would be replaced without end.
        QTest::newRow("replacement holds the term") << "aa" << "a" << "ab" << "abab";
        QTest::newRow("empty replacement deletes") << "a.a" << "a" << "" << ".";
        QTest::newRow("no overlap") << "aaaaa" << "aa" << "b" << "bba";
        QTest::newRow("term is the whole text") << "abc" << "abc" << "x" << "x";
        QTest::newRow("case-sensitive") << "Var var" << "var" << "let" << "Var let";
        QTest::newRow("line breaks") << "x\ry\r" << "\r" << " " << "x y ";
        QTest::newRow("into line breaks") << "x y" << " " << "\r" << "x\ry";
        QTest::newRow("term longer than text") << "ab" << "abc" << "x" << "none";
        QTest::newRow("empty text") << "" << "a" << "x" << "none";
        QTest::newRow("not in the text") << "abc" << "x" << "y" << "none";
        QTest::newRow("no search term") << "abc" << "" << "y" << "empty";
    }
    void replaceAll()
    {
        QFETCH(QString, text);
        QFETCH(QString, replaceTerm);
        QFETCH(QString, replacementText);
        QFETCH(QString, result);
        SearchReplace search;
        UndoHistory history;
        const SearchReplace::Step step = search.replaceAll(text, replaceTerm, replacementText, history, SavedMark{true, 0});
        const QString shown = describe(step);
        // Dropping the prefix lets one column hold both texts and outcome words. A step that
        // replaced without being marked as the last would show "R:" and fail here.
        QCOMPARE(shown.startsWith("R!:") ? shown.mid(3) : shown, result);
        if (step.outcome != SearchReplace::Outcome::Replaced) {
            QVERIFY(history.entries().isEmpty()); // text and history left as they were
            return;
        }
        // Both texts are recorded and the tab is no longer clean.
        QCOMPARE(history.entries().size(), 2);
        QCOMPARE(history.entries().at(0).text, text);
        QCOMPARE(history.entries().at(1).text, step.text);
        QCOMPARE(history.position(), 1);
        QVERIFY(step.undo.canUndo && !step.undo.canRedo);
        QVERIFY(step.undo.mark && !step.undo.mark->isSaved);
    }
};

// No application object is created, so nothing in these tests may need a widget or an event loop.
QTEST_APPLESS_MAIN(TestSearchReplace)
#include "tst_searchreplace.moc"
