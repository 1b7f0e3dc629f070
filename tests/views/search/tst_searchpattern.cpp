/*
 * Tests text search at three levels: a pattern that finds matches in a string, find-next and
 * replace built on those matches, and a worker that searches in the background and reports by
 * signals. Options are written as letters and matches come back as "begin-end", so a table row can
 * be read as it stands. Positions count UTF-16 units and the end is exclusive. Both worker signals
 * carry the id that start() returned, which ties a report to its search. Later tests use patterns
 * that would run far too long and check that limits, deadlines and cancellation end them.
 */
#include "views/search/OccurrenceSearch.h"

#include <QSignalSpy>
#include <QTest>

namespace {
// Options written as three letters: "C" match case, "W" whole word, "R" regular expression;
// "-" for an option left off.
SearchOptions optionsOf(const QString &letters)
{
    // The fields are match case, whole word and regular expression, in that order, so {true,
    // false, true} further down means the same as "C-R".
    return {letters.contains('C'), letters.contains('W'), letters.contains('R')};
}
// Matches as "begin-end", or "invalid".
QStringList matchesOf(const QString &text, const SearchPattern &pattern)
{
    // Kept apart from an empty list, which stands for a valid pattern that found nothing.
    if (!pattern.isValid()) return {"invalid"};
    QStringList shown;
    for (const SearchPattern::Match &match : pattern.findAll(text).matches)
        shown << QString("%1-%2").arg(match.begin).arg(match.end);
    return shown;
}
}

class TestSearchPattern : public QObject
{
    Q_OBJECT
private slots:
    void optionCombinations_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("term");
        QTest::addColumn<QString>("options");
        QTest::addColumn<QStringList>("matches");
        // The default is the exact search.
        QTest::newRow("default exact") << "Var var vAr" << "var" << "C--" << QStringList{"4-7"};
        QTest::newRow("default has no pattern syntax") << "a.b axb" << "a.b" << "C--" << QStringList{"0-3"};
        QTest::newRow("ignore case") << "Var var vAr" << "var" << "---" << QStringList{"0-3", "4-7", "8-11"};
        // Each accented letter is one UTF-16 unit, so the word is 5 long, though it takes 6 bytes
        // in UTF-8.
        QTest::newRow("ignore case, accents") << QString::fromUtf8("École école") << QString::fromUtf8("école") << "---"
                                              << QStringList{"0-5", "6-11"};
        // Letters, digits, '_' and '$' continue a name, while a parenthesis ends it: only the
        // first word and the one at 25 stand alone.
        QTest::newRow("whole word") << "var vars _var $var var1 (var)" << "var" << "CW-" << QStringList{"0-3", "25-28"};
        QTest::newRow("whole word, dollar is a name") << "a$b a $b" << "a" << "CW-" << QStringList{"4-5"};
        QTest::newRow("whole word, letters beyond ASCII") << QString::fromUtf8("éa a aé") << "a" << "CW-"
                                                          << QStringList{"3-4"};
        QTest::newRow("whole word skips to the next") << "aa aa" << "aa" << "CW-" << QStringList{"0-2", "3-5"};
        QTest::newRow("whole word ignoring case") << "Var varx VAR" << "var" << "-W-" << QStringList{"0-3", "9-12"};
        // Each plus in "a++b" touches a letter and is refused. A regex \b would do the reverse,
        // since it needs a word character beside the plus.
        QTest::newRow("whole word, term of symbols") << "a + b a++b" << "+" << "CW-" << QStringList{"2-3"};
        QTest::newRow("regex") << "a1 b22 c" << "[a-z]\\d+" << "C-R" << QStringList{"0-2", "3-6"};
        QTest::newRow("regex case-sensitive") << "Ab ab" << "ab" << "C-R" << QStringList{"3-5"};
        QTest::newRow("regex ignoring case") << "Ab ab" << "ab" << "--R" << QStringList{"0-2", "3-5"};
        // The word's ends must apply to the alternation as a whole. Without a group around it, the
        // start would bind to foo alone and the end to bar alone, and the foo of foobar would
        // match.
        QTest::newRow("regex whole word") << "foo foobar barfoo foo" << "foo|bar" << "CWR" << QStringList{"0-3", "18-21"};
        // The branch "ab" matches first but a 'c' follows, so the matcher must go back and try
        // "abc". Testing the word's ends only after a match was found would lose this one.
        QTest::newRow("regex whole word takes another branch") << "abc" << "ab|abc" << "CWR" << QStringList{"0-3"};
        QTest::newRow("regex lines anchored at \\r") << "ab\rab\rxab" << "^ab$" << "C-R" << QStringList{"0-2", "3-5"};
        QTest::newRow("regex dot stops at a line") << "a\rb" << "a.b" << "C-R" << QStringList{};
        // An open \Q quotes everything up to the end of the pattern, so anything added after the
        // term for the whole-word test would be taken as literal text unless the quote is closed
        // first.
        QTest::newRow("regex quote left open") << "a+ b" << "\\Qa+" << "CWR" << QStringList{"0-2"};
        // A comment under (?x) runs to the end of the line: it must not take in the word's end.
        QTest::newRow("regex whole word, comment at the end") << "a ab a" << "a(?x)#" << "CWR" << QStringList{"0-1", "5-6"};
        QTest::newRow("regex whole word, comment holding a parenthesis")
            << "a ab a" << "a(?x) # )" << "CWR" << QStringList{"0-1", "5-6"};
        QTest::newRow("regex comment at the end") << "a ab" << "a(?x)#" << "C-R" << QStringList{"0-1", "2-3"};
        // Text that is not valid UTF-16 never matches, and the rest is searched all the same.
        QTest::newRow("lone surrogate") << QString(QChar(0xD800)) + "a" << "." << "C-R" << QStringList{"1-2"};
        // The scan resumes at the end of a match, not one character after its start, so 1-3 is not
        // reported.
        QTest::newRow("regex without overlap") << "aaaa" << "aa" << "C-R" << QStringList{"0-2", "2-4"};
        // Empty matches are stepped over, never found, never looped on.
        QTest::newRow("empty matches stepped over") << "baab" << "a*" << "C-R" << QStringList{"1-3"};
        QTest::newRow("only empty matches") << "abc" << "x*" << "C-R" << QStringList{};
        // At 0 the empty branch matches first, yet "a" is still found there: an empty match makes
        // the search try for a longer one at the same place before it moves on.
        QTest::newRow("empty first branch") << "ab" << "|a" << "C-R" << QStringList{"0-1"};
        QTest::newRow("lookahead only") << "ab" << "(?=b)" << "C-R" << QStringList{};
        QTest::newRow("line anchors alone") << "a\r\rb" << "^" << "C-R" << QStringList{};
        // Each emoji is a surrogate pair, two units long, and the scan never stops between its
        // halves.
        QTest::newRow("surrogate pairs") << QString::fromUtf8("😀x😀") << "." << "C-R" << QStringList{"0-2", "2-3", "3-5"};
        // Invalid patterns search nothing.
        QTest::newRow("backslash alone") << "a\\b" << "\\" << "C-R" << QStringList{"invalid"};
        QTest::newRow("unbalanced") << "a(b" << "a(" << "C-R" << QStringList{"invalid"};
        // Wrapped in a group, this term would become balanced and compile, so it has to be judged
        // by itself.
        QTest::newRow("unbalanced, whole word") << "a)b" << "a)|(b" << "CWR" << QStringList{"invalid"};
        QTest::newRow("backslash alone, plain") << "a\\b" << "\\" << "C--" << QStringList{"1-2"};
        // An empty term is valid and finds nothing, unlike the broken patterns above.
        QTest::newRow("empty term") << "abc" << "" << "C-R" << QStringList{};
    }
    void optionCombinations()
    {
        QFETCH(QString, text);
        QFETCH(QString, term);
        QFETCH(QString, options);
        QFETCH(QStringList, matches);
        const SearchPattern pattern(term, optionsOf(options));
        QCOMPARE(matchesOf(text, pattern), matches);
        // Each match is found again from its own start, as a search from the caret finds it.
        for (const SearchPattern::Match &match : pattern.findAll(text).matches)
            QCOMPARE(pattern.find(text, match.begin).end, match.end);
        if (!pattern.isValid()) QVERIFY(!pattern.error().isEmpty());
    }

    void invalidPatternsSayWhere_data()
    {
        QTest::addColumn<QString>("term");
        QTest::addColumn<QString>("error");
        // The number in parentheses is the offset at which the pattern broke off, here the term's
        // length: 1 for the backslash and 4 for "ab(c".
        QTest::newRow("backslash alone") << "\\" << "\\ at end of pattern (1)";
        QTest::newRow("missing parenthesis") << "ab(c" << "missing closing parenthesis (4)";
    }
    void invalidPatternsSayWhere()
    {
        QFETCH(QString, term);
        QTEST(SearchPattern(term, optionsOf("C-R")).error(), "error");
    }

    void hugePatterns_data()
    {
        QTest::addColumn<QString>("options");
        QTest::newRow("plain") << "C--";
        QTest::newRow("regex") << "C-R";
        QTest::newRow("regex whole word") << "-WR";
    }
    void hugePatterns()
    {
        QFETCH(QString, options);
        const QString term(100000, 'a');
        const SearchPattern pattern(term, optionsOf(options));
        // The term starts after "x ", so its match runs from 2 to 2 + 100000.
        const QString text = "x " + term + " y";
        // Either found, or refused with a reason: never a crash, never a wrong match.
        if (pattern.isValid()) QCOMPARE(matchesOf(text, pattern), QStringList{"2-100002"});
        else QVERIFY(!pattern.error().isEmpty());
    }

    void replacementReferences_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("term");
        QTest::addColumn<QString>("options");
        QTest::addColumn<QString>("replacement");
        QTest::addColumn<QString>("result");
        QTest::newRow("groups swapped") << "a=1; b=2;" << "(\\w)=(\\d)" << "C-R" << "\\2=\\1" << "1=a; 2=b;";
        QTest::newRow("whole match") << "ab" << "[ab]" << "C-R" << "<\\0>" << "<a><b>";
        // A reference is one digit long, so \99 gives group 9, which is "i", followed by a literal
        // 9.
        QTest::newRow("\\99 is group 9 and a 9") << "abcdefghi" << "(a)(b)(c)(d)(e)(f)(g)(h)(i)" << "C-R" << "\\99"
                                              << "i9";
        QTest::newRow("\\10 is group 1 and a 0") << "ab" << "(a)b" << "C-R" << "\\10" << "a0";
        QTest::newRow("missing group kept as typed") << "ab" << "(a)b" << "C-R" << "\\5" << "\\5";
        // Group 1 exists but took no part, so it gives nothing; a group the pattern does not have,
        // as in the row before, stays as typed.
        QTest::newRow("group that did not take part") << "b" << "(a)|(b)" << "C-R" << "[\\1\\2]" << "[b]";
        // The doubled backslash is read first and yields a single one, so the 1 after it is plain
        // text and not a reference.
        QTest::newRow("backslash doubled") << "ab" << "a" << "C-R" << "\\\\1" << "\\1b";
        QTest::newRow("other escapes kept") << "ab" << "a" << "C-R" << "\\n\\t" << "\\n\\tb";
        QTest::newRow("backslash at the end") << "ab" << "a" << "C-R" << "x\\" << "x\\b";
        QTest::newRow("plain term takes it as it is") << "(a)" << "(a)" << "C--" << "\\1\\0" << "\\1\\0";
        QTest::newRow("case-insensitive groups") << "Foo foo" << "(f)oo" << "--R" << "\\1ee" << "Fee fee";
        // Whatever is put around the term for whole words must not capture, or \1 and \2 would
        // point at other groups.
        QTest::newRow("whole word keeps the groups") << "ab abc" << "(a)(b)" << "CWR" << "\\2\\1" << "ba abc";
        QTest::newRow("empty-matching branch replaced once") << "ab" << "|a" << "C-R" << "[\\0]" << "[a]b";
        QTest::newRow("across lines") << "a\rb" << "a\\rb" << "C-R" << "\\0\\0" << "a\rba\rb";
        // \K starts the match where it stands: \0 is what the match replaces.
        QTest::newRow("whole match after \\K") << "foobar" << "foo\\Kbar" << "C-R" << "[\\0]" << "foo[bar]";
        // The match starts at 3, after \K, but group 1 was captured before it and can still be
        // used: "foo" stays and "bar" becomes "barf".
        QTest::newRow("groups before \\K") << "foobar" << "(f)oo\\K(bar)" << "C-R" << "\\2\\1" << "foobarf";
    }
    void replacementReferences()
    {
        QFETCH(QString, text);
        QFETCH(QString, term);
        QFETCH(QString, options);
        QFETCH(QString, replacement);
        SearchReplace search;
        UndoHistory history;
        const SearchReplace::Step all = search.replaceAll(text, SearchPattern(term, optionsOf(options)), replacement,
                                                        history, SavedMark{true, 0});
        QTEST(all.text.toString(), "result");
        // Replace one expands the same references: select, then replace the first match.
        const SearchPattern pattern(term, optionsOf(options));
        const SearchPattern::Match first = pattern.find(text, 0);
        // The empty selection at 0 is not a match, so the first call only selects one. The second
        // call, given exactly that match as the selection, replaces it.
        QCOMPARE(search.replaceOne(text, pattern, replacement, 0, 0).outcome, SearchReplace::Outcome::Select);
        const SearchReplace::Step one = search.replaceOne(text, pattern, replacement, first.begin, first.end);
        QCOMPARE(one.outcome, SearchReplace::Outcome::Replaced);
        QCOMPARE(one.text.toString(), text.left(first.begin) + one.replacement + text.mid(first.end));
        // The first replacement of replaceAll() must equal that of replaceOne(); later ones cannot
        // be compared this way because the text before them has changed.
        QVERIFY(all.text.toString().startsWith(text.left(first.begin) + one.replacement));
        QCOMPARE(one.end - one.begin, one.replacement.size());
    }

    // Where the current match stands among all, Enter after Enter: "place / count".
    void count_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("term");
        QTest::addColumn<QString>("options");
        QTest::addColumn<int>("caret");
        QTest::addColumn<QStringList>("counts");
        // Before the first Enter there is a count but no current match, shown as 0; after the
        // third match the cycle returns to the first.
        QTest::newRow("from the start") << "a a a" << "a" << "C--" << 0 << QStringList{"0 / 3", "1 / 3", "2 / 3", "3 / 3", "1 / 3"};
        // The matches start at 0, 2 and 4, so the first one from caret 3 is the third.
        QTest::newRow("from the caret") << "a a a" << "a" << "C--" << 3 << QStringList{"0 / 3", "3 / 3", "1 / 3"};
        QTest::newRow("none") << "abc" << "x" << "C--" << 0 << QStringList{"0 / 0", "0 / 0"};
        QTest::newRow("options change the count") << "A a" << "a" << "---" << 0 << QStringList{"0 / 2", "1 / 2"};
        QTest::newRow("regex") << "a1 b2" << "\\d" << "C-R" << 0 << QStringList{"0 / 2", "1 / 2", "2 / 2"};
    }
    void count()
    {
        QFETCH(QString, text);
        QFETCH(QString, term);
        QFETCH(QString, options);
        QFETCH(int, caret);
        QFETCH(QStringList, counts);
        const SearchPattern pattern(term, optionsOf(options));
        SearchReplace search;
        search.searchFieldChanged(text, pattern);
        // currentIndex() is -1 while no match is current, which the added 1 turns into place 0.
        const auto shown = [&search] {
            return QString("%1 / %2").arg(search.currentIndex() + 1).arg(search.list().count());
        };
        QStringList seen{shown()};
        for (qsizetype i = 1; i < counts.size(); ++i) {
            // The caret passed in stays the same at each step, so moving on to the next match has
            // to come from what the search remembers.
            search.findNext(text, pattern, caret);
            seen << shown();
        }
        QCOMPARE(seen, counts);
    }

    // A list built elsewhere, while a match from the caret was already shown: the cycle goes on
    // after that match; one the list does not hold starts a new cycle from the caret.
    void listReadyGoesOnFromTheMatchShown_data()
    {
        QTest::addColumn<int>("shown");
        QTest::addColumn<int>("next");
        // "ab" starts at 0, 4 and 8: after a shown 4 comes 8, while -1 and 5 are not in the list
        // and the search starts again from caret 0.
        QTest::newRow("shown match in the list") << 4 << 8;
        QTest::newRow("nothing shown") << -1 << 0;
        QTest::newRow("shown position not in the list") << 5 << 0;
    }
    void listReadyGoesOnFromTheMatchShown()
    {
        QFETCH(int, shown);
        const QString text = "ab  ab  ab";
        const SearchPattern pattern("ab");
        SearchReplace search;
        search.listReady(OccurrenceList::build(text, pattern), shown);
        QTEST(search.findNext(text, pattern, 0).begin, "next");
    }

    // The worker reports only the newest search; an older one is cancelled or dropped.
    void workerReportsOnlyTheNewestSearch()
    {
        OccurrenceSearch worker;
        QSignalSpy first(&worker, &OccurrenceSearch::firstFound);
        QSignalSpy done(&worker, &OccurrenceSearch::finished);
        const QString text = QString("ab ").repeated(100000);
        const quint64 old = worker.start(text, SearchPattern("ab"), 0);
        // "b a" starts at 1, 4, 7 and so on, once between neighbouring repeats, which makes 99999
        // matches for 100000 repeats. Caret 4 is itself the start of one, so that match counts as
        // the first.
        const quint64 newest = worker.start(text, SearchPattern("b a", {true, false, true}), 4);
        QVERIFY(newest > old);
        QVERIFY(worker.isRunning());
        QVERIFY(done.wait(20000));
        QCOMPARE(done.size(), 1);
        QCOMPARE(done.at(0).at(0).value<quint64>(), newest);
        const auto list = done.at(0).at(1).value<OccurrenceList>();
        QCOMPARE(list.count(), 99999);
        // The pattern is built anew here, so isFor() has to go by the text, term and options and
        // not by which object was used.
        QVERIFY(list.isFor(text, SearchPattern("b a", {true, false, true})));
        // The first match after the caret came first, and only for the newest.
        QCOMPARE(first.size(), 1);
        QCOMPARE(first.at(0).at(0).value<quint64>(), newest);
        QCOMPARE(first.at(0).at(1).toInt(), 4);
        QVERIFY(!worker.isRunning());
    }

    void workerCancelledReportsNothing()
    {
        OccurrenceSearch worker;
        QSignalSpy first(&worker, &OccurrenceSearch::firstFound);
        QSignalSpy done(&worker, &OccurrenceSearch::finished);
        worker.start("a b a", SearchPattern("a"), 0);
        worker.cancel();
        // The worker counts as idle as soon as cancel() returns, without the event loop having
        // run.
        QVERIFY(!worker.isRunning());
        // A later search is reported; nothing of the cancelled one ever is.
        worker.start("c c", SearchPattern("c"), 0);
        QVERIFY(done.wait(20000));
        QCOMPARE(done.size(), 1);
        // The extra parentheses are needed because the macro would split its arguments at the
        // comma inside the braces.
        QCOMPARE(done.at(0).at(1).value<OccurrenceList>().positions(), (QList<int>{0, 2}));
        QCOMPARE(first.size(), 1);
    }

    // After the caret, the first match wraps to the start; none at all is begin -1.
    void workerFirstMatch_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<int>("from");
        QTest::addColumn<int>("first");
        // "ab" starts at 2 and 5; the one at 2 lies before the caret, so 5 is reported.
        QTest::newRow("after the caret") << "x ab ab" << 3 << 5;
        QTest::newRow("wraps") << "ab x" << 3 << 0;
        QTest::newRow("none") << "x" << 0 << -1;
    }
    void workerFirstMatch()
    {
        QFETCH(QString, text);
        QFETCH(int, from);
        OccurrenceSearch worker;
        QSignalSpy first(&worker, &OccurrenceSearch::firstFound);
        worker.start(text, SearchPattern("ab"), from);
        QVERIFY(first.wait(20000));
        QTEST(first.at(0).at(1).toInt(), "first");
    }

    // A pattern that backtracks without bound is stopped, and so is a search past its bound:
    // the list comes all the same, marked partial.
    void costlySearchesAreStopped_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("pattern");
        QTest::addColumn<int>("boundMs");
        QTest::addColumn<int>("found"); // -1: some of them
        const QString as(30000, 'a');
        // The run of a's can be split between the two repeats in a number of ways that doubles
        // with each letter, and the final b makes all of them fail. The bound of 60 seconds is
        // long so that the step limit ends the search first.
        QTest::newRow("step limit reached") << as + "b" << "(a+)+$" << 60000 << 0;
        // The match on the first line was found before the limit was hit and must stay in the
        // partial list.
        QTest::newRow("step limit on a later line") << "aa\r" + as + "b" << "(a+)+$" << 60000 << 1;
        // A bound of 0 has passed at once. How many matches are found by then depends on timing,
        // so only "fewer than all" is checked.
        QTest::newRow("bound reached") << QString("ab ").repeated(100000) << "ab" << 0 << -1;
    }
    void costlySearchesAreStopped()
    {
        QFETCH(QString, text);
        QFETCH(QString, pattern);
        QFETCH(int, boundMs);
        OccurrenceSearch worker;
        // Set before start(), so that it applies to the search about to run.
        worker.bound = std::chrono::milliseconds(boundMs);
        QSignalSpy done(&worker, &OccurrenceSearch::finished);
        worker.start(text, SearchPattern(pattern, {true, false, true}), 0);
        QVERIFY(done.wait(60000));
        const auto list = done.at(0).at(1).value<OccurrenceList>();
        QVERIFY(!list.isComplete());
        QFETCH(int, found);
        if (found >= 0) QCOMPARE(list.count(), found);
        else QVERIFY(list.count() < 100000);
        QVERIFY(!worker.isRunning());
    }

    // How far each search gets: every match, or those before the matcher's limits stopped it.
    void limitsStopTheScan_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("pattern");
        QTest::addColumn<QString>("result");
        const QString as(30000, 'a');
        // 100000 easy matches still complete, so the cost of one match must not be added to that
        // of the next until a limit is reached.
        QTest::newRow("nested repeat on short lines") << QString("aaa\r").repeated(100000) << "(a+)+$" << "100000";
        QTest::newRow("nested repeat failing at the end") << as + "b" << "(a+)+$" << "stopped after 0";
        QTest::newRow("nested repeat failing on a later line") << "aa\r" + as + "b" << "(a+)+$" << "stopped after 1";
        QTest::newRow("words and a semicolon on code") << QString("let a = b;\r").repeated(1000) << "(\\w+\\s?)+;"
                                                       << "1000";
        // The last "abc" is followed by a space and a '\r', and \s? takes only one of them, so the
        // semicolon after c is out of reach. The 30 words can be split up in too many ways to try
        // them all, and only "a b;" is found.
        QTest::newRow("words and a semicolon, then a comment of words")
            << "a b;\r// " + QString("abc ").repeated(30) + "\rc;" << "(\\w+\\s?)+;" << "stopped after 1";
        QTest::newRow("repeated alternation deeper than the matcher's stack")
            << QString("ab").repeated(1000000) << "^(?:a|b)*$" << "stopped after 0";
        // The scans get shorter by one at each start, about 4.5 million characters in all, which
        // is within the limits, so slow but finite work completes.
        QTest::newRow("possessive scans at each start") << QString(3000, 'a') + "z" << "a(?=[^z]*+z)" << "3000";
    }
    void limitsStopTheScan()
    {
        QFETCH(QString, text);
        QFETCH(QString, pattern);
        const SearchPattern::All all = SearchPattern(pattern, optionsOf("C-R")).findAll(text);
        const QString count = QString::number(all.matches.size());
        // The count and the way the scan ended go into one string, so a row that finds the right
        // number but stops early still fails.
        QTEST(all.end == SearchPattern::End::Complete ? count : "stopped after " + count, "result");
    }

    // One call of the matcher that would take hours (each start scans to the end of a long line)
    // asks its bounds as it goes: a cancellation or a passed deadline stops it there.
    void boundsAreAskedInsideOneCall_data()
    {
        QTest::addColumn<bool>("cancelling");
        QTest::newRow("cancelled") << true;
        QTest::newRow("deadline passed") << false;
    }
    void boundsAreAskedInsideOneCall()
    {
        QFETCH(bool, cancelling);
        // There is no z, so each of the 2 million starts reads to the end and fails: no match ever
        // returns control to the caller in between.
        const QString text(2000000, 'a');
        const SearchPattern pattern("a(?=[^z]*+z)", optionsOf("C-R"));
        SearchPattern::Bounds bounds;
        int asked = 0;
        // Turns true only after 1000 questions, so asking once before the call or once between
        // matches would not be enough to stop it. The count carries over, so the find() below is
        // cancelled the first time it asks.
        if (cancelling) bounds.cancelled = [&asked] { return ++asked > 1000; };
        else bounds.deadline = QDeadlineTimer(0);
        const SearchPattern::All all = pattern.findAll(text, bounds);
        QCOMPARE(all.end, cancelling ? SearchPattern::End::Cancelled : SearchPattern::End::TooCostly);
        QVERIFY(all.matches.isEmpty());
        // Starts as Complete so that the comparison fails if find() does not write the outcome.
        SearchPattern::End end = SearchPattern::End::Complete;
        QVERIFY(!pattern.find(text, 0, bounds, &end));
        QCOMPARE(end, all.end);
    }

    // A newer search does not queue behind a runaway one: the runaway stops inside its matcher.
    void aNewerSearchCancelsARunawayOne()
    {
        OccurrenceSearch worker;
        QSignalSpy done(&worker, &OccurrenceSearch::finished);
        const QString text(2000000, 'a');
        worker.start(text, SearchPattern("a(?=[^z]*+z)", optionsOf("C-R")), 0);
        const quint64 newest = worker.start(text, SearchPattern("aa"), 0);
        QVERIFY(done.wait(60000));
        QCOMPARE(done.size(), 1);
        QCOMPARE(done.at(0).at(0).value<quint64>(), newest);
        // Matches do not overlap, so 2 million letters hold 1 million times "aa".
        QCOMPARE(done.at(0).at(1).value<OccurrenceList>().count(), 1000000);
    }

    // Destroying the search while its worker is inside a runaway call returns at once; the
    // worker, which owns what it reads, stops and ends on its own.
    void destroyingTheSearchNeverWaitsForItsWorker()
    {
        auto worker = std::make_unique<OccurrenceSearch>();
        worker->start(QString(2000000, 'a'), SearchPattern("a(?=[^z]*+z)", optionsOf("C-R")), 0);
        // A weak pointer does not keep the state alive, so it expires only when the worker has let
        // go of it too; it has to be taken before the search is destroyed.
        const std::weak_ptr<const void> state = worker->workerState();
        worker.reset();
        // Checks again and again while events are processed, so the worker has up to 60 seconds to
        // end.
        QTRY_VERIFY_WITH_TIMEOUT(state.expired(), 60000);
    }

    void backtrackingThatSucceedsIsFound()
    {
        const QString as(30000, 'a');
        // The same pattern as in the costly rows, but the first greedy try takes all 30000 letters
        // and meets the end, so no backtracking is needed and no limit may cut it off.
        QCOMPARE(matchesOf(as, SearchPattern("(a+)+$", {true, false, true})), QStringList{"0-30000"});
    }
};

// Waiting for signals needs an event loop and so a core application, but nothing here needs a GUI.
QTEST_GUILESS_MAIN(TestSearchPattern)
#include "tst_searchpattern.moc"
