/*
 * Plays a user at work in an editor tab: clicks and keys go to the real widgets, and the tests
 * read back the text, the colouring, the count, the message box and the history. A fresh host is
 * started for every test and dropped after it, while the scripted tokenizer is installed once and
 * gets its answers from the tests. Short plain searches give their result at once; valid regular
 * expressions and huge texts go to a worker, so those results are waited for with the QTRY macros.
 * Tests that change the language or the frame clock set it back at their end.
 */
#include "../frame/FakeHost.h"
#include "EditorLookup.h"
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
    // Set once in initTestCase, before the first host exists. The tests go through it to send
    // colouring answers and to look at the last call recorded.
    ScriptedHalf **tokenizer = nullptr;

    // The start text is set first, as the new tab takes its content from it. Without an active
    // window no widget has the focus, and the hasFocus checks and the focus changes the tests rely
    // on would fail.
    Main_mobile *openView(const QString &text)
    {
        host->tabsState().setStartText(text);
        Main_mobile *view = host->addEditorTab("a.js");
        QApplication::setActiveWindow(&host->tabs);
        return view;
    }
    static PopUp *box(Main_mobile *view) { return dialogsOf(view)->dialog(Dialog::Message); }
    // An empty string stands for a closed box, so a comparison with a message also proves that the
    // box is open.
    static QString message(Main_mobile *view)
    {
        return box(view)->isOpen() ? dialogsOf(view)->messageText->text() : QString();
    }
    // The yellow ranges painted in a line (from 0), as "start+length".
    static QStringList highlights(Main_mobile *view, int line)
    {
        const QString text = textAreaOf(view)->text().toString();
        int begin = 0;
        for (int i = 0; i < line; ++i) begin = int(text.indexOf('\r', begin)) + 1;
        const qsizetype lineBreak = text.indexOf('\r', begin);
        const int end = int(lineBreak < 0 ? text.size() : lineBreak);
        QStringList result;
        for (const auto &range : (&textAreaOf(view)->colours())->formats(begin, end))
            if (range.format.foreground().color() == QColor(0xFFFF00))
                result << QString("%1+%2").arg(range.start).arg(range.length);
        return result;
    }
    // Replies under the newest request number with 14 empty lists, so no token gets a colour and
    // any yellow seen afterwards comes from the search highlight. Events are processed so that the
    // answer has arrived when the call returns.
    void answerLatest(Main_mobile *view)
    {
        (*tokenizer)->send("CHANGE", QString("num=%1&json=[%2]").arg(partOf<EditorColouring>(view)->latestRequest()).arg(QStringList(14, "[]").join(',')));
        QCoreApplication::processEvents();
    }
    static void press(QWidget *widget) { QTest::mouseClick(widget, Qt::LeftButton); }
    // A text above the worker's threshold: the line over and over.
    static constexpr QStringView hugeLine = u"let needle = 1;\r";
    // Adding one to the rounded-down quotient takes the length past the threshold whatever the
    // remainder. A line has 16 characters with "needle" at 4, so the occurrences lie at 4, 20, 36
    // and so on.
    static QString hugeText() { return hugeLine.toString().repeated(int(SearchCommands::workerThreshold / hugeLine.size()) + 1); }
    // The huge text in a view, the caret placed, "needle" typed into the search field.
    Main_mobile *searchHugeText(int caret)
    {
        Main_mobile *view = openView(hugeText());
        press(barOf(view)->searchButton);
        textAreaOf(view)->selectRange(caret, caret);
        QTest::keyClicks(barOf(view)->searchField, "needle");
        return view;
    }

private slots:
    // This runs once before all tests. init and cleanup run around each test and each data row,
    // also when one fails, so the view of one row is gone before the next.
    void initTestCase() { tokenizer = ScriptedHalf::install(BuildSettings::tokenizerId); }
    void init() { host = FakeHost::start(); }
    void cleanup() { host.reset(); }

    void enterStepsFromTheCaretAndKeepsTheSelection()
    {
        Main_mobile *view = openView("var a;\rvar b;\rvar c;");
        press(barOf(view)->searchButton);
        QCOMPARE(barOf(view)->state(), QString("explorState"));
        QVERIFY(barOf(view)->searchField->hasFocus());
        // The selection lies inside the second "var", so that occurrence, at 7, begins before it.
        // The first Enter therefore finds the one at 14.
        textAreaOf(view)->selectRange(8, 9); // "a" of line 2
        const quint32 beforeTyping = partOf<EditorColouring>(view)->latestRequest();
        QTest::keyClicks(barOf(view)->searchField, "var");
        QCOMPARE(partOf<EditorColouring>(view)->latestRequest(), beforeTyping + 3); // one colouring per change of the field
        // The request number travels as argument 1 of the call, and the last call made must carry
        // the newest one.
        QCOMPARE((*tokenizer)->calls.back().args.value(1).toUInt(), partOf<EditorColouring>(view)->latestRequest());
        QVERIFY(!partOf<EditorColouring>(view)->hasHighlight());

        QTest::keyClick(barOf(view)->searchField, Qt::Key_Return);
        QCOMPARE(highlights(view, 2), QStringList{"0+3"}); // painted at once
        QCOMPARE(partOf<EditorColouring>(view)->highlightBegin(), 14);
        QCOMPARE(partOf<EditorColouring>(view)->highlightEnd(), 17);
        // The highlight is kept apart from the selection, so the user's selected "a" stays
        // selected.
        QCOMPARE(textAreaOf(view)->selectionAnchorPosition(), 8);
        QCOMPARE(textAreaOf(view)->selectionActivePosition(), 9);
        // The colouring it asked for ends with the match again.
        const quint32 request = partOf<EditorColouring>(view)->latestRequest();
        QCOMPARE((*tokenizer)->calls.back().args.value(1).toUInt(), request);
        answerLatest(view);
        QCOMPARE(highlights(view, 2), QStringList{"0+3"});

        QTest::keyClick(barOf(view)->searchField, Qt::Key_Return); // wraps to the first
        QCOMPARE(partOf<EditorColouring>(view)->highlightBegin(), 0);
        // The Enter key of the number pad has its own key code and must act like Return.
        QTest::keyClick(barOf(view)->searchField, Qt::Key_Enter);
        QCOMPARE(partOf<EditorColouring>(view)->highlightBegin(), 7);
        QCOMPARE(barOf(view)->searchField->text(), QString("var")); // Enter typed nothing
        QVERIFY(!box(view)->isOpen());

        // An edit drops the highlight from the next repaint.
        QTest::keyClick(textAreaOf(view), Qt::Key_X);
        // -1 means that there is no highlight. The yellow itself goes when the next colouring
        // answer is painted, which is why an answer is sent before the line is looked at.
        QCOMPARE(partOf<EditorColouring>(view)->highlightBegin(), -1);
        answerLatest(view);
        QCOMPARE(highlights(view, 1), QStringList{});
    }

    // The match stays yellow while a long answer is painted, not only once it ends.
    void theHighlightStaysThroughALongPainting()
    {
        // Frames now advance when the test calls advance(), so the state between two steps of the
        // painting can be checked. The ticker is shared, so it is set back at the end.
        FrameTicker::instance().setDriven(true);
        host->paintSettings().set(1, host->paintSettings().allAtOnce());
        Main_mobile *view = openView(QStringList(400, "var a;").join('\r')); // far more than a screen
        press(barOf(view)->searchButton);
        QTest::keyClicks(barOf(view)->searchField, "var");
        QTest::keyClick(barOf(view)->searchField, Qt::Key_Return);
        QCOMPARE(highlights(view, 0), QStringList{"0+3"});
        QStringList lists(14, "[]");
        QStringList keywords; // the match itself is one
        for (int line = 0; line < 400; ++line) keywords << QString("[%1,%2]").arg(line * 7).arg(line * 7 + 3);
        lists[5] = "[" + keywords.join(',') + "]";
        (*tokenizer)->send("CHANGE", QString("num=%1&json=[%2]").arg(partOf<EditorColouring>(view)->latestRequest()).arg(lists.join(',')));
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
        textAreaOf(view)->selectRange(0, 0);
        press(barOf(view)->searchButton);
        QTest::keyClicks(barOf(view)->searchField, "found");
        QTest::keyClick(barOf(view)->searchField, Qt::Key_Return);
        const int found = int(textAreaOf(view)->text().toString().indexOf("found"));
        // An empty rectangle is taken to mean out of view. The first and the last of the five
        // letters are tested, so a match with one end out of view fails.
        QVERIFY(!textAreaOf(view)->characterRect(found).isEmpty());
        QVERIFY(!textAreaOf(view)->characterRect(found + 4).isEmpty());
        QCOMPARE(textAreaOf(view)->selectionActivePosition(), 0);
    }

    void enterAfterTheTextChangedByCodeHighlightsTheTerm()
    {
        Main_mobile *view = openView("ab xx ab");
        press(barOf(view)->searchButton);
        QTest::keyClicks(barOf(view)->searchField, "ab");
        QTest::keyClick(barOf(view)->searchField, Qt::Key_Return);
        // The old text had occurrences at 0 and 6, and 0 now holds "xx". The change has to be
        // noticed from the text itself, as no edit signals it.
        textAreaOf(view)->setText("xxxxx ab"); // as an undo or a reload does: no edit is reported
        textAreaOf(view)->selectRange(0, 0);
        QTest::keyClick(barOf(view)->searchField, Qt::Key_Return);
        QCOMPARE(partOf<EditorColouring>(view)->highlightBegin(), 6);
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
        // The language is set before the view is opened so that the view is built in it, and set
        // back at the end because later tests expect English messages.
        installTranslator(language);
        Main_mobile *view = openView("abc");
        press(barOf(view)->searchButton);
        QTest::keyClicks(barOf(view)->searchField, "abcd");
        QTest::keyClick(barOf(view)->searchField, Qt::Key_Return);
        QTEST(message(view), "text");
        QVERIFY(!barOf(view)->searchField->hasFocus());
        installTranslator("en");
    }

    void replaceModeFromASelection()
    {
        Main_mobile *view = openView("var a = 1;\rvar b = a;");
        // The same menu row enters and leaves replace mode; its caption shows which of the two it
        // will do next.
        view->runMenuRow(MenuRows::Replace);
        QCOMPARE(barOf(view)->state(), QString("replState"));
        QCOMPARE(dialogsOf(view)->menuList->item(MenuRows::Replace)->text(), QString("Exit replace"));
        textAreaOf(view)->setFocus();
        textAreaOf(view)->selectRange(0, 3);
        // The button takes the selected text, 0 to 3, as the term and shows it in the pop-up's
        // field, with nothing typed.
        press(barOf(view)->termButton);
        PopUp *rech = dialogsOf(view)->dialog(Dialog::Search);
        QVERIFY(rech->isOpen() && !rech->isModal());
        QCOMPARE(partOf<SearchPopUps>(view)->termField->text(), QString("var"));
        QCOMPARE(partOf<SearchPopUps>(view)->replaceTerm, QString("var"));

        press(barOf(view)->replacementButton);
        PopUp *repl = dialogsOf(view)->dialog(Dialog::Replace);
        QVERIFY(repl->isOpen() && !repl->isModal());
        QVERIFY(!rech->isOpen()); // a press outside closes the other one
        partOf<SearchPopUps>(view)->replacementField->setFocus();
        // The replacement text follows the field as it is typed, so closing the pop-up needs no
        // confirmation to keep it.
        QTest::keyClicks(partOf<SearchPopUps>(view)->replacementField, "let");
        QCOMPARE(partOf<SearchPopUps>(view)->replacementText, QString("let"));
        press(barOf(view)->replacementButton); // its own button closes it, and only that
        QVERIFY(!repl->isOpen());

        // Both numbers are read before the press so that growth is compared, not fixed values:
        // earlier steps may have recorded entries and asked for colourings too.
        const int entries = int(partOf<EditorHistory>(view)->steps().entries().size());
        const quint32 before = partOf<EditorColouring>(view)->latestRequest();
        press(barOf(view)->replaceAllButton);
        QCOMPARE(textAreaOf(view)->text(), QString("let a = 1;\rlet b = a;"));
        QCOMPARE(message(view), QString("Replace end"));
        QVERIFY(partOf<EditorColouring>(view)->latestRequest() > before);
        QVERIFY(!view->documentTab()->record().mark.isSaved);
        QCOMPARE(partOf<EditorHistory>(view)->steps().entries().back().text, textAreaOf(view)->text());
        QVERIFY(partOf<EditorHistory>(view)->steps().entries().size() > entries);
        press(dialogsOf(view)->messageButton);
        press(barOf(view)->undoButton);
        // One undo takes back both replacements, since replace all is recorded as a single step.
        QCOMPARE(textAreaOf(view)->text(), QString("var a = 1;\rvar b = a;"));

        view->runMenuRow(MenuRows::Replace);
        QCOMPARE(barOf(view)->state(), QString("initialState"));
        QCOMPARE(dialogsOf(view)->menuList->item(MenuRows::Replace)->text(), QString("Replace"));
    }

    void replaceOneSelectsThenReplaces()
    {
        Main_mobile *view = openView("a a");
        view->runMenuRow(MenuRows::Replace);
        partOf<SearchPopUps>(view)->replaceTerm = "a";
        partOf<SearchPopUps>(view)->replacementText = "bb";
        textAreaOf(view)->selectRange(0, 0);
        press(barOf(view)->replaceOneButton);
        QCOMPARE(textAreaOf(view)->selectedText(), QString("a"));
        QCOMPARE(textAreaOf(view)->selectionAnchorPosition(), 0);
        QVERIFY(textAreaOf(view)->hasFocus());
        QVERIFY(view->documentTab()->record().mark.isSaved);
        const int entries = int(partOf<EditorHistory>(view)->steps().entries().size());
        const quint32 beforeReplacing = partOf<EditorColouring>(view)->latestRequest();
        press(barOf(view)->replaceOneButton);
        QCOMPARE(textAreaOf(view)->text(), QString("bb a"));
        QCOMPARE(partOf<EditorColouring>(view)->latestRequest(), beforeReplacing + 1);
        QCOMPARE(textAreaOf(view)->selectedText(), QString("bb"));
        QCOMPARE(int(partOf<EditorHistory>(view)->steps().entries().size()), entries); // recorded on the next focus loss
        QVERIFY(!view->documentTab()->record().mark.isSaved); // closing the tab must ask
        QVERIFY(!box(view)->isOpen());
        press(barOf(view)->replaceOneButton);
        press(barOf(view)->replaceOneButton);
        QCOMPARE(textAreaOf(view)->text(), QString("bb bb"));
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
        view->runMenuRow(MenuRows::Replace);
        press(all ? barOf(view)->replaceAllButton : barOf(view)->replaceOneButton);
        QCOMPARE(message(view), QString("Field \"search\" empty"));
        // The pop-up must wait until the message has been read: it opens when the message is
        // closed, with the focus in the field to fill.
        QVERIFY(!dialogsOf(view)->dialog(Dialog::Search)->isOpen());
        press(dialogsOf(view)->messageButton);
        QVERIFY(!box(view)->isOpen());
        QVERIFY(dialogsOf(view)->dialog(Dialog::Search)->isOpen());
        QVERIFY(partOf<SearchPopUps>(view)->termField->hasFocus());
        QCOMPARE(textAreaOf(view)->text(), QString("abc"));
    }

    void replaceAllWithoutTheTermChangesNothing()
    {
        Main_mobile *view = openView("abc");
        view->runMenuRow(MenuRows::Replace);
        // The term is longer than the text and so cannot occur. No history entry, no colouring
        // request and no change of the saved mark may follow.
        partOf<SearchPopUps>(view)->replaceTerm = "abcd";
        const quint32 before = partOf<EditorColouring>(view)->latestRequest();
        press(barOf(view)->replaceAllButton);
        QCOMPARE(message(view), QString("No result"));
        QCOMPARE(textAreaOf(view)->text(), QString("abc"));
        QVERIFY(partOf<EditorHistory>(view)->steps().entries().isEmpty());
        QCOMPARE(partOf<EditorColouring>(view)->latestRequest(), before);
        QVERIFY(view->documentTab()->record().mark.isSaved);
    }

    void enteringReplaceModeDropsTheHighlight()
    {
        Main_mobile *view = openView("ab ab");
        press(barOf(view)->searchButton);
        QTest::keyClicks(barOf(view)->searchField, "ab");
        QTest::keyClick(barOf(view)->searchField, Qt::Key_Return);
        QVERIFY(partOf<EditorColouring>(view)->hasHighlight());
        const quint32 before = partOf<EditorColouring>(view)->latestRequest();
        view->runMenuRow(MenuRows::Replace);
        QVERIFY(!partOf<EditorColouring>(view)->hasHighlight());
        QCOMPARE(partOf<EditorColouring>(view)->latestRequest(), before + 1);
        answerLatest(view);
        QCOMPARE(highlights(view, 0), QStringList{});
    }

    void controlsAreNamedInTheirLanguage_data()
    {
        QTest::addColumn<QString>("language");
        QTest::addColumn<QStringList>("names");
        // The order is that of the list read in the test. "Search options" names both the button
        // and its pop-up, and "Match case" the boxes of the two places that show the options.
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
        const QStringList names{partOf<SearchPopUps>(view)->termField->accessibleName(), partOf<SearchPopUps>(view)->replacementField->accessibleName(),
                                dialogsOf(view)->dialog(Dialog::Search)->accessibleName(),
                                dialogsOf(view)->dialog(Dialog::Replace)->accessibleName(),
                                barOf(view)->optionsButton->accessibleName(),
                                dialogsOf(view)->dialog(Dialog::SearchOptions)->accessibleName(),
                                partOf<SearchOptionsPopUp>(view)->optionBoxes->matchCase->accessibleName(),
                                partOf<SearchOptionsPopUp>(view)->optionBoxes->wholeWord->accessibleName(),
                                partOf<SearchOptionsPopUp>(view)->optionBoxes->regularExpression->accessibleName(),
                                partOf<SearchOptionsPopUp>(view)->termOptionBoxes->matchCase->accessibleName()};
        QTEST(names, "names");
        installTranslator("en");
    }
    // The options: off the store, shown in both places, written back at once.
    void optionsAreKeptInTheStore()
    {
        // The store is filled before the view is opened, because the boxes are set from it at that
        // time. Match case is ticked although this test stored nothing for it, so it is on by
        // default; regular expression is off.
        host->store.setValue("searchWholeWord", true);
        Main_mobile *view = openView("var vars");
        SearchOptionBoxes *boxes = partOf<SearchOptionsPopUp>(view)->optionBoxes;
        QVERIFY(boxes->matchCase->isChecked() && boxes->wholeWord->isChecked());
        QVERIFY(!boxes->regularExpression->isChecked());
        press(barOf(view)->searchButton);
        QVERIFY(barOf(view)->optionsButton->isVisible());
        press(barOf(view)->optionsButton);
        PopUp *opts = dialogsOf(view)->dialog(Dialog::SearchOptions);
        QVERIFY(opts->isOpen() && !opts->isModal());
        press(boxes->matchCase);
        // The optional tells a stored false from a missing value, so this proves that the press
        // itself wrote the option.
        QCOMPARE(host->store.boolean("searchMatchCase"), std::optional<bool>(false));
        QVERIFY(!partOf<SearchOptionsPopUp>(view)->termOptionBoxes->matchCase->isChecked());
        QVERIFY(opts->isOpen());
        press(barOf(view)->optionsButton);
        QVERIFY(!opts->isOpen());
        partOf<SearchOptionsPopUp>(view)->termOptionBoxes->regularExpression->click();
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
        QLabel *count = partOf<SearchCommands>(view)->count;
        press(barOf(view)->searchButton);
        QCOMPARE(count->text(), QString());
        QTest::keyClicks(barOf(view)->searchField, "var");
        // With match case on, "Var" is not counted. The place stays 0 until Enter has chosen a
        // match.
        QCOMPARE(count->text(), QString("0 / 2"));
        textAreaOf(view)->selectRange(0, 0);
        QTest::keyClick(barOf(view)->searchField, Qt::Key_Return);
        QCOMPARE(count->text(), QString("1 / 2"));
        QTest::keyClick(barOf(view)->searchField, Qt::Key_Return);
        QCOMPARE(count->text(), QString("2 / 2"));
        partOf<SearchOptionsPopUp>(view)->setOptions({false, false, false});
        QCOMPARE(count->text(), QString("0 / 3"));
        textAreaOf(view)->setFocus();
        textAreaOf(view)->selectRange(0, 0);
        QTest::keyClicks(textAreaOf(view), "var ");
        QCOMPARE(count->text(), QString("0 / 4"));
        // The term is now "varx". A search without a match still shows a count, whereas an empty
        // field shows an empty label.
        QTest::keyClicks(barOf(view)->searchField, "x");
        QCOMPARE(count->text(), QString("0 / 0"));
        QVERIFY(count->isVisible());
        QCOMPARE(count->accessibleName(), QString("0 / 0"));
    }

    // A regular expression is searched on the worker: the count waits, Enter steps once the
    // first match is known, and replace all uses the groups.
    void regularExpressionSearchAndReplace()
    {
        Main_mobile *view = openView("a1 b22\rc333");
        partOf<SearchOptionsPopUp>(view)->setOptions({true, false, true});
        QLabel *count = partOf<SearchCommands>(view)->count;
        press(barOf(view)->searchButton);
        QTest::keyClicks(barOf(view)->searchField, "([a-z])(\\d+)");
        // The label shows the ellipsis while the worker has not reported. The number needs the
        // event loop, which QTRY_COMPARE runs while it waits.
        QCOMPARE(count->text(), QString("…"));
        QTRY_COMPARE(count->text(), QString("0 / 3"));
        // The matches are [0,2), [3,6) and [7,11). The caret at 2 is behind the first, so Enter
        // gives the second, hence place 2 of 3.
        textAreaOf(view)->selectRange(2, 2);
        QTest::keyClick(barOf(view)->searchField, Qt::Key_Return);
        QTRY_COMPARE(partOf<EditorColouring>(view)->highlightBegin(), 3);
        QCOMPARE(partOf<EditorColouring>(view)->highlightEnd(), 6);
        QTRY_COMPARE(count->text(), QString("2 / 3"));

        view->runMenuRow(MenuRows::Replace);
        partOf<SearchPopUps>(view)->replaceTerm = "([a-z])(\\d+)";
        // Group 2 holds the digits and group 1 the letter, so "b22" becomes "22b".
        partOf<SearchPopUps>(view)->replacementText = "\\2\\1";
        press(barOf(view)->replaceAllButton);
        // Replace all waits for the worker's list too, so the text may change some time after the
        // press.
        QTRY_COMPARE(textAreaOf(view)->text(), QString("1a 22b\r333c"));
        QCOMPARE(message(view), QString("Replace end"));
        QCOMPARE(partOf<EditorHistory>(view)->steps().entries().back().text, textAreaOf(view)->text());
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
        // The first line gives one match, "a b;". The second has no ";", and its last word is
        // followed by a space and the break, two blanks where the pattern allows one, so no match
        // can run on to the ";" of the last line. The ways to split 30 words into groups are far
        // too many to try.
        const QString text = "a b;\r// " + QString("abc ").repeated(30) + "\rc;";
        Main_mobile *view = openView(text);
        partOf<SearchOptionsPopUp>(view)->setOptions({true, false, true});
        press(barOf(view)->searchButton);
        // The expression is set in one go, so that no half-typed one is searched on the way.
        barOf(view)->searchField->setText("(\\w+\\s?)+;");
        // The plus says that more matches may follow behind the place where the search stopped.
        QTRY_COMPARE(partOf<SearchCommands>(view)->count->text(), QString("0 / 1+"));
        QTEST(message(view), "stopped");
        press(dialogsOf(view)->messageButton);
        // Enter steps through what was found before the search stopped.
        barOf(view)->searchField->setFocus();
        textAreaOf(view)->selectRange(0, 0);
        QTest::keyClick(barOf(view)->searchField, Qt::Key_Return);
        QCOMPARE(partOf<EditorColouring>(view)->highlightBegin(), 0);
        QCOMPARE(partOf<EditorColouring>(view)->highlightEnd(), 4);
        QCOMPARE(partOf<SearchCommands>(view)->count->text(), QString("1 / 1+"));
        view->runMenuRow(MenuRows::Replace);
        partOf<SearchPopUps>(view)->replaceTerm = "(\\w+\\s?)+;";
        partOf<SearchPopUps>(view)->replacementText = "<\\0>";
        press(barOf(view)->replaceAllButton);
        // The refusal may come later than the press, so the box is waited for. The text, the
        // history and the saved mark are then checked to be untouched.
        QTRY_VERIFY(box(view)->isOpen());
        QTEST(message(view), "refused");
        QCOMPARE(textAreaOf(view)->text(), text);
        QVERIFY(partOf<EditorHistory>(view)->steps().entries().isEmpty());
        QVERIFY(view->documentTab()->record().mark.isSaved);
        installTranslator("en");
    }

    // Replace one visits each occurrence it started from once, never one it inserted, and ends.
    void replaceOneEndsAfterEachOccurrenceOnce()
    {
        Main_mobile *view = openView("a a a");
        view->runMenuRow(MenuRows::Replace);
        partOf<SearchPopUps>(view)->replaceTerm = "a";
        partOf<SearchPopUps>(view)->replacementText = "ab";
        textAreaOf(view)->selectRange(0, 0);
        // Three occurrences take two presses each, one to select and one to replace. The box must
        // still be closed before every one of the six, so the end is reported after the last and
        // not sooner.
        for (int i = 0; i < 6; ++i) {
            QVERIFY(!box(view)->isOpen());
            press(barOf(view)->replaceOneButton);
        }
        QCOMPARE(textAreaOf(view)->text(), QString("ab ab ab"));
        QCOMPARE(message(view), QString("Replace end"));
    }

    void invalidExpressionSearchesNothing()
    {
        Main_mobile *view = openView("a\\b");
        partOf<SearchOptionsPopUp>(view)->setOptions({true, false, true});
        press(barOf(view)->searchButton);
        // The term is a single backslash, an escape with nothing to escape. The text holds a
        // backslash too, so falling back to a plain search would find and highlight it.
        QTest::keyClicks(barOf(view)->searchField, "\\");
        QCOMPARE(partOf<SearchCommands>(view)->count->text(), QString("—"));
        QCOMPARE(partOf<SearchOptionsPopUp>(view)->optionBoxes->error->text(), QString("Invalid regular expression: \\ at end of pattern (1)"));
        QTest::keyClick(barOf(view)->searchField, Qt::Key_Return);
        QCOMPARE(message(view), QString("Invalid regular expression: \\ at end of pattern (1)"));
        QVERIFY(!partOf<EditorColouring>(view)->hasHighlight());
        press(dialogsOf(view)->messageButton);
        view->runMenuRow(MenuRows::Replace);
        partOf<SearchPopUps>(view)->replaceTerm = "(";
        press(barOf(view)->replaceAllButton);
        QVERIFY(message(view).startsWith("Invalid regular expression: "));
        QCOMPARE(textAreaOf(view)->text(), QString("a\\b"));
    }

    // Above the threshold the list is built on the worker from a copy of the text; an edit
    // while it runs starts it again on the new text, and only that count is shown.
    void hugeTextsAreSearchedOnTheWorker()
    {
        const QString text = hugeText();
        Main_mobile *view = searchHugeText(0);
        QLabel *count = partOf<SearchCommands>(view)->count;
        QCOMPARE(count->text(), QString("…"));
        textAreaOf(view)->setFocus();
        textAreaOf(view)->selectRange(0, 0);
        // Seven edits follow each other while the worker may still be busy with the first text. A
        // count from that text would be one too low, as the typed word adds an occurrence.
        QTest::keyClicks(textAreaOf(view), "needle ");
        const int expected = int(text.size() / hugeLine.size()) + 1;
        QTRY_COMPARE(count->text(), QString("0 / %1").arg(expected));
        barOf(view)->searchField->setFocus();
        // The typed word occurs at 0, and the first original one has moved from 4 to 11. Caret 8
        // lies between them, so Enter gives the second.
        textAreaOf(view)->selectRange(8, 8);
        QTest::keyClick(barOf(view)->searchField, Qt::Key_Return);
        QCOMPARE(partOf<EditorColouring>(view)->highlightBegin(), 11);
        QCOMPARE(count->text(), QString("2 / %1").arg(expected));
    }

    // Enter before the list is ready steps to the first match after the caret; the highlight
    // lands only where the current text holds the term.
    void enterOnAHugeTextStepsBeforeTheListIsReady()
    {
        // Caret 20 is exactly where the "needle" of the second line begins, and an occurrence at
        // the caret counts as the first to come.
        Main_mobile *view = searchHugeText(20);
        QTest::keyClick(barOf(view)->searchField, Qt::Key_Return);
        QTRY_COMPARE(partOf<EditorColouring>(view)->highlightBegin(), 20);
        QTRY_COMPARE(partOf<SearchCommands>(view)->count->text(), QString("2 / %1").arg(hugeText().size() / hugeLine.size()));
        QTest::keyClick(barOf(view)->searchField, Qt::Key_Return);
        QCOMPARE(partOf<EditorColouring>(view)->highlightBegin(), 36);
        QCOMPARE(textAreaOf(view)->text().mid(partOf<EditorColouring>(view)->highlightBegin(), 6), QString("needle"));
    }
    // The text changes by code (an undo, a reload) while the worker searches the old one: the
    // highlight waits for a search of the new text and lands on the term there.
    void aSearchOfAnOlderTextIsNeverShown()
    {
        Main_mobile *view = searchHugeText(0);
        // Enter asks for a match in a text that is replaced before the result is taken. In the old
        // text the match would be at 4; two characters in front move it to 6.
        QTest::keyClick(barOf(view)->searchField, Qt::Key_Return);
        const QString text = hugeText();
        textAreaOf(view)->setText("xx" + text); // no edit is reported
        textAreaOf(view)->selectRange(0, 0);
        // Waiting for any highlight and comparing after it makes a first one at 4 fail. Waiting
        // for 6 itself could let such a highlight pass unseen.
        QTRY_VERIFY(partOf<EditorColouring>(view)->highlightBegin() != -1);
        QCOMPARE(partOf<EditorColouring>(view)->highlightBegin(), 6);
        QTRY_COMPARE(partOf<SearchCommands>(view)->count->text(), QString("1 / %1").arg(text.size() / hugeLine.size()));
        QCOMPARE(partOf<SearchCommands>(view)->search.list().positions().first(), 6);
    }
};

QTEST_MAIN(TestSearchView)
#include "tst_searchview.moc"
