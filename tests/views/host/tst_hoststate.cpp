/*
 * Checks the small state objects that views share, from tabs and browsers to the clipboard, paint
 * settings, start-up steps and leaving, with no window at all. Most tests are table driven: a
 * _data slot declares columns and rows, and Qt Test runs the slot of the same name once per row,
 * where QFETCH and QTEST look cells up by column name. Where the order of calls matters, a row
 * holds step words that the test turns into calls on an object made for that row, so no state
 * passes between rows. Answers given along the way are gathered as letters and compared as one
 * string.
 */
#include "views/host/BrowserClipboard.h"
#include "views/host/BrowsersState.h"
#include "views/host/LeavingState.h"
#include "views/host/PaintSettings.h"
#include "views/host/StartUpSteps.h"
#include "views/host/TabsState.h"

#include <QHash>
#include <QTest>
#include <functional>
#include <limits>
#include <memory>

using Scroll = TabsState::Scroll;
// Test tables store their cells by meta-type, so these types are declared at global scope, ahead
// of the first addColumn or QFETCH that names them.
Q_DECLARE_METATYPE(Scroll)
Q_DECLARE_METATYPE(std::optional<quint32>)
Q_DECLARE_METATYPE(std::optional<bool>)

namespace {
// Held as a signed 64-bit value so that largest + 10 in a row below is a real number past the
// range; as a quint32 the sum would wrap round to 9.
constexpr qlonglong largest = std::numeric_limits<quint32>::max();

// Runs each step by its name; returns the first name it does not know (none: empty).
QString runSteps(const QStringList &steps, const QHash<QString, std::function<void()>> &actions)
{
    for (const QString &step : steps) {
        const auto action = actions.find(step);
        // An unknown word ends the run at once. Callers compare the result with an empty string,
        // so a misspelt step fails its row and shows up by name instead of being passed over.
        if (action == actions.end()) return step;
        (*action)();
    }
    return {};
}

// The clipboard as a short text: "-" when empty, else "cut|copy file|folder <path>".
QString describe(const BrowserClipboard &clipboard)
{
    // The entry is dereferenced below, so the empty clipboard has to leave first.
    if (clipboard.isEmpty()) return QStringLiteral("-");
    const BrowserClipboard::Entry &entry = *clipboard.entry();
    // The arg() with three values fills all places in one pass, so a path that itself contains %1
    // comes through unchanged.
    return QStringLiteral("%1 %2 %3").arg(entry.copy ? "copy" : "cut", entry.folder ? "folder" : "file", entry.path);
}
} // namespace

// The small state objects views hand values through, step by step.
class TestHostState : public QObject
{
    Q_OBJECT
private slots:
    // "touch", "closeAll", "stop": the first tab's touch and a close-all under way.
    void tabsTransitions_data()
    {
        QTest::addColumn<QStringList>("steps");
        QTest::addColumn<bool>("untouched");
        QTest::addColumn<bool>("closingAll");

        QTest::newRow("a fresh run") << QStringList{} << true << false;
        QTest::newRow("touched for good") << QStringList{"touch", "touch"} << false << false;
        QTest::newRow("a close-all under way") << QStringList{"closeAll"} << true << true;
        QTest::newRow("a kept tab stops it") << QStringList{"closeAll", "stop"} << true << false;
        QTest::newRow("started again") << QStringList{"closeAll", "stop", "closeAll"} << true << true;
        // A stop with no close-all under way leaves that flag down and does not get in the way of
        // the touch after it.
        QTest::newRow("stopping none is harmless") << QStringList{"stop", "touch"} << false << false;
    }
    void tabsTransitions()
    {
        QFETCH(QStringList, steps);
        TabsState tabs;
        QCOMPARE(runSteps(steps, {{"touch", [&] { tabs.markTouched(); }},
                                  {"closeAll", [&] { tabs.startCloseAll(); }},
                                  {"stop", [&] { tabs.stopCloseAll(); }}}),
                 QString());
        // QTEST reads the cell as the type of its first argument, so a column's type has to be
        // exactly what the getter returns.
        QTEST(tabs.firstTabUntouched(), "untouched");
        QTEST(tabs.closingAll(), "closingAll");
    }

    // The number the next new documents take, from a fresh run or from a saved counter.
    void documentNumbers_data()
    {
        QTest::addColumn<bool>("restored");
        QTest::addColumn<qlonglong>("saved");
        QTest::addColumn<QList<quint32>>("taken");
        QTest::addColumn<quint32>("last");

        // The counter holds the last number given and starts at 1: the first take yields 2, the
        // second 3, and last is then 3.
        QTest::newRow("a fresh run counts from 2") << false << 0LL << QList<quint32>{2, 3} << 3u;
        QTest::newRow("none made yet") << false << 0LL << QList<quint32>{} << 1u;
        QTest::newRow("the saved counter goes on") << true << 7LL << QList<quint32>{8} << 8u;
        QTest::newRow("zero reads as 1") << true << 0LL << QList<quint32>{2} << 2u;
        QTest::newRow("a negative count reads as 1") << true << -5LL << QList<quint32>{} << 1u;
        // 4294967305 does not fit a quint32; it must come back as 4294967295, not wrapped to 9.
        QTest::newRow("too large reads as the largest") << true << largest + 10 << QList<quint32>{} << quint32(largest);
        QTest::newRow("the largest itself") << true << largest << QList<quint32>{} << quint32(largest);
    }
    void documentNumbers()
    {
        QFETCH(bool, restored);
        QFETCH(qlonglong, saved);
        QFETCH(QList<quint32>, taken);
        TabsState tabs;
        // A fresh run makes no restore call, so the 0 in its saved column goes unread; restoring a
        // real 0 is a row of its own.
        if (restored) tabs.restoreLastDocumentNumber(saved);
        // Each take moves the counter on, so the numbers are checked in order and last is read
        // only after them.
        for (quint32 expected : taken) QCOMPARE(tabs.takeNewDocumentNumber(), expected);
        QTEST(tabs.lastDocumentNumber(), "last");
    }

    // The start text and the scroll request are taken once: a second view or layout pass gets nothing.
    void takenOnce_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<Scroll>("scroll");

        QTest::newRow("a document's text, to its tab") << "let a;\rlet b;" << Scroll::ToSelected;
        QTest::newRow("a new document, to the end") << "" << Scroll::ToEnd;
        QTest::newRow("nothing asked") << "" << Scroll::None;
    }
    void takenOnce()
    {
        QFETCH(QString, text);
        QFETCH(Scroll, scroll);
        TabsState tabs;
        tabs.setStartText(text);
        tabs.requestScroll(scroll);
        QCOMPARE(tabs.takeStartText(), text);
        QCOMPARE(tabs.takeScrollRequest(), scroll);
        QCOMPARE(tabs.takeStartText(), QString());
        QCOMPARE(tabs.takeScrollRequest(), Scroll::None);
    }

    // Requests do not queue: text and scroll each have one place, and a newer value replaces one
    // not yet taken.
    void laterRequestWins()
    {
        TabsState tabs;
        tabs.requestScroll(Scroll::ToEnd);
        tabs.requestScroll(Scroll::ToSelected);
        tabs.setStartText("first");
        tabs.setStartText("second");
        QCOMPARE(tabs.takeScrollRequest(), Scroll::ToSelected);
        QCOMPARE(tabs.takeStartText(), QString("second"));
    }

    // A hidden tab bar takes no room, whatever height it was measured at.
    void tabBarRoom_data()
    {
        QTest::addColumn<bool>("shown");
        QTest::addColumn<int>("height");
        QTest::addColumn<int>("room");

        QTest::newRow("shown") << true << 44 << 44;
        QTest::newRow("hidden") << false << 44 << 0;
        QTest::newRow("shown, not measured yet") << true << 0 << 0;
    }
    void tabBarRoom()
    {
        QFETCH(bool, shown);
        QFETCH(int, height);
        TabsState tabs;
        tabs.setTabBarHeight(height);
        tabs.setTabBarShown(shown);
        QCOMPARE(tabs.tabBarShown(), shown);
        // Hiding the bar does not wipe its measured height: the hidden row still reads 44 here,
        // while the room below is 0.
        QCOMPARE(tabs.tabBarHeight(), height);
        QTEST(tabs.tabBarRoom(), "room");
    }

    // "open", "deeper", "back": the browser's depth, and which back step leaves it.
    void browserDepth_data()
    {
        QTest::addColumn<QStringList>("steps");
        QTest::addColumn<QString>("leaves"); // one letter per back step: y leaves, n stays
        QTest::addColumn<quint32>("depth");

        QTest::newRow("back from the first folder") << QStringList{"open", "back"} << "y" << 0u;
        QTest::newRow("back from a folder entered") << QStringList{"open", "deeper", "back"} << "n" << 1u;
        // Opening gives depth 1 and the two folders make it 3. The back steps then go to 2 and 1,
        // staying each time, and the third reaches 0 and leaves: "nny".
        QTest::newRow("two folders in, two back")
            << QStringList{"open", "deeper", "deeper", "back", "back", "back"} << "nny" << 0u;
        // Opening sets the depth to 1 rather than adding to it: 1, 2, 3, then 1 again.
        QTest::newRow("opening again starts over") << QStringList{"open", "deeper", "deeper", "open"} << "" << 1u;
        // The depth is unsigned, so a step back has to stop at 0; one below would read as
        // 4294967295 and the browser would seem deep inside folders.
        QTest::newRow("back with none left still leaves") << QStringList{"back", "back"} << "yy" << 0u;
    }
    void browserDepth()
    {
        QFETCH(QStringList, steps);
        BrowsersState browsers;
        QString leaves;
        QCOMPARE(runSteps(steps, {{"open", [&] { browsers.opened(); }},
                                  {"deeper", [&] { browsers.deeper(); }},
                                  {"back", [&] { leaves += browsers.stepBack() ? 'y' : 'n'; }}}),
                 QString());
        QTEST(leaves, "leaves");
        QTEST(browsers.depth(), "depth");
    }

    // The tab a browser returns to, wherever the tabs around it moved; its index then once it is gone.
    void returnIndex_data()
    {
        // indexThen is noted through returnTo() when the browser is set to return; foundAt is
        // where the caller finds the tab now, with -1 for not found.
        QTest::addColumn<int>("indexThen");
        QTest::addColumn<int>("foundAt");
        QTest::addColumn<bool>("tabClosed");
        QTest::addColumn<int>("expected");

        QTest::newRow("where it was") << 2 << 2 << false << 2;
        // A position found now beats the one noted: the tab moved from 2 to 1, and 1 is the
        // answer.
        QTest::newRow("a tab before it closed") << 2 << 1 << false << 1;
        // With -1 passed in, the noted index answers instead: 2 here, 0 in the row below.
        QTest::newRow("gone: its index then") << 2 << -1 << true << 2;
        QTest::newRow("never set: the first tab") << 0 << -1 << false << 0;
    }
    void returnIndex()
    {
        QFETCH(int, indexThen);
        QFETCH(int, foundAt);
        QFETCH(bool, tabClosed);
        BrowsersState browsers;
        // A plain QObject is enough for a tab here, as only its address and its lifetime matter.
        auto tab = std::make_unique<QObject>();
        browsers.returnTo(tab.get(), indexThen);
        QCOMPARE(browsers.returnTab(), tab.get());
        if (tabClosed) {
            tab.reset();
            // Once the tab is destroyed, returnTab() must give null and not the old address. The
            // index noted with it survives, so returnIndex(-1) can still answer 2.
            QCOMPARE(browsers.returnTab(), nullptr);
        }
        QTEST(browsers.returnIndex(foundAt), "expected");
    }

    // The name a save proposes: the one chosen since the editor last showed, else the default.
    void saveName_data()
    {
        QTest::addColumn<QStringList>("steps"); // a name chosen, or "-" for the editor showing again
        QTest::addColumn<QString>("proposed");

        QTest::newRow("none chosen") << QStringList{} << "monFichier1.js";
        QTest::newRow("a file's row") << QStringList{"b.js"} << "b.js";
        QTest::newRow("typed over a row") << QStringList{"b.js", "notes.js"} << "notes.js";
        // Choosing an empty name counts as choosing none, so b.js is dropped and the default is
        // proposed again.
        QTest::newRow("the field emptied") << QStringList{"b.js", ""} << "monFichier1.js";
        QTest::newRow("the editor showed again") << QStringList{"b.js", "-"} << "monFichier1.js";
    }
    void saveName()
    {
        QFETCH(QStringList, steps);
        BrowsersState browsers;
        for (const QString &step : steps) {
            if (step == "-") browsers.forgetSaveName();
            else browsers.chooseSaveName(step);
        }
        QTEST(browsers.proposedSaveName(), "proposed");
        // Ties the two getters together: the default is proposed exactly when no name is chosen.
        // This rests on no row choosing the default name itself.
        QCOMPARE(browsers.chosenSaveName().isEmpty(), browsers.proposedSaveName() == BrowsersState::defaultFileName());
    }

    // "cut:<path>", "copy:<path>", "dir" (the next entry is a folder), "clear".
    void clipboard_data()
    {
        QTest::addColumn<QStringList>("steps");
        QTest::addColumn<QString>("held");

        QTest::newRow("empty") << QStringList{} << "-";
        QTest::newRow("a file cut") << QStringList{"cut:/w/a.js"} << "cut file /w/a.js";
        QTest::newRow("a folder copied") << QStringList{"dir", "copy:/w/src"} << "copy folder /w/src";
        // "dir" holds for the next entry only, so the copy is a folder and the cut after it a
        // file; that cut then replaces the copy.
        QTest::newRow("the last one wins") << QStringList{"dir", "copy:/w/src", "cut:/w/a.js"} << "cut file /w/a.js";
        QTest::newRow("pasted: gone") << QStringList{"cut:/w/a.js", "clear"} << "-";
        QTest::newRow("taken again after a paste")
            << QStringList{"cut:/w/a.js", "clear", "copy:/w/b.js"} << "copy file /w/b.js";
    }
    void clipboard()
    {
        QFETCH(QStringList, steps);
        BrowserClipboard clipboard;
        bool folder = false;
        // These steps carry a path after the colon, so they cannot be looked up whole as
        // runSteps() does.
        for (const QString &step : steps) {
            if (step == "dir") folder = true;
            else if (step.startsWith("cut:")) clipboard.cut(step.mid(4), std::exchange(folder, false));
            else if (step.startsWith("copy:")) clipboard.copy(step.mid(5), std::exchange(folder, false));
            else if (step == "clear") clipboard.clear();
            else QFAIL(qPrintable("unknown step " + step));
        }
        QTEST(describe(clipboard), "held");
    }

    // The paint settings as stored: what is missing or zero takes the default.
    void paintRestore_data()
    {
        QTest::addColumn<std::optional<quint32>>("count");
        QTest::addColumn<std::optional<bool>>("allAtOnce");
        QTest::addColumn<quint32>("budgetCount");
        QTest::addColumn<bool>("budgetAllAtOnce");

        // Typed empty values for settings never stored. A bare std::nullopt in a row would make a
        // cell of another type than its column.
        const std::optional<quint32> none;
        const std::optional<bool> unset;
        QTest::newRow("nothing stored") << none << unset << PaintSettings::defaultCount << false;
        QTest::newRow("a count stored") << std::optional<quint32>(40) << unset << 40u << false;
        // Count and flag are restored apart: the zero falls back to the default while the stored
        // true is kept.
        QTest::newRow("zero stored") << std::optional<quint32>(0) << std::optional<bool>(true)
                                     << PaintSettings::defaultCount << true;
        QTest::newRow("all at once") << std::optional<quint32>(7) << std::optional<bool>(true) << 7u << true;
        QTest::newRow("the largest count")
            << std::optional<quint32>(quint32(largest)) << std::optional<bool>(false) << quint32(largest) << false;
    }
    void paintRestore()
    {
        QFETCH(std::optional<quint32>, count);
        QFETCH(std::optional<bool>, allAtOnce);
        PaintSettings paint;
        // The flag starts as the opposite of what the row expects, so a restore that leaves it
        // alone fails. With nothing stored it starts true and must come back false.
        paint.set(3, !allAtOnce.value_or(false)); // whatever was there before
        paint.restore(count, allAtOnce);
        const PaintBudget budget = paint.budget();
        QTEST(budget.unitsPerFrame, "budgetCount");
        QTEST(budget.allInOneFrame, "budgetAllAtOnce");
        // The single getters and the budget must agree after a restore, since either may be read.
        QCOMPARE(paint.count(), budget.unitsPerFrame);
        QCOMPARE(paint.allAtOnce(), budget.allInOneFrame);
    }

    // A new object has its defaults without a restore, and set() shows in the very next budget().
    void paintSetIsRead()
    {
        PaintSettings paint;
        QCOMPARE(paint.count(), PaintSettings::defaultCount);
        QVERIFY(!paint.allAtOnce());
        paint.set(12, true);
        QCOMPARE(paint.budget().unitsPerFrame, 12u);
        QVERIFY(paint.budget().allInOneFrame);
    }

    // Each start-up step goes to the first view that asks, and to no other.
    void startUpSteps_data()
    {
        QTest::addColumn<QString>("step");
        QTest::newRow("the key listener") << "keys";
        QTest::newRow("the consent step") << "consent";
    }
    void startUpSteps()
    {
        QFETCH(QString, step);
        StartUpSteps steps;
        // Each call changes steps, so the three calls below are three views asking in turn: the
        // first gets the step and the others are refused.
        const auto take = [&] { return step == "keys" ? steps.claimKeyListener() : steps.takeConsentStep(); };
        QVERIFY(!steps.consentStepTaken());
        QVERIFY(take());
        QVERIFY(!take());
        QVERIFY(!take());
        // The two are apart: taking one leaves the other to take.
        QCOMPARE(steps.consentStepTaken(), step == "consent");
        QVERIFY(step == "keys" ? steps.takeConsentStep() : steps.claimKeyListener());
        // True in both rows: the consent step was taken by the first take() in one and by the line
        // above in the other.
        QVERIFY(steps.consentStepTaken());
    }

    // "show" (the view activated), "leave" (a deactivation): which deactivations write the tabs.
    void leaving_data()
    {
        QTest::addColumn<QStringList>("steps");
        QTest::addColumn<QString>("writes"); // one letter per deactivation: y writes, n waits

        // Deactivations count from the last time the view showed: the first one waits, the second
        // writes.
        QTest::newRow("to the background: the second writes") << QStringList{"show", "leave", "leave"} << "ny";
        QTest::newRow("back and away again")
            << QStringList{"show", "leave", "leave", "show", "leave", "leave"} << "nyny";
        // The tab switch counts one and waits, showing sets the count back, and the next two give
        // n and y: "nny". Without that reset the second deactivation would already write.
        QTest::newRow("a tab switch, then the background") << QStringList{"leave", "show", "leave", "leave"} << "nny";
        QTest::newRow("each after the second writes") << QStringList{"leave", "leave", "leave"} << "nyy";
        QTest::newRow("showing again waits for two") << QStringList{"leave", "show", "leave"} << "nn";
    }
    void leaving()
    {
        QFETCH(QStringList, steps);
        LeavingState leaving;
        QString writes;
        QCOMPARE(runSteps(steps, {{"show", [&] { leaving.viewActivated(); }},
                                  {"leave", [&] { writes += leaving.deactivated() ? 'y' : 'n'; }}}),
                 QString());
        QTEST(writes, "writes");
        // last() needs a list that is not empty, so a new row must hold at least one step. The
        // flag is up after a deactivation that only waits, too, as the "nn" row shows.
        QCOMPARE(leaving.deactivatedSinceShown(), steps.last() == "leave");
        // Deactivations alone, even three in a row, do not amount to leaving for good.
        QVERIFY(!leaving.leavingForGood());
    }

    // Showing the view starts the count of deactivations over, but it must not take back
    // leaveForGood().
    void leavingForGoodStays()
    {
        LeavingState leaving;
        leaving.leaveForGood();
        leaving.viewActivated();
        leaving.deactivated();
        QVERIFY(leaving.leavingForGood());
    }
};

// Makes a QCoreApplication only, which is enough for plain objects; a test here that created a
// widget would need QTEST_MAIN.
QTEST_GUILESS_MAIN(TestHostState)
#include "tst_hoststate.moc"
