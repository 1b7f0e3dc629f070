#include "../frame/FakeHost.h"
#include "platform/FrameTicker.h"
#include "BuildSettings.h"

#include "views/search/SearchOptionBoxes.h"

#include <QApplication>
#include <QCheckBox>
#include <QLabel>
#include <QTest>

// Search and replace through a real editor view: the action bar, the pop-ups, the text area,
// the message box, the colouring requests and the history.
class TestSearchView : public QObject
{
    Q_OBJECT
    std::unique_ptr<FakeHost> host;
    ScriptedHalf **tokenizer = nullptr;

    Main_mobile *openView(const QString &text)
    {
        host->txt = text;
        Main_mobile *view = host->addEditorTab("a.js");
        QApplication::setActiveWindow(&host->tabs);
        return view;
    }
    static PopUp *box(Main_mobile *view) { return view->dialogs->dialog("alertRech"); }
    static QString message(Main_mobile *view)
    {
        return box(view)->isOpen() ? view->dialogs->alertRechText->text() : QString();
    }
    // The yellow ranges painted in a line (from 0), as "start+length".
    static QStringList highlights(Main_mobile *view, int line)
    {
        const QString text = view->are->text().toString();
        int begin = 0;
        for (int i = 0; i < line; ++i) begin = int(text.indexOf('\r', begin)) + 1;
        const qsizetype lineBreak = text.indexOf('\r', begin);
        const int end = int(lineBreak < 0 ? text.size() : lineBreak);
        QStringList result;
        for (const auto &range : view->colourField->formats(begin, end))
            if (range.format.foreground().color() == QColor(0xFFFF00))
                result << QString("%1+%2").arg(range.start).arg(range.length);
        return result;
    }
    void answerLatest(Main_mobile *view)
    {
        (*tokenizer)->send("CHANGE", QString("num=%1&json=[%2]").arg(view->num()).arg(QStringList(14, "[]").join(',')));
        QCoreApplication::processEvents();
    }
    static void press(QWidget *widget) { QTest::mouseClick(widget, Qt::LeftButton); }
    // A text above the worker's threshold: the line over and over.
    static constexpr QStringView hugeLine = u"let needle = 1;\r";
    static QString hugeText() { return hugeLine.toString().repeated(int(SearchCommands::workerThreshold / hugeLine.size()) + 1); }
    // The huge text in a view, the caret placed, "needle" typed into the search field.
    Main_mobile *searchHugeText(int caret)
    {
        Main_mobile *view = openView(hugeText());
        press(view->bar->btRech);
        view->are->selectRange(caret, caret);
        QTest::keyClicks(view->bar->txtRech, "needle");
        return view;
    }

private slots:
    void initTestCase() { tokenizer = ScriptedHalf::install(BuildSettings::tokenizerId); }
    void init() { host = FakeHost::start(); }
    void cleanup() { host.reset(); }

    void enterStepsFromTheCaretAndKeepsTheSelection()
    {
        Main_mobile *view = openView("var a;\rvar b;\rvar c;");
        press(view->bar->btRech);
        QCOMPARE(view->currentState(), QString("explorState"));
        QVERIFY(view->bar->txtRech->hasFocus());
        view->are->selectRange(8, 9); // "a" of line 2
        const quint32 beforeTyping = view->num();
        QTest::keyClicks(view->bar->txtRech, "var");
        QCOMPARE(view->num(), beforeTyping + 3); // one colouring per change of the field
        QCOMPARE((*tokenizer)->calls.back().args.value(1).toUInt(), view->num());
        QVERIFY(!view->tfBool());

        QTest::keyClick(view->bar->txtRech, Qt::Key_Return);
        QCOMPARE(highlights(view, 2), QStringList{"0+3"}); // painted at once
        QCOMPARE(view->rechDeb, 14);
        QCOMPARE(view->rechFin, 17);
        QCOMPARE(view->are->selectionAnchorPosition(), 8);
        QCOMPARE(view->are->selectionActivePosition(), 9);
        // The colouring it asked for ends with the match again.
        const quint32 request = view->num();
        QCOMPARE((*tokenizer)->calls.back().args.value(1).toUInt(), request);
        answerLatest(view);
        QCOMPARE(highlights(view, 2), QStringList{"0+3"});

        QTest::keyClick(view->bar->txtRech, Qt::Key_Return); // wraps to the first
        QCOMPARE(view->rechDeb, 0);
        QTest::keyClick(view->bar->txtRech, Qt::Key_Enter);
        QCOMPARE(view->rechDeb, 7);
        QCOMPARE(view->bar->txtRech->text(), QString("var")); // Enter typed nothing
        QVERIFY(!box(view)->isOpen());

        // An edit drops the highlight from the next repaint.
        QTest::keyClick(view->are, Qt::Key_X);
        QCOMPARE(view->rechDeb, -1);
        answerLatest(view);
        QCOMPARE(highlights(view, 1), QStringList{});
    }

    // The match stays yellow while a long answer is painted, not only once it ends.
    void theHighlightStaysThroughALongPainting()
    {
        FrameTicker::instance().setDriven(true);
        host->loopMax = 1;
        Main_mobile *view = openView(QStringList(400, "var a;").join('\r')); // far more than a screen
        press(view->bar->btRech);
        QTest::keyClicks(view->bar->txtRech, "var");
        QTest::keyClick(view->bar->txtRech, Qt::Key_Return);
        QCOMPARE(highlights(view, 0), QStringList{"0+3"});
        QStringList lists(14, "[]");
        QStringList keywords; // the match itself is one
        for (int line = 0; line < 400; ++line) keywords << QString("[%1,%2]").arg(line * 7).arg(line * 7 + 3);
        lists[5] = "[" + keywords.join(',') + "]";
        (*tokenizer)->send("CHANGE", QString("num=%1&json=[%2]").arg(view->num()).arg(lists.join(',')));
        QCoreApplication::processEvents();
        QCOMPARE(highlights(view, 0), QStringList{"0+3"});
        FrameTicker::instance().advance();
        QCOMPARE(highlights(view, 0), QStringList{"0+3"});
        FrameTicker::instance().setDriven(false);
    }

    void enterScrollsTheMatchIntoView()
    {
        QStringList lines(400, "let x = 1;");
        lines[350] = "let found = 2;";
        Main_mobile *view = openView(lines.join('\r'));
        view->are->selectRange(0, 0);
        press(view->bar->btRech);
        QTest::keyClicks(view->bar->txtRech, "found");
        QTest::keyClick(view->bar->txtRech, Qt::Key_Return);
        const int found = int(view->are->text().toString().indexOf("found"));
        QVERIFY(!view->are->characterRect(found).isEmpty());
        QVERIFY(!view->are->characterRect(found + 4).isEmpty());
        QCOMPARE(view->are->selectionActivePosition(), 0);
    }

    void enterAfterTheTextChangedByCodeHighlightsTheTerm()
    {
        Main_mobile *view = openView("ab xx ab");
        press(view->bar->btRech);
        QTest::keyClicks(view->bar->txtRech, "ab");
        QTest::keyClick(view->bar->txtRech, Qt::Key_Return);
        view->are->setText("xxxxx ab"); // as an undo or a reload does: no edit is reported
        view->are->selectRange(0, 0);
        QTest::keyClick(view->bar->txtRech, Qt::Key_Return);
        QCOMPARE(view->rechDeb, 6);
    }

    void enterWithoutAMatchSaysSo_data()
    {
        QTest::addColumn<QString>("language");
        QTest::addColumn<QString>("text");
        QTest::newRow("english") << "en" << "No result";
        QTest::newRow("french") << "fr" << "Pas de résultat";
    }
    void enterWithoutAMatchSaysSo()
    {
        QFETCH(QString, language);
        installTranslator(language);
        Main_mobile *view = openView("abc");
        press(view->bar->btRech);
        QTest::keyClicks(view->bar->txtRech, "abcd");
        QTest::keyClick(view->bar->txtRech, Qt::Key_Return);
        QTEST(message(view), "text");
        QVERIFY(!view->bar->txtRech->hasFocus());
        installTranslator("en");
    }

    void replaceModeFromASelection()
    {
        Main_mobile *view = openView("var a = 1;\rvar b = a;");
        view->listChange(MenuRows::Replace);
        QCOMPARE(view->currentState(), QString("replState"));
        QCOMPARE(view->dialogs->list->item(MenuRows::Replace)->text(), QString("Exit replace"));
        view->are->setFocus();
        view->are->selectRange(0, 3);
        press(view->bar->btRech2);
        PopUp *rech = view->dialogs->dialog("myAlertRech");
        QVERIFY(rech->isOpen() && !rech->isModal());
        QCOMPARE(view->search->termField->text(), QString("var"));
        QCOMPARE(view->search->replaceTerm, QString("var"));

        press(view->bar->btRepl);
        PopUp *repl = view->dialogs->dialog("myAlertRepl");
        QVERIFY(repl->isOpen() && !repl->isModal());
        QVERIFY(!rech->isOpen()); // a press outside closes the other one
        view->search->replacementField->setFocus();
        QTest::keyClicks(view->search->replacementField, "let");
        QCOMPARE(view->search->replacementText, QString("let"));
        press(view->bar->btRepl); // its own button closes it, and only that
        QVERIFY(!repl->isOpen());

        const int entries = int(view->history.undoArray().size());
        const quint32 before = view->num();
        press(view->bar->btReplTou);
        QCOMPARE(view->are->text(), QString("let a = 1;\rlet b = a;"));
        QCOMPARE(message(view), QString("Replace end"));
        QVERIFY(view->num() > before);
        QVERIFY(!view->record()->save);
        QCOMPARE(view->history.undoArray().back().txt, view->are->text());
        QVERIFY(view->history.undoArray().size() > entries);
        press(view->dialogs->alertRechButton);
        press(view->bar->btPrev);
        QCOMPARE(view->are->text(), QString("var a = 1;\rvar b = a;"));

        view->listChange(MenuRows::Replace);
        QCOMPARE(view->currentState(), QString("initialState"));
        QCOMPARE(view->dialogs->list->item(MenuRows::Replace)->text(), QString("Replace"));
    }

    void replaceOneSelectsThenReplaces()
    {
        Main_mobile *view = openView("a a");
        view->listChange(MenuRows::Replace);
        view->search->replaceTerm = "a";
        view->search->replacementText = "bb";
        view->are->selectRange(0, 0);
        press(view->bar->btReplSucc);
        QCOMPARE(view->are->selectedText(), QString("a"));
        QCOMPARE(view->are->selectionAnchorPosition(), 0);
        QVERIFY(view->are->hasFocus());
        QVERIFY(view->record()->save);
        const int entries = int(view->history.undoArray().size());
        const quint32 beforeReplacing = view->num();
        press(view->bar->btReplSucc);
        QCOMPARE(view->are->text(), QString("bb a"));
        QCOMPARE(view->num(), beforeReplacing + 1);
        QCOMPARE(view->are->selectedText(), QString("bb"));
        QCOMPARE(int(view->history.undoArray().size()), entries); // recorded on the next focus loss
        QVERIFY(!view->record()->save); // closing the tab must ask
        QVERIFY(!box(view)->isOpen());
        press(view->bar->btReplSucc);
        press(view->bar->btReplSucc);
        QCOMPARE(view->are->text(), QString("bb bb"));
        QCOMPARE(message(view), QString("Replace end"));
    }

    void replaceWithoutATermReopensTheTermPopUp_data()
    {
        QTest::addColumn<bool>("all");
        QTest::newRow("replace one") << false;
        QTest::newRow("replace all") << true;
    }
    void replaceWithoutATermReopensTheTermPopUp()
    {
        QFETCH(bool, all);
        Main_mobile *view = openView("abc");
        view->listChange(MenuRows::Replace);
        press(all ? view->bar->btReplTou : view->bar->btReplSucc);
        QCOMPARE(message(view), QString("Field \"search\" empty"));
        QVERIFY(!view->dialogs->dialog("myAlertRech")->isOpen());
        press(view->dialogs->alertRechButton);
        QVERIFY(!box(view)->isOpen());
        QVERIFY(view->dialogs->dialog("myAlertRech")->isOpen());
        QVERIFY(view->search->termField->hasFocus());
        QCOMPARE(view->are->text(), QString("abc"));
    }

    void replaceAllWithoutTheTermChangesNothing()
    {
        Main_mobile *view = openView("abc");
        view->listChange(MenuRows::Replace);
        view->search->replaceTerm = "abcd";
        const quint32 before = view->num();
        press(view->bar->btReplTou);
        QCOMPARE(message(view), QString("No result"));
        QCOMPARE(view->are->text(), QString("abc"));
        QVERIFY(view->history.undoArray().isEmpty());
        QCOMPARE(view->num(), before);
        QVERIFY(view->record()->save);
    }

    void enteringReplaceModeDropsTheHighlight()
    {
        Main_mobile *view = openView("ab ab");
        press(view->bar->btRech);
        QTest::keyClicks(view->bar->txtRech, "ab");
        QTest::keyClick(view->bar->txtRech, Qt::Key_Return);
        QVERIFY(view->tfBool());
        const quint32 before = view->num();
        view->listChange(MenuRows::Replace);
        QVERIFY(!view->tfBool());
        QCOMPARE(view->num(), before + 1);
        answerLatest(view);
        QCOMPARE(highlights(view, 0), QStringList{});
    }

    void controlsAreNamedInTheirLanguage_data()
    {
        QTest::addColumn<QString>("language");
        QTest::addColumn<QStringList>("names");
        QTest::newRow("english") << "en"
                                 << QStringList{"Search term", "Replacement", "Search for", "Replace with",
                                                "Search options", "Search options", "Match case", "Whole word",
                                                "Regular expression", "Match case"};
        QTest::newRow("french") << "fr"
                                << QStringList{"Texte à rechercher", "Texte de remplacement", "Rechercher",
                                               "Remplacer par", "Options de recherche", "Options de recherche",
                                               "Respecter la casse", "Mot entier", "Expression régulière",
                                               "Respecter la casse"};
    }
    void controlsAreNamedInTheirLanguage()
    {
        QFETCH(QString, language);
        installTranslator(language);
        Main_mobile *view = openView("");
        const QStringList names{view->search->termField->accessibleName(), view->search->replacementField->accessibleName(),
                                view->dialogs->dialog("myAlertRech")->accessibleName(),
                                view->dialogs->dialog("myAlertRepl")->accessibleName(),
                                view->bar->btOpts->accessibleName(),
                                view->dialogs->dialog("myAlertOpts")->accessibleName(),
                                view->search->optionBoxes->matchCase->accessibleName(),
                                view->search->optionBoxes->wholeWord->accessibleName(),
                                view->search->optionBoxes->regularExpression->accessibleName(),
                                view->search->termOptionBoxes->matchCase->accessibleName()};
        QTEST(names, "names");
        installTranslator("en");
    }
    // The options: off the store, shown in both places, written back at once.
    void optionsAreKeptInTheStore()
    {
        host->store.setValue("searchWholeWord", true);
        Main_mobile *view = openView("var vars");
        SearchOptionBoxes *boxes = view->search->optionBoxes;
        QVERIFY(boxes->matchCase->isChecked() && boxes->wholeWord->isChecked());
        QVERIFY(!boxes->regularExpression->isChecked());
        press(view->bar->btRech);
        QVERIFY(view->bar->btOpts->isVisible());
        press(view->bar->btOpts);
        PopUp *opts = view->dialogs->dialog("myAlertOpts");
        QVERIFY(opts->isOpen() && !opts->isModal());
        press(boxes->matchCase);
        QCOMPARE(host->store.boolean("searchMatchCase"), std::optional<bool>(false));
        QVERIFY(!view->search->termOptionBoxes->matchCase->isChecked());
        QVERIFY(opts->isOpen());
        press(view->bar->btOpts);
        QVERIFY(!opts->isOpen());
        view->search->termOptionBoxes->regularExpression->click();
        QCOMPARE(host->store.boolean("searchRegExp"), std::optional<bool>(true));
        QVERIFY(boxes->regularExpression->isChecked());
        // What the store holds is on disk: a new view reads it.
        SettingsStore again(host->dir.filePath("memoPositions.ini"));
        QCOMPARE(SearchOptionBoxes::stored(again), (SearchOptions{false, true, true}));
    }

    // "place / count" at the end of the search field, following Enter, the options and the text.
    void theCountFollowsTheSearch()
    {
        Main_mobile *view = openView("Var var\rvar");
        QLabel *count = view->search->count;
        press(view->bar->btRech);
        QCOMPARE(count->text(), QString());
        QTest::keyClicks(view->bar->txtRech, "var");
        QCOMPARE(count->text(), QString("0 / 2"));
        view->are->selectRange(0, 0);
        QTest::keyClick(view->bar->txtRech, Qt::Key_Return);
        QCOMPARE(count->text(), QString("1 / 2"));
        QTest::keyClick(view->bar->txtRech, Qt::Key_Return);
        QCOMPARE(count->text(), QString("2 / 2"));
        view->search->setOptions({false, false, false});
        QCOMPARE(count->text(), QString("0 / 3"));
        view->are->setFocus();
        view->are->selectRange(0, 0);
        QTest::keyClicks(view->are, "var ");
        QCOMPARE(count->text(), QString("0 / 4"));
        QTest::keyClicks(view->bar->txtRech, "x");
        QCOMPARE(count->text(), QString("0 / 0"));
        QVERIFY(count->isVisible());
        QCOMPARE(count->accessibleName(), QString("0 / 0"));
    }

    // A regular expression is searched on the worker: the count waits, Enter steps once the
    // first match is known, and replace all uses the groups.
    void regularExpressionSearchAndReplace()
    {
        Main_mobile *view = openView("a1 b22\rc333");
        view->search->setOptions({true, false, true});
        QLabel *count = view->search->count;
        press(view->bar->btRech);
        QTest::keyClicks(view->bar->txtRech, "([a-z])(\\d+)");
        QCOMPARE(count->text(), QString("…"));
        QTRY_COMPARE(count->text(), QString("0 / 3"));
        view->are->selectRange(2, 2);
        QTest::keyClick(view->bar->txtRech, Qt::Key_Return);
        QTRY_COMPARE(view->rechDeb, 3);
        QCOMPARE(view->rechFin, 6);
        QTRY_COMPARE(count->text(), QString("2 / 3"));

        view->listChange(MenuRows::Replace);
        view->search->replaceTerm = "([a-z])(\\d+)";
        view->search->replacementText = "\\2\\1";
        press(view->bar->btReplTou);
        QTRY_COMPARE(view->are->text(), QString("1a 22b\r333c"));
        QCOMPARE(message(view), QString("Replace end"));
        QCOMPARE(view->history.undoArray().back().txt, view->are->text());
    }

    // The matcher's limit stops the search part-way: the count and a message say so, and replace
    // all refuses the partial list, changing nothing.
    void aStoppedSearchSaysSoAndReplacesNothing_data()
    {
        QTest::addColumn<QString>("language");
        QTest::addColumn<QString>("stopped");
        QTest::addColumn<QString>("refused");
        QTest::newRow("english") << "en" << "The regular expression takes too long: search stopped"
                                 << "The search stopped before the end of the text: nothing is replaced";
        QTest::newRow("french") << "fr" << "L'expression régulière prend trop de temps : recherche arrêtée"
                                << "La recherche s'est arrêtée avant la fin du texte : rien n'est remplacé";
    }
    void aStoppedSearchSaysSoAndReplacesNothing()
    {
        QFETCH(QString, language);
        installTranslator(language);
        const QString text = "a b;\r// " + QString("abc ").repeated(30) + "\rc;";
        Main_mobile *view = openView(text);
        view->search->setOptions({true, false, true});
        press(view->bar->btRech);
        view->bar->txtRech->setText("(\\w+\\s?)+;");
        QTRY_COMPARE(view->search->count->text(), QString("0 / 1+"));
        QTEST(message(view), "stopped");
        press(view->dialogs->alertRechButton);
        // Enter steps through what was found before the search stopped.
        view->bar->txtRech->setFocus();
        view->are->selectRange(0, 0);
        QTest::keyClick(view->bar->txtRech, Qt::Key_Return);
        QCOMPARE(view->rechDeb, 0);
        QCOMPARE(view->rechFin, 4);
        QCOMPARE(view->search->count->text(), QString("1 / 1+"));
        view->listChange(MenuRows::Replace);
        view->search->replaceTerm = "(\\w+\\s?)+;";
        view->search->replacementText = "<\\0>";
        press(view->bar->btReplTou);
        QTRY_VERIFY(box(view)->isOpen());
        QTEST(message(view), "refused");
        QCOMPARE(view->are->text(), text);
        QVERIFY(view->history.undoArray().isEmpty());
        QVERIFY(view->record()->save);
        installTranslator("en");
    }

    // Replace one visits each occurrence it started from once, never one it inserted, and ends.
    void replaceOneEndsAfterEachOccurrenceOnce()
    {
        Main_mobile *view = openView("a a a");
        view->listChange(MenuRows::Replace);
        view->search->replaceTerm = "a";
        view->search->replacementText = "ab";
        view->are->selectRange(0, 0);
        for (int i = 0; i < 6; ++i) {
            QVERIFY(!box(view)->isOpen());
            press(view->bar->btReplSucc);
        }
        QCOMPARE(view->are->text(), QString("ab ab ab"));
        QCOMPARE(message(view), QString("Replace end"));
    }

    void invalidExpressionSearchesNothing()
    {
        Main_mobile *view = openView("a\\b");
        view->search->setOptions({true, false, true});
        press(view->bar->btRech);
        QTest::keyClicks(view->bar->txtRech, "\\");
        QCOMPARE(view->search->count->text(), QString("—"));
        QCOMPARE(view->search->optionBoxes->error->text(), QString("Invalid regular expression: \\ at end of pattern (1)"));
        QTest::keyClick(view->bar->txtRech, Qt::Key_Return);
        QCOMPARE(message(view), QString("Invalid regular expression: \\ at end of pattern (1)"));
        QVERIFY(!view->tfBool());
        press(view->dialogs->alertRechButton);
        view->listChange(MenuRows::Replace);
        view->search->replaceTerm = "(";
        press(view->bar->btReplTou);
        QVERIFY(message(view).startsWith("Invalid regular expression: "));
        QCOMPARE(view->are->text(), QString("a\\b"));
    }

    // Above the threshold the list is built on the worker from a copy of the text; an edit
    // while it runs starts it again on the new text, and only that count is shown.
    void hugeTextsAreSearchedOnTheWorker()
    {
        const QString text = hugeText();
        Main_mobile *view = searchHugeText(0);
        QLabel *count = view->search->count;
        QCOMPARE(count->text(), QString("…"));
        view->are->setFocus();
        view->are->selectRange(0, 0);
        QTest::keyClicks(view->are, "needle ");
        const int expected = int(text.size() / hugeLine.size()) + 1;
        QTRY_COMPARE(count->text(), QString("0 / %1").arg(expected));
        view->bar->txtRech->setFocus();
        view->are->selectRange(8, 8);
        QTest::keyClick(view->bar->txtRech, Qt::Key_Return);
        QCOMPARE(view->rechDeb, 11);
        QCOMPARE(count->text(), QString("2 / %1").arg(expected));
    }

    // Enter before the list is ready steps to the first match after the caret; the highlight
    // lands only where the current text holds the term.
    void enterOnAHugeTextStepsBeforeTheListIsReady()
    {
        Main_mobile *view = searchHugeText(20);
        QTest::keyClick(view->bar->txtRech, Qt::Key_Return);
        QTRY_COMPARE(view->rechDeb, 20);
        QTRY_COMPARE(view->search->count->text(), QString("2 / %1").arg(hugeText().size() / hugeLine.size()));
        QTest::keyClick(view->bar->txtRech, Qt::Key_Return);
        QCOMPARE(view->rechDeb, 36);
        QCOMPARE(view->are->text().mid(view->rechDeb, 6), QString("needle"));
    }
    // The text changes by code (an undo, a reload) while the worker searches the old one: the
    // highlight waits for a search of the new text and lands on the term there.
    void aSearchOfAnOlderTextIsNeverShown()
    {
        Main_mobile *view = searchHugeText(0);
        QTest::keyClick(view->bar->txtRech, Qt::Key_Return);
        const QString text = hugeText();
        view->are->setText("xx" + text); // no edit is reported
        view->are->selectRange(0, 0);
        QTRY_VERIFY(view->rechDeb != -1);
        QCOMPARE(view->rechDeb, 6);
        QTRY_COMPARE(view->search->count->text(), QString("1 / %1").arg(text.size() / hugeLine.size()));
        QCOMPARE(view->search->search.list().positions().first(), 6);
    }
};

QTEST_MAIN(TestSearchView)
#include "tst_searchview.moc"
