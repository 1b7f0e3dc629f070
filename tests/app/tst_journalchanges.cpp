/*
 * Runs commands on the real application and waits until each change shows in the view state file.
 * init() starts the program and reads a document into its first tab; each data row then names a
 * command, the saved value to watch, and that value before and after. probe() loads the file anew
 * on every call, so a repeated comparison can wait for the journal to write. An event filter,
 * installed only around the command, counts key and mouse button events, and that count must stay
 * 0.
 */
#include "BuildSettings.h"
#include "EditorLookup.h"
#include "RunningMain.h"
#include "ScriptedHalf.h"
#include "extensions/saf/DocumentLegacy.h"
#include "platform/Device.h"

#include <QFile>
#include <QInputMethodEvent>
#include <QTemporaryDir>
#include <QTest>

// Counts the input events the application receives, which the journal must not depend on.
class InputCounter : public QObject
{
public:
    // Input method, focus and mouse move events aren't counted, so commit() and press() leave it
    // at 0.
    int count = 0;

protected:
    // Installed on the application object, the filter sees events on their way to any of its
    // objects. Returning false passes each one on, so counting doesn't change what happens.
    bool eventFilter(QObject *, QEvent *event) override
    {
        const QEvent::Type type = event->type();
        if (type == QEvent::KeyPress || type == QEvent::KeyRelease || type == QEvent::MouseButtonPress
            || type == QEvent::MouseButtonRelease)
            ++count;
        return false;
    }
};

// The journal hears of each change of what the saved state holds where it happens: every command
// below changes it by code alone, with no key or mouse event, and the change reaches the file.
class TestJournalChanges : public QObject
{
    Q_OBJECT
    QTemporaryDir dir;
    ScriptedHalf **saf = nullptr;
    RunningMain running;
    // Refers to a member of running and therefore has to be declared after it.
    std::unique_ptr<Main> &main = running.main;
    // Answers both documentExist and isPersistableUri, so one entry is enough for a save that
    // needs no picker.
    QSet<QString> existing;
    QMap<QString, QString> stored;
    const QString address = QStringLiteral("file:///w/a.js");

    QString file() const { return dir.filePath("viewState"); }
    Main_mobile *editor() const { return running.editor(); }
    static void settle() { RunningMain::settle(); }

    // Passes a finished read to the application without asking the storage. Reading an address
    // that is already open is how the two reopen rows change line breaks or encoding.
    void read(const QString &uri, const QString &content, const QString &encoding = {})
    {
        main->onRead(DocumentEvent{.type = DocumentEvent::READ, .uri = uri, .content = content, .encoding = encoding});
        settle();
    }
    // Typing as an input method commits it: no key event.
    void commit(const QString &text)
    {
        QInputMethodEvent event;
        event.setCommitString(text);
        // sendEvent() delivers the event before it returns, so the event may live on the stack.
        QCoreApplication::sendEvent(textAreaOf(editor()), &event);
        settle();
    }
    // As a tap would, the button takes the focus first, which records the typing.
    void press(QToolButton *button)
    {
        button->setFocus();
        // click() emits the button's signal without any mouse event, and does nothing if the
        // button is disabled.
        button->click();
        settle();
    }
    // What the file holds now of one thing the state keeps.
    QVariant probe(const QString &what) const
    {
        // A file that is missing or can't be loaded gives an invalid QVariant, so a waiting
        // comparison that expects some text simply tries again.
        ViewStateStore store(file());
        if (!QFile::exists(file()) || !store.load()) return {};
        const QVariantMap state = store.property("navigatorState").toMap();
        const QVariantList tabs = state.value("tabs").toList();
        if (what == "tabs") return tabs.size();
        if (what == "selected") return state.value("selectedIndex");
        // Only the first tab is looked into, and of its source list only the last entry, whose
        // data map holds the editor's values.
        const QVariantList source = tabs.value(0).toMap().value("source").toList();
        const QVariantMap data = source.isEmpty() ? QVariantMap() : source.last().toMap().value("data").toMap();
        if (what == "are") return data.value("are").toString();
        return data.value(what);
    }

private slots:
    void init()
    {
        QFile::remove(dir.filePath("memoPositions.ini"));
        QFile::remove(file());
        QFile::remove(file() + ".log");
        Device::setCurrent(Device{});
        ScriptedHalf::install("com.ump");
        ScriptedHalf::install(BuildSettings::tokenizerId);
        DocumentLegacy::dispose();
        saf = ScriptedHalf::install(DocumentLegacy::extensionId);
        existing.clear();
        stored.clear();
        running.start({dir.filePath("memoPositions.ini"), file()});
        DocumentLegacy::exists("");
        (*saf)->answer = [this](const QString &function, const QVariantList &args) -> QVariant {
            const QString uri = args.value(0).toString();
            if (function == "documentExist" || function == "isPersistableUri") return existing.contains(uri);
            if (function == "getMimeTypeFromUri") return QString();
            if (function == "editDocumentFromUri") return uri;
            if (function == "readDocumentFromUri") return stored.contains(uri) ? QVariant(stored[uri]) : QVariant();
            return {};
        };
        // The untouched first tab takes a document: from then on there is a state to keep.
        read(address, "one\r\ntwo");
        QTest::mouseClick(textAreaOf(editor())->viewport(), Qt::LeftButton, {}, QPoint(5, 5)); // the focus
        // Puts the caret at the start, so a committed "x" gives "xone\rtwo", and the selection row
        // starts from a fin of 0.
        textAreaOf(editor())->selectRange(0, 0);
    }
    void cleanup()
    {
        main.reset();
        DocumentLegacy::dispose();
    }

    // The test compares both values as strings, so numbers and booleans can share the columns with
    // texts.
    void eachChangeReachesTheFile_data()
    {
        QTest::addColumn<QString>("command");
        QTest::addColumn<QString>("what");
        QTest::addColumn<QVariant>("before");
        QTest::addColumn<QVariant>("after");
        QTest::newRow("typing") << "typing" << "are" << QVariant("one\rtwo") << QVariant("xone\rtwo");
        QTest::newRow("selection") << "selection" << "fin" << QVariant(0) << QVariant(3);
        QTest::newRow("undo") << "undo" << "are" << QVariant("xone\rtwo") << QVariant("one\rtwo");
        QTest::newRow("redo") << "redo" << "are" << QVariant("one\rtwo") << QVariant("xone\rtwo");
        QTest::newRow("save") << "save" << "save" << QVariant(false) << QVariant(true);
        QTest::newRow("save as") << "save as" << "uri" << QVariant(address) << QVariant("file:///w/b.js");
        QTest::newRow("open") << "open" << "tabs" << QVariant(1) << QVariant(2);
        // The text is the same apart from its line breaks, which the editor doesn't show, so this
        // change is visible only in the saved lineBreak.
        QTest::newRow("reopen, other line breaks") << "reopen" << "lineBreak" << QVariant("\r\n") << QVariant("\n");
        QTest::newRow("reopen, other encoding") << "encoding" << "encoding" << QVariant("")
                                                << QVariant("windows-1252");
        QTest::newRow("close") << "close" << "tabs" << QVariant(2) << QVariant(1);
        QTest::newRow("another tab selected") << "select" << "selected" << QVariant(0) << QVariant(1);
    }
    // First brings about the starting state and waits for it in the file, then runs the command
    // and waits for the new value.
    void eachChangeReachesTheFile()
    {
        QFETCH(QString, command);
        QFETCH(QString, what);
        QFETCH(QVariant, before);
        QFETCH(QVariant, after);
        // What the command starts from, written first.
        if (command == "undo" || command == "redo" || command == "save") commit("x");
        // Redo needs a step that was undone, so the typed "x" is taken back first.
        if (command == "redo") press(barOf(editor())->undoButton);
        if (command == "close" || command == "select") {
            editor()->runMenuRow(MenuRows::New);
            settle();
            // Close starts on the added tab, going from two tabs to one. Select starts on the
            // first, so that choosing index 1 is a real change.
            main->tabHost().setSelectedIndex(command == "close" ? 1 : 0);
            settle();
        }
        // Waiting here keeps a late write of the preparations from being mistaken for the
        // command's own.
        QTRY_COMPARE(probe(what).toString(), before.toString());

        InputCounter input;
        // Installed only now, because the mouse click in init() would otherwise be possible to
        // confuse with input from the command.
        qApp->installEventFilter(&input);
        if (command == "typing") commit("x");
        else if (command == "selection") textAreaOf(editor())->selectRange(1, 3);
        else if (command == "undo") press(barOf(editor())->undoButton);
        else if (command == "redo") press(barOf(editor())->redoButton);
        else if (command == "save") {
            // With the address known, saveDocument() writes at once and can report success
            // directly.
            existing << address;
            QVERIFY(editor()->documents().saving->saveDocument());
        } else if (command == "save as")
            main->onEdit(DocumentEvent{.type = DocumentEvent::EDIT, .uri = "file:///w/b.js"});
        else if (command == "open") read("file:///w/c.js", "c");
        else if (command == "reopen") read(address, "one\ntwo");
        else if (command == "encoding") read(address, "one\r\ntwo", "windows-1252");
        else if (command == "close") editor()->documents().closeDocument();
        else if (command == "select") main->tabHost().setSelectedIndex(1);
        settle();
        // The journal writes later and on its own, so the comparison is repeated until the value
        // appears or the time runs out.
        QTRY_COMPARE(probe(what).toString(), after.toString());
        qApp->removeEventFilter(&input);
        QCOMPARE(input.count, 0);
    }
};

QTEST_MAIN(TestJournalChanges)
#include "tst_journalchanges.moc"
