#include "BuildSettings.h"
#include "FakeHost.h"
#include "platform/Metrics.h"
#include "views/DialogPlacement.h"

#include <QAccessible>
#include <QApplication>
#include <QListWidget>
#include <QSignalSpy>
#include <QTest>

class TestEditorFrame : public QObject
{
    Q_OBJECT
    std::unique_ptr<FakeHost> host;
    ScriptedHalf **tokenizer = nullptr;

    static QString answer(quint32 num, const QString &varRanges)
    {
        QStringList categories(14, "[]");
        categories[5] = varRanges;
        return QString("num=%1&json=[%2]").arg(num).arg(categories.join(','));
    }

private slots:
    void initTestCase() { tokenizer = ScriptedHalf::install(BuildSettings::tokenizerId); }

    void init()
    {
        host = FakeHost::shown();
    }
    void cleanup() { host.reset(); }

    void firstStartWritesDefaults()
    {
        QVERIFY(!host->store.contains("colo1"));
        Main_mobile *view = host->addEditorTab();
        QVERIFY(view && view->isCreationComplete());
        SettingsStore reread(host->dir.filePath("memoPositions.ini"));
        const QList<QPair<QString, quint32>> colours{{"colo1", 0x5C77C8}, {"colo2", 0x45A173}, {"colo3", 0xA82929},
                                                     {"colo4", 0x0E9E0F}, {"colo5", 0x5D7DFC}, {"colo6", 0xFFA400},
                                                     {"coloBGC", 0}};
        for (const auto &[key, colour] : colours) QCOMPARE(reread.colour(key), colour);
        QCOMPARE(reread.boolean("coloACP"), true);
        QCOMPARE(view->are->palette().color(QPalette::Base), QColor(0x414141));
        QCOMPARE(view->are->palette().color(QPalette::Text), QColor(Qt::white));
        QCOMPARE(view->xmlCodeHinting->defaultFormat().foreground().color(), QColor(Qt::white));
    }

    void storedColoursAreKeptAndLightSchemeApplied()
    {
        host->store.setValue("colo3", 0x123456u);
        host->store.setValue("coloBGC", 0xFFFFFFu);
        host->store.setValue("coloACP", false);
        Main_mobile *view = host->addEditorTab();
        QCOMPARE(host->store.colour("colo3"), 0x123456u);
        QCOMPARE(host->store.boolean("coloACP"), false);
        QCOMPARE(view->are->palette().color(QPalette::Base), QColor(Qt::white));
        QCOMPARE(view->are->palette().color(QPalette::Text), QColor(Qt::black));
    }

    void startTextComesFromHandOverOrSnapshot()
    {
        host->txt = "let a = 1;\rlet b = 2;";
        Main_mobile *view = host->addEditorTab();
        QCOMPARE(view->are->text(), host->txt);
        QCOMPARE(view->are->lineCount(), 2);

        auto *navigator = new MyViewNavigator;
        navigator->pushView(Main_mobile::viewKind, QVariantMap{{"are", "restored"}, {"btPrev", true}});
        host->tabs.addTab(navigator);
        host->tabs.setSelectedIndex(1);
        QCoreApplication::processEvents();
        auto *restored = qobject_cast<Main_mobile *>(navigator->activeView());
        QCOMPARE(restored->are->text(), QString("restored"));
        QVERIFY(restored->bar->btPrev->isEnabled());
        QVERIFY(!restored->bar->btNext->isEnabled());
    }

    void menuRowsFollowTheTabBar()
    {
        Main_mobile *view = host->addEditorTab();
        QCOMPARE(view->dialogs->list->count(), 13);
        QCOMPARE(view->dialogs->list->item(12)->text(), QString("Privacy Policy"));
        QCOMPARE(view->langFerm, view->strings.langApp);
        host->showTB = true;
        host->tabBarHeight = 44;
        view->ucAc();
        QCOMPARE(view->dialogs->list->count(), 14);
        QCOMPARE(view->dialogs->list->item(12)->text(), QString("All close"));
        QCOMPARE(view->dialogs->list->item(13)->text(), QString("Privacy Policy"));
        QCOMPARE(view->langFerm, view->strings.langTab);
        QCOMPARE(view->tabBarHeight, 44);
        QVERIFY(host->tabs.isTabBarVisible());
        host->showTB = false;
        view->ucAc();
        QCOMPARE(view->dialogs->list->count(), 13);
        QCOMPARE(view->tabBarHeight, 0);
        QVERIFY(!host->tabs.isTabBarVisible());
    }

    void statesChooseTheActionBar_data()
    {
        QTest::addColumn<QString>("state");
        QTest::addColumn<QStringList>("actions");
        QTest::addColumn<bool>("titleShown");
        QTest::newRow("initial") << "initialState" << QStringList{"Search", "Undo", "Redo", "Menu"} << true;
        QTest::newRow("search") << "explorState" << QStringList{"Search", "Search options", "Search", "Menu"} << true;
        QTest::newRow("replace") << "replState"
                                 << QStringList{"Search field", "Replacement field", "Replace next", "Replace all", "Menu"}
                                 << false;
    }
    void statesChooseTheActionBar()
    {
        QFETCH(QString, state);
        Main_mobile *view = host->addEditorTab();
        view->setCurrentState(state);
        QStringList names;
        for (QWidget *widget : view->navigator()->actionBar()->actionContent()) names << widget->accessibleName();
        QTEST(names, "actions");
        QTEST(view->navigator()->actionBar()->titleContent().contains(view->bar->title), "titleShown");
    }

    void replaceRowEntersAndLeavesReplaceState()
    {
        Main_mobile *view = host->addEditorTab();
        view->listChange(MenuRows::Replace);
        QCOMPARE(view->currentState(), QString("replState"));
        QCOMPARE(view->dialogs->list->item(4)->text(), QString("Exit replace"));
        view->listChange(MenuRows::Replace);
        QCOMPARE(view->currentState(), QString("initialState"));
        QCOMPARE(view->dialogs->list->item(4)->text(), QString("Replace"));
    }

    void titleLinesFollowDensityAndOrientation_data()
    {
        QTest::addColumn<int>("dpi");
        QTest::addColumn<QString>("orientation");
        QTest::addColumn<int>("lines");
        // The name is never broken in two: a narrow bar sets it smaller.
        QTest::newRow("160 upright") << 160 << "default" << 1;
        QTest::newRow("160 sideways") << 160 << "rotatedLeft" << 1;
        QTest::newRow("320 upright") << 320 << "default" << 1;
    }
    void titleLinesFollowDensityAndOrientation()
    {
        Device device;
        QFETCH(int, dpi);
        QFETCH(QString, orientation);
        device.dpi = dpi;
        device.orientation = orientation;
        Device::setCurrent(device);
        Main_mobile *view = host->addEditorTab();
        QTEST(int(view->bar->title->text().count('\n')) + 1, "lines");
    }

    void consentIsRequestedOncePerRun()
    {
        Main_mobile *first = host->addEditorTab();
        QVERIFY(host->hasAlert);
        QVERIFY(!first->dialogs->myAlert()->isOpen()); // the hidden menu was closed by the request
        host->addEditorTab();
        QCOMPARE((*host->umpHalf)->functions(), QStringList{"userMessagingPlatform"});
        (*host->umpHalf)->send("SUCCESS", "");
        QCoreApplication::processEvents();
        QCOMPARE(host->bannerShows, 1);
    }

    void privacyRowOpensThePageWhenTheFormIsNotRequired_data()
    {
        QTest::addColumn<QString>("language");
        QTest::addColumn<QString>("message");
        QTest::addColumn<QString>("opened");
        const QString notRequired = R"({"message":"Privacy options form is not required. No form."})";
        QTest::newRow("english") << "en" << notRequired << "https://kordane.app/privacy_policy/Kordane/";
        QTest::newRow("french") << "fr" << notRequired << "https://kordane.app/privacy_policy/Kordane/fr/";
        QTest::newRow("french of France") << "fr_FR" << notRequired << "https://kordane.app/privacy_policy/Kordane/fr/";
        QTest::newRow("french of Canada") << "fr-CA" << notRequired << "https://kordane.app/privacy_policy/Kordane/fr/";
        QTest::newRow("english of Britain") << "en_GB" << notRequired << "https://kordane.app/privacy_policy/Kordane/";
        QTest::newRow("other error") << "en" << R"({"message":"Network unreachable"})" << "";
    }
    void privacyRowOpensThePageWhenTheFormIsNotRequired()
    {
        QFETCH(QString, language);
        QFETCH(QString, message);
        Device device;
        device.language = language;
        Device::setCurrent(device);
        Main_mobile *first = host->addEditorTab();
        Main_mobile *second = host->addEditorTab();
        second->listChange(second->dpcol.count() - 1);
        QVERIFY((*host->umpHalf)->functions().contains("umpShowPrivacyOptionsForm"));
        (*host->umpHalf)->send("ERROR", message);
        QCoreApplication::processEvents();
        QFETCH(QString, opened);
        QCOMPARE(host->openedAddresses.value(0).toString(), opened);
        Q_UNUSED(first);
    }

    void dialogsOpenCentredAndStayCentred()
    {
        Main_mobile *view = host->addEditorTab();
        view->showMessage("Syntax Error");
        PopUp *box = view->dialogs->dialog("alertRech");
        QVERIFY(box->isOpen() && box->isVisible());
        const int actionBar = view->navigator()->actionBar()->height();
        const QPoint expected = centeredDialogPosition(view->navigator()->size(), actionBar, 50, 0, box->size());
        QCOMPARE(box->pos(), expected);
        box->move(0, 0); // a move of a kept-centred dialog puts it back
        QCOMPARE(box->pos(), expected);
        host->tabs.resize(854, 480);
        QCoreApplication::processEvents();
        QCOMPARE(box->pos(), centeredDialogPosition(view->navigator()->size(), actionBar, 50, 0, box->size()));
        QTest::mouseClick(view->dialogs->alertRechButton, Qt::LeftButton);
        QVERIFY(!box->isOpen());
    }

    void everyDialogExistsWithItsModality()
    {
        Main_mobile *view = host->addEditorTab();
        QCOMPARE(view->dialogs->all().size(), 17);
        for (const auto &frame : EditorDialogs::frames()) {
            PopUp *popUp = view->dialogs->dialog(frame.name);
            QVERIFY2(popUp, frame.name);
            view->dialogs->open(frame.name);
            QVERIFY(popUp->isOpen());
            QCOMPARE(popUp->isModal(), frame.modal);
            popUp->close();
        }
    }

    // Screen readers read a dialog's heading or message, in the current language.
    void dialogsAreNamedByTheirTexts_data()
    {
        QTest::addColumn<QString>("language");
        QTest::newRow("en") << "en";
        QTest::newRow("fr") << "fr";
    }
    void dialogsAreNamedByTheirTexts()
    {
        QFETCH(QString, language);
        installTranslator(language);
        Main_mobile *first = host->addEditorTab();
        Main_mobile *view = host->addEditorTab();
        QCoreApplication::processEvents();
        for (const auto &frame : EditorDialogs::frames()) {
            const QString name = view->dialogs->dialog(frame.name)->accessibleName();
            QVERIFY2(!name.isEmpty() && name != frame.name, frame.name);
        }
        QCOMPARE(view->dialogs->dialog("myAlertReopen")->accessibleName(), view->strings.langReopen);
        view->ucAc();
        QCOMPARE(view->dialogs->dialog("myAlertFerm")->accessibleName(), view->langFerm);
        view->showMessage(view->strings.langErrSyntax);
        QCOMPARE(view->dialogs->dialog("alertRech")->accessibleName(), view->strings.langErrSyntax);
        if (language == "fr") QCOMPARE(view->dialogs->dialog("alertRech")->accessibleName(), QString("Erreur de syntaxe"));
        installTranslator("en");
        Q_UNUSED(first);
    }

    // Messages are laid out vpopLab wide (within the screen) with the gap spacing; the title is
    // bold in every tab's action bar.
    void messagesAndTitleFollowTheDevice_data()
    {
        QTest::addColumn<int>("dpi");
        QTest::addColumn<QString>("orientation");
        QTest::addColumn<QSize>("screen");
        QTest::newRow("160 dpi upright") << 160 << "default" << QSize(480, 854);
        QTest::newRow("160 dpi sideways") << 160 << "rotatedLeft" << QSize(854, 480);
        QTest::newRow("320 dpi upright") << 320 << "default" << QSize(1080, 1920);
    }
    void messagesAndTitleFollowTheDevice()
    {
        QFETCH(int, dpi);
        QFETCH(QString, orientation);
        QFETCH(QSize, screen);
        Device device;
        device.dpi = dpi;
        device.orientation = orientation;
        Device::setCurrent(device);
        host->tabs.resize(screen);
        // The application's style sheet colours the title: it must not take its font away.
        qApp->setStyleSheet("#actionBar QLabel#title { color: white; }");
        Main_mobile *first = host->addEditorTab();
        Main_mobile *view = host->addEditorTab();
        QCoreApplication::processEvents();
        const EditorMetrics metrics = EditorMetrics::forDevice(device);
        for (Main_mobile *each : {first, view}) {
            for (QLabel *text : {each->dialogs->fermText, each->dialogs->alertRechText, each->dialogs->reopenText}) {
                const int room = screen.width() - 2 * dp(16) - 2 * int(metrics.gap);
                QCOMPARE(text->width(), std::min(int(metrics.vpopLab), room));
            }
            QCOMPARE(each->dialogs->dialog("myAlertFerm")->contentLayout()->spacing(), int(metrics.gap));
            each->bar->title->ensurePolished();
            QVERIFY(each->bar->title->font().bold());
        }
        qApp->setStyleSheet({});
    }

    void outsidePressClosesTheMenu()
    {
        Main_mobile *view = host->addEditorTab();
        QTest::mouseClick(view->bar->menuButton, Qt::LeftButton);
        PopUp *menu = view->dialogs->myAlert();
        QVERIFY(menu->isOpen() && menu->isVisible());
        QWidget *shade = host->tabs.findChild<QWidget *>("myAlertShade");
        QVERIFY(shade);
        QTest::mouseClick(shade, Qt::LeftButton, {}, QPoint(2, shade->height() - 2));
        QVERIFY(!menu->isOpen());
    }

    void deactivationSnapshotsAndPairsTheSave()
    {
        Main_mobile *view = host->addEditorTab("a.js");
        view->are->setText("typed");
        host->hasSoSave = false;
        host->tabs.setActive(false);
        const QVariantMap snapshot = view->data().toMap();
        QCOMPARE(snapshot.value("are").toString(), QString("typed"));
        QCOMPARE(snapshot.value("fileEnr").toString(), QString("a.js"));
        QCOMPARE(snapshot.value("save").toBool(), true);
        QVERIFY(!snapshot.contains("dir"));
        QCOMPARE(host->saves, 0);
        QVERIFY(host->hasSoSave);
    }

    void undoRecordsTheTypingBeforeItSteps()
    {
        Main_mobile *view = host->addEditorTab();
        QApplication::setActiveWindow(&host->tabs);
        QTest::mouseClick(view->are->viewport(), Qt::LeftButton, {}, QPoint(5, 5));
        QTest::keyClicks(view->are, "ab");
        QVERIFY(view->bar->btPrev->isEnabled());
        QTest::mouseClick(view->bar->btPrev, Qt::LeftButton);
        QCOMPARE(view->are->text(), QString());
        QVERIFY(!view->bar->btPrev->isEnabled());
        QVERIFY(view->bar->btNext->isEnabled());
        QTest::mouseClick(view->bar->btNext, Qt::LeftButton);
        QCOMPARE(view->are->text(), QString("ab"));
        QCOMPARE(view->are->selectionActivePosition(), 2);
        QVERIFY(view->are->hasFocus());
    }

    void colouringFollowsTheText()
    {
        Main_mobile *view = host->addEditorTab();
        ScriptedHalf *half = *tokenizer;
        QVERIFY(half);
        QCOMPARE(half->calls.back().function, QString("getThreadTF"));
        QCOMPARE(half->calls.back().args.value(1).toUInt(), view->num());
        QTest::keyClicks(view->are, "var x");
        const quint32 latest = view->num();
        QCOMPARE(half->calls.back().args.value(0).toString(), QString("var x"));
        QCOMPARE(half->calls.back().args.value(1).toUInt(), latest);

        half->send("CHANGE", answer(latest - 1, "[[0,5]]")); // stale: dropped
        QCoreApplication::processEvents();
        QVERIFY(view->colourField->formats(0, 5).isEmpty());
        view->rechDeb = 4;
        view->rechFin = 5;
        half->send("CHANGE", answer(latest, "[[0,3]]"));
        QCoreApplication::processEvents();
        const auto ranges = view->colourField->formats(0, 5);
        QCOMPARE(ranges.size(), 2);
        QCOMPARE(ranges[0].start, 0);
        QCOMPARE(ranges[0].length, 3);
        QCOMPARE(ranges[0].format.foreground().color(), QColor(0x5D7DFC));
        // The search match is painted again once the colouring is over.
        QCOMPARE(ranges[1].start, 4);
        QCOMPARE(ranges[1].format.foreground().color(), QColor(0xFFFF00));
    }

    void frenchTexts_data()
    {
        QTest::addColumn<QString>("language");
        QTest::newRow("fr") << "fr";
        QTest::newRow("fr_FR") << "fr_FR";
        QTest::newRow("fr-CA") << "fr-CA";
    }
    void frenchTexts()
    {
        QFETCH(QString, language);
        installTranslator(language);
        Main_mobile *view = host->addEditorTab();
        QCOMPARE(view->dialogs->list->item(0)->text(), QString("Nouveau Fichier"));
        QCOMPARE(view->dialogs->list->item(3)->text(), QString("Enregistrer sous..."));
        QCOMPARE(view->dialogs->list->item(8)->text(), QString::fromUtf8("Auto-complétion"));
        QCOMPARE(view->dialogs->list->item(12)->text(), QString::fromUtf8("Politique de confidentialité"));
        QCOMPARE(view->strings.langOui, view->strings.langOn);
        QCOMPARE(view->strings.langNoRech, QString("Champ \"rechercher\" vide"));
        QCOMPARE(view->strings.langApp,
                 QString("Vous allez fermer l'application, voulez-vous enregistrer le fichier ?"));
        installTranslator("en");
    }
    // The document and the replace state's two fields are texts a screen reader reads and
    // edits; its edits go the way of typing, so that undo takes them back.
    void textControlsAreEditableTextsToReaders()
    {
        host->txt = "let a;\rlet b;";
        Main_mobile *view = host->addEditorTab();
        for (TextArea *area : {view->are, view->search->termField, view->search->replacementField}) {
            QAccessibleInterface *accessible = QAccessible::queryAccessibleInterface(area);
            QCOMPARE(accessible->role(), QAccessible::EditableText);
            QVERIFY(accessible->textInterface() && accessible->editableTextInterface());
        }
        QApplication::setActiveWindow(&host->tabs);
        QTest::mouseClick(view->are->viewport(), Qt::LeftButton, {}, QPoint(5, 5));
        QAccessibleInterface *document = QAccessible::queryAccessibleInterface(view->are);
        QCOMPARE(document->text(QAccessible::Name), QString("Document"));
        QCOMPARE(document->textInterface()->text(0, 6), QString("let a;"));
        document->editableTextInterface()->replaceText(4, 5, "x\ny");
        QCOMPARE(view->are->text(), QString("let x\ry;\rlet b;"));
        QVERIFY(view->bar->btPrev->isEnabled());
        QTest::mouseClick(view->bar->btPrev, Qt::LeftButton);
        QCOMPARE(view->are->text(), host->txt);
    }

    // A screen reader keeps the rows it has read; after the rows change, each must still be
    // reported where it is drawn, under its own label.
    void menuRowsAreReportedWhereTheyAreDrawn_data()
    {
        QTest::addColumn<bool>("tabBarShown");
        QTest::addColumn<bool>("replaceState");
        QTest::addColumn<int>("rows");
        QTest::newRow("one tab") << false << false << 13;
        QTest::newRow("tab bar shown") << true << false << 14;
        QTest::newRow("tab bar shown and hidden") << false << false << 13;
        QTest::newRow("replace state") << false << true << 13;
    }
    void menuRowsAreReportedWhereTheyAreDrawn()
    {
        QFETCH(bool, tabBarShown);
        QFETCH(bool, replaceState);
        QFETCH(int, rows);
        Main_mobile *view = host->addEditorTab();
        QListWidget *list = view->dialogs->list;
        QAccessibleInterface *menu = QAccessible::queryAccessibleInterface(list);
        QTest::mouseClick(view->bar->menuButton, Qt::LeftButton);
        for (int i = 0; i < menu->childCount(); ++i) QVERIFY(menu->child(i)->rect().isValid());
        view->dialogs->myAlert()->close();

        host->showTB = true;
        host->tabBarHeight = 44;
        view->ucAc();
        if (!tabBarShown) {
            host->showTB = false;
            view->ucAc();
        }
        if (replaceState) view->listChange(MenuRows::Replace);
        QTest::mouseClick(view->bar->menuButton, Qt::LeftButton);
        QCOMPARE(list->count(), rows);
        QCOMPARE(menu->childCount(), rows);
        for (int i = 0; i < rows; ++i) {
            const QRect drawn = list->visualItemRect(list->item(i));
            QAccessibleInterface *row = menu->child(i);
            QCOMPARE(row->text(QAccessible::Name), view->dpcol.rows()[i].label);
            QCOMPARE(row->rect(), QRect(list->viewport()->mapToGlobal(drawn.topLeft()), drawn.size()));
        }
    }
};

QTEST_MAIN(TestEditorFrame)
#include "tst_editorframe.moc"
