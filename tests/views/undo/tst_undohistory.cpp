#include "views/undo/UndoHistory.h"

#include <QTest>

namespace {

// A text with its selection written as one string: "[" at the anchor, "|" at the caret.
QString marked(const QString &text, int anchor, int caret)
{
    QString result = text;
    result.insert(caret, '|');
    // The caret sign is already in the string here, so an anchor behind the caret has moved by one
    // place. For "hello" with anchor 1 and caret 3 the result is "h[el|lo". For "ab" with anchor 2
    // and caret 0 the bracket goes in at 3, giving "|ab[". An empty selection shows the caret sign
    // alone.
    if (anchor != caret) result.insert(anchor < caret ? anchor : anchor + 1, '[');
    return result;
}

// Joins the entries oldest first. An empty history gives "", while one entry with an empty text
// gives "|", so the expected strings can tell the two apart. As a space separates the entries,
// texts in the scripts must not contain one.
QString entries(const UndoHistory &history)
{
    QStringList parts;
    for (const UndoEntry &entry : history.entries()) parts << marked(entry.text.toString(), entry.anchor, entry.caret);
    return parts.join(' ');
}

// The position is optional: "saved@0" means position 0 is known to hold the saved state, while
// plain "saved" means no position is known.
QString markText(const SavedMark &mark)
{
    const QString state = mark.isSaved ? QStringLiteral("saved") : QStringLiteral("unsaved");
    return mark.position ? state + '@' + QString::number(*mark.position) : state;
}

// Stands in for the editor view: the text area's text, selection and focus, the two buttons and
// the tab's saved mark, changed as the view changes them.
struct Editor
{
    UndoHistory history;
    QString text;
    int anchor = 0;
    int caret = 0;
    bool focused = false;
    bool canUndo = false; // both buttons laid out disabled
    bool canRedo = false;
    SavedMark mark;
    bool touched = false;

    UndoEntry state() const { return {text, anchor, caret}; }
    QString shown() const { return marked(text, anchor, caret); }

    // Treats the optional parts of a result as "leave as is" when absent: without an entry to
    // show, text, selection and focus stay, and without a mark the old one stays. The two button
    // flags are taken over each time. Showing an entry also gives the text area the focus, so a
    // following undo press goes through the focus loss again.
    void apply(const UndoResult &result)
    {
        if (result.show) {
            text = result.show->text.toString();
            anchor = result.show->anchor;
            caret = result.show->caret;
            focused = true;
        }
        canUndo = result.canUndo;
        canRedo = result.canRedo;
        if (result.markTouched) touched = true;
        if (result.mark) mark = *result.mark;
    }

    // Takes "anchor,caret". A part that is missing becomes 0.
    void select(const QString &range)
    {
        const QStringList ends = range.split(',');
        anchor = ends.value(0).toInt();
        caret = ends.value(1).toInt();
    }

    void focusOut()
    {
        // The state is recorded only if the text area had the focus, so a second focus loss in a
        // row does nothing. After a load without a press there is no focus either, and the text is
        // left unrecorded.
        if (focused) apply(history.recordFocusLoss(state()));
        focused = false;
    }

    // Commands, separated by spaces:
    //   load=T          the text is set by code (caret at its end); nothing is recorded
    //   press[=a,c]     a press on the text area ending with that selection
    //   type=s          the user types s over the selection
    //   focusOut        the text area loses the focus
    //   prev, next      the undo and redo steps alone, without the button's focus loss
    //   undo, redo      a press on the button: the focus loss, then the step
    //   save            the document is written
    //   replaceOne=x,y  the first x becomes y, by code, the text area not focused
    //   replaceAll=x,y  a press on replace all: the focus loss, then every x becomes y
    //   reopen=R        the stored text R is reloaded
    //   complete=w      the completion w is inserted at the caret
    //   goToLine=a,c    go to line selects that range
    void run(const QString &command)
    {
        const QString name = command.section('=', 0, 0);
        // Takes all that follows the first "=", so the argument may itself contain that sign. A
        // command without one gets an empty argument.
        const QString argument = command.section('=', 1);
        const QStringList pair = argument.split(',');
        if (name == "load") {
            text = argument;
            anchor = caret = int(text.size());
        } else if (name == "press") {
            if (!argument.isEmpty()) select(argument);
            focused = true;
            history.pressEnded(state());
        } else if (name == "type") {
            // Must come before the text is altered: on an empty history with no press, this call
            // supplies the text to go back to. The change itself is reported only after the edit.
            history.userAboutToChange(state());
            // Starts at the lower end, so a backwards selection is replaced as well. With
            // "h[el|lo" and X typed, from is 1 and two characters go, leaving "hX|lo"; typing Y
            // then gives "hXY|lo".
            const int from = qMin(anchor, caret);
            text.replace(from, qAbs(caret - anchor), argument);
            anchor = caret = from + int(argument.size());
            focused = true;
            apply(history.recordChange(mark));
        } else if (name == "focusOut") {
            focusOut();
        } else if (name == "prev" || name == "undo") {
            if (name == "undo") focusOut();
            apply(history.undo(mark));
        } else if (name == "next" || name == "redo") {
            if (name == "redo") focusOut();
            apply(history.redo(mark));
        } else if (name == "save") {
            // Saving returns a mark rather than a result, so text, selection and buttons are
            // untouched. The text is passed along because it may differ from the current entry.
            mark = history.markSaved(text);
        } else if (name == "replaceOne") {
            text.replace(text.indexOf(pair.value(0)), pair.value(0).size(), pair.value(1));
        } else if (name == "replaceAll") {
            focusOut();
            // The replacement works in place, so the old text has to be kept first; the history
            // needs both. The selection numbers are not adjusted, which is why rows show "aYa|" in
            // the editor beside a recorded "|aYa".
            const QString previous = text;
            text.replace(pair.value(0), pair.value(1));
            apply(history.recordReplaceAll(previous, text, mark));
        } else if (name == "reopen") {
            // Called while text still holds the old content, as the history is given both the old
            // and the reloaded text.
            apply(history.recordReopen(text, argument));
            text = argument;
            anchor = caret = 0;
        } else if (name == "complete") {
            text.insert(caret, argument);
            anchor = caret = caret + int(argument.size());
            // Only the completed text is passed, without a selection, so the entry is recorded as
            // "|console" although the editor's caret ends at "console|".
            apply(history.recordCompletion(text));
        } else if (name == "goToLine") {
            select(argument);
            // Moves the selection of the snapshot waiting to be recorded, so that a later undo
            // returns to the range chosen here and not to that of the earlier press.
            history.setPendingSelection(anchor, caret);
        } else {
            // This macro leaves run only. The row is already marked as failed, but the loop in
            // runScript goes on with the next command.
            QFAIL(qPrintable("unknown command " + command));
        }
    }

    void runScript(const QString &script)
    {
        // Skipping empty parts lets a script begin with a space, as those built up in
        // workedSequence_data do.
        for (const QString &command : script.split(' ', Qt::SkipEmptyParts)) run(command);
    }
};

// The order here is the order in which rows stream their values, and the names and types must
// match the QFETCH lines in verifyScript.
void addScriptColumns()
{
    QTest::addColumn<QString>("script");
    QTest::addColumn<QString>("expectedEntries");
    QTest::addColumn<int>("expectedPosition");
    QTest::addColumn<bool>("expectedCanUndo");
    QTest::addColumn<bool>("expectedCanRedo");
    QTest::addColumn<QString>("expectedText");
    QTest::addColumn<QString>("expectedMark");
}

void verifyScript()
{
    QFETCH(QString, script);
    QFETCH(QString, expectedEntries);
    QFETCH(int, expectedPosition);
    QFETCH(bool, expectedCanUndo);
    QFETCH(bool, expectedCanRedo);
    QFETCH(QString, expectedText);
    QFETCH(QString, expectedMark);
    Editor editor;
    editor.runScript(script);
    QCOMPARE(entries(editor.history), expectedEntries);
    QCOMPARE(editor.history.position(), expectedPosition);
    QCOMPARE(editor.canUndo, expectedCanUndo);
    QCOMPARE(editor.canRedo, expectedCanRedo);
    QCOMPARE(editor.shown(), expectedText);
    QCOMPARE(markText(editor.mark), expectedMark);
    // The editor's flags come from the last applied result, or are still false if there was none.
    // Asking the history as well checks that what it reported agrees with what it holds.
    QCOMPARE(editor.history.canUndo(), expectedCanUndo);
    QCOMPARE(editor.history.canRedo(), expectedCanRedo);
}

// Builds one stored entry, with the anchor under "deb" and the caret under "fin". The parameters
// are QVariants so that the malformed rows can put a wrong type in any field.
QVariantMap entryMap(const QVariant &text, const QVariant &anchor, const QVariant &caret)
{
    return {{"txt", text}, {"deb", anchor}, {"fin", caret}};
}

// Three entries, the middle one current: undo and redo both available.
QVariantMap goodSnapshot()
{
    // The tests remove or overwrite keys here and compare with this starting point: 3 entries,
    // position 1, both flags true. A row that expects those values shows that the damaged key left
    // them alone.
    return {{"undoPos", 1},
            {"undoArray", QVariantList{entryMap("", 0, 0), entryMap("a", 1, 1), entryMap("ab", 0, 2)}},
            {"btPrev", true},
            {"btNext", true}};
}

} // namespace

// For each test slot, Qt Test first calls the slot of the same name ending in _data, if there is
// one, and then runs the test once per row it added.
class TestUndoHistory : public QObject
{
    Q_OBJECT

private slots:
    // The one-line example of the history: each row replays the steps before it.
    void workedSequence_data()
    {
        addScriptColumns();
        struct Step
        {
            const char *name, *commands, *entries;
            int position;
            bool canUndo, canRedo;
            const char *text;
        };
        const Step steps[] = {
            {"1 press in the empty text area", "press", "", -1, false, false, "|"},
            {"2 type a", "type=a", "|", 0, true, false, "a|"},
            {"3 type b", "type=b", "|", 0, true, false, "ab|"},
            {"4 undo press: focus loss", "focusOut", "| ab|", 1, true, false, "ab|"},
            {"5 undo press: the step", "prev", "| ab|", 0, false, true, "|"},
            {"6 redo", "next", "| ab|", 1, true, false, "ab|"},
            {"7 undo, then type x", "prev type=x", "|", 0, true, false, "x|"},
            {"8 focus loss", "focusOut", "| x|", 1, true, false, "x|"},
        };
        // Grows from row to row, so row 3 runs "press type=a type=b" on a fresh editor. From row 2
        // on, the position is at least 0 and the mark depends on the text alone: the empty text is
        // the saved one.
        QString script;
        for (const Step &step : steps) {
            script += QString(" ") + step.commands;
            // The mark follows the same steps: cleared at the first change, set at position 0.
            const QString mark = step.position < 0 ? "saved" : step.text == QString("|") ? "saved@0" : "unsaved@0";
            QTest::newRow(step.name) << script << QString(step.entries) << step.position << step.canUndo << step.canRedo
                                     << QString(step.text) << mark;
        }
    }
    void workedSequence() { verifyScript(); }

    void scripts_data()
    {
        addScriptColumns();
        // The press leaves "h[el|lo" waiting, and typing X records it at position 0. Typing Y
        // records nothing more. The undo press first records "hXY|lo" through the focus loss, then
        // steps back to position 0, which is still the saved text.
        QTest::newRow("undo brings back the text and selection of the press")
            << "load=hello press=1,3 type=X type=Y undo" << "h[el|lo hXY|lo" << 0 << false << true << "h[el|lo"
            << "saved@0";
        QTest::newRow("typing without a press on an empty history records the text before it")
            << "load=abc type=d type=e" << "abc|" << 0 << true << false << "abcde|" << "unsaved@0";
        QTest::newRow("and undo brings that text back")
            << "load=abc type=d undo" << "abc| abcd|" << 0 << false << true << "abc|" << "saved@0";
        // Once the history has entries and no press is waiting, typing b adds nothing. The text
        // "ab" exists only in the editor until a focus loss, while the position stays at 1.
        QTest::newRow("typing without a press on a history records nothing until the focus loss")
            << "press type=a focusOut type=b" << "| a|" << 1 << true << false << "ab|" << "unsaved@0";
        QTest::newRow("focus loss with an empty history records nothing")
            << "load=abc press focusOut" << "" << -1 << false << false << "abc|" << "saved";
        QTest::newRow("focus loss with the current text records nothing")
            << "press type=a focusOut press focusOut" << "| a|" << 1 << true << false << "a|" << "unsaved@0";
        QTest::newRow("a press on the current text records nothing at the next change")
            << "press type=a focusOut press type=b" << "| a|" << 1 << true << false << "ab|" << "unsaved@0";
        QTest::newRow("undo at the first entry only enables redo")
            << "press type=a undo undo" << "| a|" << 0 << false << true << "|" << "saved@0";
        QTest::newRow("redo at the last entry only enables undo")
            << "press type=a undo redo redo" << "| a|" << 1 << true << false << "a|" << "unsaved@0";
        // Before the undos the entries are "| a| ab|" at position 2. Two undos lead to position 0,
        // and typing c cuts off everything after it. Undo is still possible at position 0, because
        // the typed text differs from that entry.
        QTest::newRow("a change after two undos drops both redo entries")
            << "press type=a focusOut press type=b focusOut undo undo type=c" << "|" << 0 << true << false << "c|"
            << "unsaved@0";
        QTest::newRow("walking back to the saved position sets the mark")
            << "press type=a undo" << "| a|" << 0 << false << true << "|" << "saved@0";
        QTest::newRow("walking away from the saved position clears the mark")
            << "press type=a undo redo" << "| a|" << 1 << true << false << "a|" << "unsaved@0";
        QTest::newRow("and walking back sets it again")
            << "press type=a undo redo undo" << "| a|" << 0 << false << true << "|" << "saved@0";
        // The save happens at position 1, where "a" is recorded. Undoing b records "ab" at
        // position 2 and returns to 1, so the mark is set again and both directions are open.
        QTest::newRow("saving makes the current entry the saved state")
            << "press type=a focusOut save press type=b undo" << "| a| ab|" << 1 << true << true << "a|" << "saved@1";
        // At the save, "a" is typed but the current entry is still the empty text, so the mark
        // gets no position. Walking back to "a" later therefore does not set it again.
        QTest::newRow("saving an unrecorded text leaves no saved position")
            << "press type=a save undo redo" << "| a|" << 1 << true << false << "a|" << "unsaved";
        QTest::newRow("replace all on an empty history records both texts")
            << "load=aXa replaceAll=X,Y" << "|aXa |aYa" << 1 << true << false << "aYa|" << "unsaved@0";
        QTest::newRow("undo after replace all comes back to the saved text")
            << "load=aXa replaceAll=X,Y undo" << "|aXa |aYa" << 0 << false << true << "|aXa" << "saved@0";
        QTest::newRow("redo after replace all leaves the saved text")
            << "load=aXa replaceAll=X,Y undo redo" << "|aXa |aYa" << 1 << true << false << "|aYa" << "unsaved@0";
        QTest::newRow("replace all after a recorded text adds only the new text")
            << "press type=X replaceAll=X,Y" << "| X| |Y" << 2 << true << false << "Y|" << "unsaved@0";
        // The focus loss in between leaves "XX" at position 1, and replaceOne turns it into "YX"
        // without recording. Replace all finds that the previous text is not the current entry, so
        // it adds "YX" and then "YZ", ending at position 3.
        QTest::newRow("replace all keeps an unrecorded replace one")
            << "press type=XX focusOut replaceOne=X,Y replaceAll=X,Z" << "| XX| |YX |YZ" << 3 << true << false
            << "YZ|" << "unsaved@0";
        QTest::newRow("replace all drops the redo branch")
            << "load=a press type=b undo replaceAll=a,c" << "a| |c" << 1 << true << false << "c|" << "unsaved@0";
        QTest::newRow("reopen on an empty history records both texts")
            << "load=abc reopen=xyz" << "|abc |xyz" << 1 << true << false << "|xyz" << "saved@1";
        // The undo leaves the empty text current with "a" ahead of it. Reopening drops "a", does
        // not add the empty text twice, and puts "r" at position 1, which becomes the saved
        // position.
        QTest::newRow("reopen drops the redo branch and keeps a recorded text once")
            << "press type=a undo reopen=r" << "| |r" << 1 << true << false << "|r" << "saved@1";
        QTest::newRow("a completion on an empty history records the completed text")
            << "load=con complete=sole" << "|console" << 0 << true << false << "console|" << "saved";
        // The completion replaces the redo entry "a" with "b", yet the mark stays "saved@0":
        // unlike typing, a completion leaves the mark as it was.
        QTest::newRow("a completion drops the redo branch")
            << "press type=a undo press complete=b" << "| |b" << 1 << true << false << "b|" << "saved@0";
        QTest::newRow("go to line gives the pending snapshot its selection")
            << "load=ab press=0,0 goToLine=1,2 type=X undo" << "a[b| aX|" << 0 << false << true << "a[b|"
            << "saved@0";
    }
    void scripts() { verifyScript(); }

    void changeAsksForColouringAndInitial()
    {
        UndoHistory history;
        // Nothing is waiting and the history is empty, so the change records no entry and the
        // cleared mark carries position -1.
        const UndoResult result = history.recordChange({});
        QVERIFY(result.colour);
        QVERIFY(result.markTouched);
        QVERIFY(!result.show);
        QCOMPARE(result.mark, SavedMark({false, -1}));
        QVERIFY(!history.recordChange({false, -1}).mark); // a cleared mark is left alone
    }

    void walkingShowsTheEntryAndColours()
    {
        UndoHistory history;
        history.recordReopen("one", "two");
        const UndoResult back = history.undo({});
        QCOMPARE(back.show, UndoEntry({"one", 0, 0}));
        QVERIFY(back.colour);
        // The entry walked to becomes the waiting snapshot, as if a press had ended on it. The
        // second undo is already at the first entry, so it shows nothing and asks for no
        // colouring.
        QCOMPARE(history.pending(), UndoEntry({"one", 0, 0}));
        QVERIFY(history.hasPending());
        const UndoResult stay = history.undo({});
        QVERIFY(!stay.show);
        QVERIFY(!stay.colour);
    }

    void positionLimitDropsTheOldestEntry()
    {
        UndoHistory history;
        // The bound is inclusive: positions 0 to 100 make 101 entries, which fills the history
        // without dropping any. The next completion pushes out "0" and the position stays at 100.
        for (int i = 0; i <= UndoHistory::maxPosition; ++i) history.recordCompletion(QString::number(i));
        QCOMPARE(history.entries().size(), 101);
        QCOMPARE(history.position(), 100);
        history.recordCompletion("101");
        QCOMPARE(history.entries().size(), 101);
        QCOMPARE(history.position(), 100);
        QCOMPARE(history.entries().first().text, QString("1"));
        QCOMPARE(history.entries().last().text, QString("101"));

        // The limit holds on every path, and after walking the newest entry is still reached.
        history.pressEnded({"x", 0, 0});
        history.recordChange({});
        history.recordFocusLoss({"y", 1, 1});
        QCOMPARE(history.entries().size(), 101);
        QCOMPARE(history.position(), 100);
        QCOMPARE(history.entries().last().text, QString("y"));
        for (int i = 0; i < 100; ++i) history.undo({});
        // The change recorded "x" and pushed out "1", then the focus loss recorded "y" and pushed
        // out "2", so "3" is now the oldest. From position 100, exactly 100 undos reach it.
        QCOMPARE(history.entries().at(history.position()).text, QString("3"));
        QVERIFY(!history.canUndo());
        for (int i = 0; i < 100; ++i) history.redo({});
        QCOMPARE(history.position(), 100);
        QVERIFY(!history.canRedo());
    }

    void entriesShareTheText()
    {
        const QString text(1 << 20, 'x');
        UndoHistory history;
        history.pressEnded({text, 0, 0});
        history.recordChange({});
        // Compares addresses, not characters: the entry must share the buffer of the original
        // string. The check on the snapshot below asks the same of the stored value, so neither
        // recording nor storing may copy the megabyte of characters.
        QCOMPARE(history.entries().last().text.toString().constData(), text.constData());
        QVariantMap snapshot;
        history.writeSnapshot(snapshot);
        const QVariantMap stored = snapshot.value("undoArray").toList().first().toMap();
        QCOMPARE(stored.value("txt").toString().constData(), text.constData());
    }

    void snapshotRoundTrip()
    {
        Editor editor;
        editor.runScript("press=0,0 type=a focusOut press type=b focusOut undo");
        QVariantMap snapshot;
        editor.history.writeSnapshot(snapshot);
        // The keys come out in alphabetical order because QVariantMap is sorted, not in the order
        // they were written.
        QCOMPARE(snapshot.keys(), QStringList({"btNext", "btPrev", "undoArray", "undoPos"}));
        QCOMPARE(snapshot.value("undoArray").toList().at(2), QVariant(entryMap(QVariant::fromValue(SharedText("ab")), 2, 2)));

        UndoHistory restored;
        restored.readSnapshot(snapshot);
        QCOMPARE(restored.entries(), editor.history.entries());
        QCOMPARE(restored.position(), 1);
        QCOMPARE(restored.canUndo(), true);
        QCOMPARE(restored.canRedo(), true);
        // Nothing is pending after a restore: the first change records nothing.
        QCOMPARE(restored.pending(), UndoEntry());
        QVERIFY(!restored.hasPending());
        restored.recordChange({false, 1});
        // The change adds no entry but still drops what lies ahead of position 1, so "ab" goes and
        // two of the three entries remain.
        QCOMPARE(restored.entries().size(), 2);
    }

    void snapshotWithFieldsMissing_data()
    {
        QTest::addColumn<QString>("missing");
        QTest::addColumn<int>("entries");
        QTest::addColumn<int>("position");
        QTest::addColumn<bool>("canUndo");
        QTest::addColumn<bool>("canRedo");
        // Without entries the stored position 1 has nothing to point at and becomes -1. The two
        // flags are read on their own and stay true, even with an empty history.
        QTest::newRow("undoArray") << "undoArray" << 0 << -1 << true << true;
        QTest::newRow("undoPos: the newest entry is current") << "undoPos" << 3 << 2 << true << true;
        QTest::newRow("btPrev") << "btPrev" << 3 << 1 << false << true;
        QTest::newRow("btNext") << "btNext" << 3 << 1 << true << false;
        QTest::newRow("all") << "btNext btPrev undoArray undoPos" << 0 << -1 << false << false;
    }
    void snapshotWithFieldsMissing()
    {
        QFETCH(QString, missing);
        QVariantMap snapshot = goodSnapshot();
        for (const QString &key : missing.split(' ')) snapshot.remove(key);
        UndoHistory history;
        history.readSnapshot(snapshot);
        QTEST(int(history.entries().size()), "entries");
        QTEST(history.position(), "position");
        QTEST(history.canUndo(), "canUndo");
        QTEST(history.canRedo(), "canRedo");
    }

    void malformedSnapshotValuesAreIgnored_data()
    {
        QTest::addColumn<QString>("key");
        QTest::addColumn<QVariant>("value");
        QTest::addColumn<int>("entries");
        QTest::addColumn<int>("position");
        QTest::addColumn<bool>("canUndo");
        QTest::addColumn<bool>("canRedo");
        const QVariantList two{entryMap("", 0, 0), entryMap("a", 1, 1)};
        // Appends one bad entry to two good ones. The rows using it expect 0 entries, so a single
        // bad entry discards the whole array and not just itself.
        const auto withThird = [&](const QVariantMap &third) { return QVariant(two + QVariantList{third}); };
        QVariantList tooMany;
        // One more than the 101 entries that positions 0 to 100 allow.
        for (int i = 0; i < 102; ++i) tooMany << entryMap(QString::number(i), 0, 0);

        QTest::newRow("undoPos as text") << "undoPos" << QVariant("1") << 3 << 2 << true << true;
        QTest::newRow("undoPos not whole") << "undoPos" << QVariant(1.5) << 3 << 2 << true << true;
        // The three entries have positions 0 to 2, so 3 is just out of range. A rejected position
        // falls back to the newest entry, 2, as a missing one does.
        QTest::newRow("undoPos past the entries") << "undoPos" << QVariant(3) << 3 << 2 << true << true;
        QTest::newRow("undoPos -1 with entries") << "undoPos" << QVariant(-1) << 3 << 2 << true << true;
        QTest::newRow("undoPos huge") << "undoPos" << QVariant(1e300) << 3 << 2 << true << true;
        QTest::newRow("undoPos as a double is a number") << "undoPos" << QVariant(0.0) << 3 << 0 << true << true;
        QTest::newRow("undoArray as text") << "undoArray" << QVariant("entries") << 0 << -1 << true << true;
        QTest::newRow("undoArray as a map") << "undoArray" << QVariant(entryMap("", 0, 0)) << 0 << -1 << true << true;
        QTest::newRow("entry not a map") << "undoArray" << QVariant(two + QVariantList{42}) << 0 << -1 << true << true;
        QTest::newRow("entry txt a number") << "undoArray" << withThird(entryMap(7, 0, 0)) << 0 << -1 << true << true;
        QTest::newRow("entry deb missing") << "undoArray" << withThird({{"txt", "ab"}, {"fin", 0}}) << 0 << -1 << true
                                           << true;
        QTest::newRow("entry deb as text") << "undoArray" << withThird(entryMap("ab", "0", 0)) << 0 << -1 << true
                                           << true;
        // The text "ab" has two characters, so 2 is the highest valid caret and 3 is just past it.
        QTest::newRow("entry fin past its text") << "undoArray" << withThird(entryMap("ab", 0, 3)) << 0 << -1 << true
                                                 << true;
        QTest::newRow("entry deb negative") << "undoArray" << withThird(entryMap("ab", -1, 0)) << 0 << -1 << true
                                            << true;
        QTest::newRow("more entries than the limit") << "undoArray" << QVariant(tooMany) << 0 << -1 << true << true;
        // The flags must be real booleans. Text or a number is not converted but counts as false,
        // and the other flag is unaffected.
        QTest::newRow("btPrev as text") << "btPrev" << QVariant("true") << 3 << 1 << false << true;
        QTest::newRow("btNext as a number") << "btNext" << QVariant(1) << 3 << 1 << true << false;
    }
    void malformedSnapshotValuesAreIgnored()
    {
        QFETCH(QString, key);
        QFETCH(QVariant, value);
        QVariantMap snapshot = goodSnapshot();
        snapshot.insert(key, value);
        UndoHistory history;
        history.readSnapshot(snapshot);
        QTEST(int(history.entries().size()), "entries");
        QTEST(history.position(), "position");
        QTEST(history.canUndo(), "canUndo");
        QTEST(history.canRedo(), "canRedo");

        // Whatever was taken back, the history is walkable and records as usual.
        history.undo({});
        history.redo({});
        history.pressEnded({"typed", 5, 5});
        history.recordChange({});
        QCOMPARE(history.entries().last().text, QString("typed"));
        QCOMPARE(history.position(), history.entries().size() - 1);
    }
};

// Runs the tests without creating an application object. The include below is needed because a
// class with Q_OBJECT is declared in this source file, so its moc output has to be compiled here
// too.
QTEST_APPLESS_MAIN(TestUndoHistory)
#include "tst_undohistory.moc"
