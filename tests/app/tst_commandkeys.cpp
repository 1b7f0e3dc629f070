#include "BuildSettings.h"
#include "EditorLookup.h"
#include "RunningMain.h"
#include "ScriptedHalf.h"
#include "extensions/saf/DocumentLegacy.h"
#include "platform/Device.h"
#include "views/Main_mobile.h"

#include <QApplication>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>

// The shortcuts of a hardware keyboard on the real application object, which routes every key
// of its window to the active editor: each does what its button or menu row does.
class TestCommandKeys : public QObject
{
    Q_OBJECT
    QTemporaryDir dir;
    ScriptedHalf **saf = nullptr;
    RunningMain running;
    QString writable; // the one address the scripted storage lets be written at once

    Main_mobile *editor() const { return running.editor(); }
    static void settle() { RunningMain::settle(); }
    // Keys go where the focus is, as a keyboard's do.
    void press(int key, Qt::KeyboardModifiers modifiers = Qt::ControlModifier)
    {
        QWidget *focused = QApplication::focusWidget();
        QTest::keyClick(focused ? focused : running.main.get(), Qt::Key(key), modifiers);
        settle();
    }
    // A tap at the end of the first line, then the keys.
    void type(const QString &text)
    {
        QWidget *area = textAreaOf(editor())->viewport();
        QTest::mouseClick(area, Qt::LeftButton, {}, QPoint(area->width() - 5, 5));
        QTest::keyClicks(textAreaOf(editor()), text);
        settle();
    }
    QString text() const { return textAreaOf(editor())->text().toString(); }

private slots:
    void init()
    {
        const MainPaths paths{dir.filePath("memoPositions.ini"), dir.filePath("viewState")};
        QFile::remove(paths.settings);
        QFile::remove(paths.viewState);
        QFile::remove(paths.viewState + ".log");
        Device::setCurrent(Device{});
        ScriptedHalf::install("com.ump");
        ScriptedHalf::install(BuildSettings::tokenizerId);
        DocumentLegacy::dispose();
        saf = ScriptedHalf::install(DocumentLegacy::extensionId);
        writable.clear();
        running.start(paths);
        QApplication::setActiveWindow(running.main.get());
        DocumentLegacy::exists(""); // opened on first use: scripted from here on
        (*saf)->answer = [this](const QString &function, const QVariantList &args) -> QVariant {
            const bool known = !writable.isEmpty() && args.value(0).toString() == writable;
            if (function == "documentExist" || function == "isPersistableUri") return known;
            if (function == "editDocumentFromUri") return known ? QVariant(writable) : QVariant();
            return {};
        };
        (*saf)->calls.clear();
    }
    void cleanup()
    {
        running.main.reset();
        DocumentLegacy::dispose();
    }

    void undoAndRedo_data()
    {
        QTest::addColumn<int>("redoKey");
        QTest::addColumn<Qt::KeyboardModifiers>("redoModifiers");
        QTest::newRow("Ctrl+Shift+Z") << int(Qt::Key_Z) << (Qt::ControlModifier | Qt::ShiftModifier);
        QTest::newRow("Ctrl+Y") << int(Qt::Key_Y) << Qt::KeyboardModifiers(Qt::ControlModifier);
    }
    void undoAndRedo()
    {
        QFETCH(int, redoKey);
        QFETCH(Qt::KeyboardModifiers, redoModifiers);
        type("one");
        type(" two");
        // The typing since the last entry is recorded first, as a press on the button does.
        press(Qt::Key_Z);
        QCOMPARE(text(), QString("one"));
        press(Qt::Key_Z);
        QCOMPARE(text(), QString());
        QVERIFY(!barOf(editor())->undoButton->isEnabled());
        press(Qt::Key_Z); // nothing left: nothing happens
        QCOMPARE(text(), QString());
        press(redoKey, redoModifiers);
        QCOMPARE(text(), QString("one"));
        press(redoKey, redoModifiers);
        QCOMPARE(text(), QString("one two"));
        QVERIFY(!barOf(editor())->redoButton->isEnabled());
        // Typing goes on in the text area.
        QVERIFY(textAreaOf(editor())->hasFocus());
        press(Qt::Key_Z);
        QTest::keyClicks(QApplication::focusWidget(), "!");
        QCOMPARE(text(), QString("one!"));
    }

    // Keys typed into a document just opened, with no tap on the text before them, are undone.
    void undoWithoutATapAfterOpening()
    {
        DocumentEvent read{.type = DocumentEvent::READ, .uri = "file:///docs/d.js", .content = "text"};
        running.main->onRead(read);
        settle();
        textAreaOf(editor())->setFocus();
        QTest::keyClicks(textAreaOf(editor()), "ab");
        settle();
        QCOMPARE(text(), QString("abtext"));
        press(Qt::Key_Z);
        QCOMPARE(text(), QString("text"));
        QVERIFY(!barOf(editor())->undoButton->isEnabled());
        press(Qt::Key_Y);
        QCOMPARE(text(), QString("abtext"));
    }

    // As a tap on the bar would, a shortcut closes the completion offers beside the caret.
    void theOffersCloseAsForATap()
    {
        type("x = fo");
        PopUp *offers = dialogsOf(editor())->dialog(Dialog::Completions);
        QVERIFY(offers->isOpen());
        press(Qt::Key_Z);
        QVERIFY(!offers->isOpen());
        QCOMPARE(text(), QString());
    }

    void saveWritesAtOnceOrAsksWhere()
    {
        type("new");
        press(Qt::Key_S);
        // A document never saved: the row asks the storage for a place.
        QCOMPARE((*saf)->functions(), (QStringList{"documentExist", "createDocument"}));

        DocumentEvent read{.type = DocumentEvent::READ, .uri = "file:///docs/d.js", .content = "text"};
        running.main->onRead(read);
        settle();
        writable = "file:///docs/d.js";
        type("more");
        QVERIFY(!running.tab(0)->record().mark.isSaved && !running.tab(1)->record().mark.isSaved);
        (*saf)->calls.clear();
        press(Qt::Key_S);
        // Written at once, as the row writes it: no place asked for.
        const QStringList functions = (*saf)->functions();
        QVERIFY(!functions.contains("createDocument"));
        const qsizetype write = functions.indexOf("editDocumentFromUri");
        QVERIFY(write >= 0);
        QCOMPARE((*saf)->calls[size_t(write)].args.value(1).toString(), text());
        QVERIFY(running.main->activeEditor()->documentTab()->record().mark.isSaved);
        // The focus comes back to where the typing was.
        QVERIFY(textAreaOf(editor())->hasFocus());
    }

    void searchTogglesAsItsButton()
    {
        type("abc abc");
        press(Qt::Key_F);
        QCOMPARE(barOf(editor())->state(), QString("explorState"));
        QVERIFY(barOf(editor())->searchField->hasFocus());
        QTest::keyClicks(barOf(editor())->searchField, "ab");
        settle();
        // In the search field, undo is the field's own: the document keeps its text.
        press(Qt::Key_Z);
        QCOMPARE(barOf(editor())->searchField->text(), QString());
        QCOMPARE(text(), QString("abc abc"));
        press(Qt::Key_F);
        QCOMPARE(barOf(editor())->state(), QString("initialState"));

        // In replace mode, the search term's button: its pop-up opens and closes.
        editor()->runMenuRow(MenuRows::Replace);
        settle();
        QCOMPARE(barOf(editor())->state(), QString("replState"));
        PopUp *term = dialogsOf(editor())->dialog(Dialog::Search);
        press(Qt::Key_F);
        QVERIFY(term->isOpen());
        press(Qt::Key_F);
        QVERIFY(!term->isOpen());
    }

    void getLinesOpensItsDialog()
    {
        type("a\rb\rc");
        press(Qt::Key_G);
        PopUp *lines = dialogsOf(editor())->dialog(Dialog::GoToLine);
        QVERIFY(lines->isOpen());
        QVERIFY(partOf<LineCommands>(editor())->lineEntry->hasFocus());
        QVERIFY(partOf<LineCommands>(editor())->lineEntry->hasSelectedText()); // a number typed replaces the one proposed
    }

    // A modal dialog holds the screen, as it holds every tap on the bar and the menu.
    void aModalDialogKeepsTheKeys()
    {
        type("typed");
        editor()->showMessage("a message");
        settle();
        for (int key : {Qt::Key_S, Qt::Key_Z, Qt::Key_F, Qt::Key_G}) press(key);
        QVERIFY((*saf)->calls.empty());
        QCOMPARE(text(), QString("typed"));
        QCOMPARE(barOf(editor())->state(), QString("initialState"));
        QVERIFY(!dialogsOf(editor())->dialog(Dialog::GoToLine)->isOpen());
        QVERIFY(dialogsOf(editor())->dialog(Dialog::Message)->isOpen());
    }
};

QTEST_MAIN(TestCommandKeys)
#include "tst_commandkeys.moc"
