/*
 * Drives the editing options dialog through a whole editor view, with a fresh FakeHost and tab for
 * each test. A test opens the dialog by way of the completion dialog, clicks or reads its boxes,
 * then compares the box, the options held by the view, and the settings file read back through a
 * second store. The helpers go through the view member, so a test that points it at another tab
 * moves them along with it.
 */
#include "../frame/FakeHost.h"
#include "EditorLookup.h"
#include "BuildSettings.h"
#include "components/keyboard/Input.h"
#include "views/completion/AutoCompletion.h"
#include "views/editing/EditingOptionsDialog.h"
#include "views/settings/ChoiceDialog.h"

#include <QApplication>
#include <QSignalSpy>
#include <QTest>

// The editing options dialog through the real editor view: reached from the auto-completion
// dialog, each box stored and flushed at once, read back by every tab when it is shown.
class TestEditingOptionsView : public QObject
{
    Q_OBJECT
    std::unique_ptr<FakeHost> host;
    Main_mobile *view = nullptr;

    // A second store on the same file as the host's own, so it sees only what has reached the
    // disk. A value that was set but not yet flushed would be absent here.
    std::unique_ptr<SettingsStore> stored() { return std::make_unique<SettingsStore>(host->dir.filePath("memoPositions.ini")); }
    PopUp *dialog() { return partOf<EditingOptionsDialog>(view)->popUp; }
    // A failed QVERIFY in here leaves only this helper and the calling test runs on, which is why
    // tests check dialog()->isOpen() again where it matters.
    void openFromMenu()
    {
        view->runMenuRow(MenuRows::Completion);
        QVERIFY(partOf<CompletionSettingDialog>(view)->onOffChoice->popUp->isOpen());
        QTest::mouseClick(partOf<EditingOptionsDialog>(view)->openButton, Qt::LeftButton);
    }

private slots:
    void initTestCase() { ScriptedHalf::install(BuildSettings::tokenizerId); }
    void init()
    {
        host = FakeHost::shown();
        view = host->addEditorTab();
        QApplication::setActiveWindow(&host->tabs);
    }
    void cleanup() { host.reset(); }

    void opensNonModalInPlaceOfTheCompletionDialog()
    {
        const int rows = partOf<EditorMenu>(view)->rows().rows().size();
        openFromMenu();
        QVERIFY(!partOf<CompletionSettingDialog>(view)->onOffChoice->popUp->isOpen());
        QVERIFY(dialog()->isOpen());
        QVERIFY(!dialog()->isModal());
        QCOMPARE(dialog()->accessibleName(), QString("Editing options"));
        QCOMPARE(partOf<EditorMenu>(view)->rows().rows().size(), rows);
        // Centring a second time must not move the dialog, which holds only if it was centred when
        // it opened.
        const QPoint centred = dialog()->pos();
        partOf<DialogPlacer>(view)->centre(dialog());
        QCOMPARE(dialog()->pos(), centred);
        // Defaults: the bracket mark and the syntax errors are on.
        const QList<bool> ticked{false, true, false, false, true};
        for (int i = 0; i < EditingOptions::Count; ++i) {
            QCOMPARE(partOf<EditingOptionsDialog>(view)->boxes[i]->isChecked(), ticked[i]);
            QCOMPARE(partOf<EditingOptionsDialog>(view)->boxes[i]->accessibleName(), partOf<EditingOptionsDialog>(view)->boxes[i]->text());
        }
    }

    void closesByBackByItsButtonAndByAnOutsidePress_data()
    {
        QTest::addColumn<QString>("how");
        QTest::newRow("Back") << "back";
        QTest::newRow("button") << "button";
        QTest::newRow("outside press") << "outside";
    }
    void closesByBackByItsButtonAndByAnOutsidePress()
    {
        QFETCH(QString, how);
        openFromMenu();
        QVERIFY(dialog()->isOpen());
        if (how == "back") {
            QKeyEvent back(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier);
            QVERIFY(view->handleKey(&back));
        } else if (how == "button") {
            QTest::mouseClick(partOf<EditingOptionsDialog>(view)->closeButton, Qt::LeftButton);
        } else {
            // Five pixels in from the left and bottom edges, to stay clear of the centred dialog.
            QTest::mouseClick(textAreaOf(view)->viewport(), Qt::LeftButton, {}, QPoint(5, textAreaOf(view)->height() - 5));
        }
        QVERIFY(!dialog()->isOpen());
    }

    void eachBoxIsStoredAtOnceAndReachesTheOtherTab_data()
    {
        QTest::addColumn<int>("option");
        for (int i = 0; i < EditingOptions::Count; ++i) QTest::newRow(EditingOptions::keys[i].name) << i;
    }
    void eachBoxIsStoredAtOnceAndReachesTheOtherTab()
    {
        QFETCH(int, option);
        // The first tab is kept as other, and view moves to the second so that the helpers open
        // the dialog there.
        Main_mobile *other = view;
        view = host->addEditorTab();
        openFromMenu();
        // Made after the dialog is open, so the count of one covers the click alone.
        QSignalSpy changed(view, &Main_mobile::editingOptionsChanged);
        QCheckBox *box = partOf<EditingOptionsDialog>(view)->boxes[option];
        // Read rather than assumed, as the defaults differ: option 1 starts ticked and must end
        // false, option 0 the other way round.
        const bool before = box->isChecked();
        box->click();
        QCOMPARE(changed.count(), 1);
        QCOMPARE(view->editing().on[option], !before);
        // Flushed: another run reads it.
        QCOMPARE(stored()->boolean(EditingOptions::keys[option].name), std::optional<bool>(!before));
        // The tab in the background still holds the old value; selecting it and letting its events
        // run makes it take up the new one.
        QCOMPARE(other->editing().on[option], before);
        host->tabs.setSelectedIndex(0);
        QCoreApplication::processEvents();
        QCOMPARE(other->editing().on[option], !before);
    }

    void wrongTypesReadAsDefaults_data()
    {
        QTest::addColumn<QString>("value");
        QTest::newRow("text") << "big";
        QTest::newRow("number") << "1";
        QTest::newRow("empty") << "";
        // Reading is case sensitive, so even a correctly spelled word in capitals falls back to
        // the default.
        QTest::newRow("upper case") << "TRUE";
    }
    void wrongTypesReadAsDefaults()
    {
        QFETCH(QString, value);
        SettingsStore &store = host->store;
        for (const auto &key : EditingOptions::keys) store.setValue(key.name, value);
        store.flush();
        const EditingOptions read = EditingOptions::read(*stored());
        QCOMPARE(read, EditingOptions());
        QVERIFY(read.matchBracket() && !read.autoIndent() && !read.closePairs() && !read.lineNumbers());
    }

    void frenchLabels()
    {
        // Replaces the host that init() made, so view points into the old one until it is set
        // again on the next line.
        host = FakeHost::shown("fr");
        view = host->addEditorTab();
        openFromMenu();
        QCOMPARE(dialog()->accessibleName(), QString::fromUtf8("Options d'édition"));
        const QStringList labels{QString::fromUtf8("Numéros de ligne"), QString::fromUtf8("Parenthèse correspondante"),
                                 QString::fromUtf8("Indentation automatique"),
                                 QString::fromUtf8("Fermer parenthèses et guillemets"),
                                 QString::fromUtf8("Erreurs de syntaxe")};
        for (int i = 0; i < EditingOptions::Count; ++i) QCOMPARE(partOf<EditingOptionsDialog>(view)->boxes[i]->text(), labels[i]);
        QCOMPARE(partOf<EditingOptionsDialog>(view)->openButton->accessibleName(), QString::fromUtf8("Options d'édition"));
        installTranslator("en");
    }
};

QTEST_MAIN(TestEditingOptionsView)
#include "tst_editingoptionsview.moc"
