/*
 * Runs completion inside a whole editor view on a FakeHost: keys go into the text area, and the
 * checks read the pop-up, its list, the undo history, the button bar and the stored settings.
 * Before each test init() builds a new host and editor tab, which cleanup() drops, while the
 * scripted tokenizer is installed once for all tests. The pop-up is placed by a deferred step, so
 * checks on it come after the event loop has run, as type() sees to. Settings are changed through
 * the host's store or the dialog, and the dialog tests reread them from the file.
 */
#include "../frame/FakeHost.h"
#include "EditorLookup.h"
#include "BuildSettings.h"
#include "components/keyboard/Input.h"
#include "views/completion/AutoCompletion.h"
#include "views/completion/CompletionSettingDialog.h"
#include "views/completion/DocumentWordIndex.h"
#include "views/settings/ChoiceDialog.h"

#include <QApplication>
#include <QInputMethodEvent>
#include <QRadioButton>
#include <QTest>

// Completion through the real editor view: typing, the pop-up beside the caret, choosing by a
// tap or by the keys, and the on/off dialog.
class TestCompletionView : public QObject
{
    Q_OBJECT
    std::unique_ptr<FakeHost> host;
    // Set before any view exists. The tokenizer is reached through this address only at the moment
    // of a check, once the view is up.
    ScriptedHalf **tokenizer = nullptr;
    // Obtained from the current host and not owned here. A test that replaces the host must also
    // fetch a new view before using the helpers below.
    Main_mobile *view = nullptr;

    // Looked up again on each call, so it follows a view that a test has exchanged.
    AutoCompletion &completion() { return *partOf<AutoCompletion>(view); }
    PopUp *popUp() { return partOf<AutoCompletion>(view)->popUp; }

    // Types into the text area as a person would, then lets the deferred placement run.
    void type(const QString &text)
    {
        // Each character is a key press of its own, so completion sees every intermediate text and
        // not just the final one.
        QTest::keyClicks(textAreaOf(view), text);
        QCoreApplication::processEvents();
    }
    // Reads the list whether or not the pop-up is open, so tests that care about that check
    // isOpen() as well.
    QStringList shownOffers()
    {
        QStringList labels;
        for (int i = 0; i < completion().offerList->count(); ++i) labels << completion().offerList->item(i)->text();
        return labels;
    }

private slots:
    // Must come before init() creates the first view.
    void initTestCase() { tokenizer = ScriptedHalf::install(BuildSettings::tokenizerId); }

    // An active window is needed for hasFocus() to be true, so the window is activated before the
    // text area takes the focus.
    void init()
    {
        host = FakeHost::shown();
        view = host->addEditorTab();
        QApplication::setActiveWindow(&host->tabs);
        textAreaOf(view)->setFocus();
    }
    void cleanup() { host.reset(); }

    void typingOpensThePopUpBesideTheCaret()
    {
        type("x = fo");
        QVERIFY(popUp()->isOpen() && popUp()->isVisible());
        // A modal pop-up would keep further keys from the text area.
        QVERIFY(!popUp()->isModal());
        QCOMPARE(shownOffers(), (QStringList{"fontcolor", "fontsize", "focus", "for", "for\\seach"}));
        // Five offers, but at most three rows for an upright screen.
        QCOMPARE(completion().rowsShown, 3);
        QCOMPARE(completion().offerList->item(2)->data(Qt::AccessibleTextRole).toString(), QString("focus"));
        // Beside the "o" before the caret, its bottom 6 below that line.
        const QRect caret = textAreaOf(view)->cursorRect(6);
        const QPoint caretOnHost = textAreaOf(view)->viewport()->mapTo(&host->tabs, caret.topLeft());
        // The caret's left edge is the right edge of the "o", so only the gap of 14 is added.
        QCOMPARE(popUp()->x(), caretOnHost.x() + 14);
        // On the first line a tall pop-up would reach above the text area and is held at its top
        // instead. The second value is the bottom edge it then has, and the larger of the two
        // applies.
        QCOMPARE(popUp()->y() + popUp()->height(), std::max(caretOnHost.y() + caret.height() + 6,
                                                             textAreaOf(view)->mapTo(&host->tabs, QPoint()).y() + popUp()->height()));
        QVERIFY(textAreaOf(view)->hasFocus()); // typing goes on in the text area
        // The blank ends the word, which leaves nothing to complete.
        type(" ");
        QVERIFY(!popUp()->isOpen());
    }

    void thePopUpIsAsWideAsItsWidestOffer()
    {
        type("de");
        const QFontMetrics metrics(completion().offerList->font());
        // The longest "de" offer sets the lower limit. Twice its width as the upper limit rules
        // out a pop-up that merely fills the window.
        QVERIFY(popUp()->width() > metrics.horizontalAdvance("default xml namespace"));
        QVERIFY(popUp()->width() < metrics.horizontalAdvance("default xml namespace") * 2);
    }

    void aTapReplacesTheTypedBeginning()
    {
        // With the caret before the bracket, the typed word has no word character after it, so
        // offers can appear.
        textAreaOf(view)->setText("(id);");
        textAreaOf(view)->selectRange(0, 0);
        type("getE");
        QCOMPARE(shownOffers(), (QStringList{"getElementById", "getElementsByName"}));
        // The saved mark and the history size are read after typing, so the comparisons below
        // measure the effect of the tap alone.
        const bool saved = view->documentTab()->record().mark.isSaved;
        const int entries = int(partOf<EditorHistory>(view)->steps().entries().size());
        QListWidget *list = completion().offerList;
        // An item view takes mouse events on its viewport, and visualItemRect() uses the
        // viewport's coordinates.
        QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, list->visualItemRect(list->item(0)).center());
        QCOMPARE(textAreaOf(view)->text(), QString("getElementById(id);"));
        // 14 is the length of "getElementById". Anchor and active position agree, so nothing stays
        // selected and "(id);" follows the caret.
        QCOMPARE(textAreaOf(view)->selectionAnchorPosition(), 14);
        QCOMPARE(textAreaOf(view)->selectionActivePosition(), 14);
        QVERIFY(!popUp()->isOpen());
        // A choice is one step of the history: removing "getE" and inserting the entry must not
        // count as two.
        QCOMPARE(partOf<EditorHistory>(view)->steps().entries().size(), entries + 1);
        QCOMPARE(partOf<EditorHistory>(view)->steps().entries().last(), (UndoEntry{"getElementById(id);", 0, 0}));
        QVERIFY(barOf(view)->undoButton->isEnabled());
        QVERIFY(!barOf(view)->redoButton->isEnabled());
        QCOMPARE(view->documentTab()->record().mark.isSaved, saved);
        // The tokenizer's latest call must carry the whole text as it stands after the choice.
        QCOMPARE((*tokenizer)->calls.back().args.value(0).toString(), QString("getElementById(id);"));
    }

    void keysChooseWithoutLeavingTheTextArea()
    {
        type("na");
        QCOMPARE(shownOffers(), (QStringList{"name", "name", "native", "namespace"}));
        // No row is chosen at first, so three steps down reach rows 0, 1 and 2, and one step up
        // returns to row 1, the second "name".
        QTest::keyClick(textAreaOf(view), Qt::Key_Down);
        QTest::keyClick(textAreaOf(view), Qt::Key_Down);
        QTest::keyClick(textAreaOf(view), Qt::Key_Down);
        QTest::keyClick(textAreaOf(view), Qt::Key_Up);
        QCOMPARE(completion().offerList->currentRow(), 1);
        // With a row chosen, Enter is used up by the choice; the text therefore has no line break
        // after "name".
        QTest::keyClick(textAreaOf(view), Qt::Key_Return);
        QCOMPARE(textAreaOf(view)->text(), QString("name"));
        QVERIFY(textAreaOf(view)->hasFocus());
        QVERIFY(!popUp()->isOpen());
        // Without a chosen row, Enter is a line break.
        type("ma");
        QTest::keyClick(textAreaOf(view), Qt::Key_Return);
        // A line break is held in the text as a carriage return.
        QCOMPARE(textAreaOf(view)->text(), QString("namema\r"));
        QVERIFY(!popUp()->isOpen());
    }

    void choosingAnEntryStoredWithABackslash()
    {
        type("for");
        QCOMPARE(shownOffers(), QStringList{"for\\seach"});
        completion().chooseOffer(0);
        QCOMPARE(textAreaOf(view)->text(), QString("for\\seach"));
        // The entry has nine characters; the doubled backslash in the literal is a single one in
        // the text.
        QCOMPARE(textAreaOf(view)->selectionActivePosition(), 9);
    }

    void aWordCharacterAfterTheCaretClosesThePopUp()
    {
        // Typing in front of the "x" leaves a word character right after the caret throughout this
        // test.
        textAreaOf(view)->setText("x");
        textAreaOf(view)->selectRange(0, 0);
        type("f");
        QVERIFY(!popUp()->isOpen());
        textAreaOf(view)->selectRange(1, 1);
        type("o"); // "fo|x"
        QVERIFY(!popUp()->isOpen());
    }

    void atTheStartAndTheEndOfTheText()
    {
        textAreaOf(view)->setText("for");
        textAreaOf(view)->selectRange(0, 0);
        // Moving the caret by selectRange() types nothing, so the update is asked for directly. At
        // position 0 the "for" ahead does not count as typed.
        completion().update();
        QVERIFY(!popUp()->isOpen());
        textAreaOf(view)->selectRange(3, 3);
        completion().update();
        QCoreApplication::processEvents();
        // At the end "for" is the typed beginning, and the equal entry is left out.
        QCOMPARE(shownOffers(), QStringList{"for\\seach"});
    }

    // Text from the system keyboard after it was closed is refused; physical keys always type.
    void typedInputGuard_data()
    {
        QTest::addColumn<bool>("native");
        QTest::addColumn<bool>("openedOnce");
        QTest::addColumn<bool>("open");
        QTest::addColumn<QString>("typed");
        // The only refused combination: the system keyboard is in use, was opened before, and is
        // closed now.
        QTest::newRow("system keyboard closed after use") << true << true << false << "";
        QTest::newRow("system keyboard open") << true << true << true << "x";
        QTest::newRow("system keyboard never opened") << true << false << false << "x";
        // The system keyboard was opened and closed here too, but with the custom keyboard in use
        // that no longer matters.
        QTest::newRow("custom keyboard") << false << true << false << "x";
    }
    void typedInputGuard()
    {
        QFETCH(bool, native);
        Input::isNative = native;
        QFETCH(bool, openedOnce);
        QFETCH(bool, open);
        // Only the system keyboard counts as opened once; closed, it is no longer open at once.
        EditorKeyboard *keyboard = partOf<EditorKeyboard>(view);
        // Switched to the system keyboard while it is opened and closed, then set to the value the
        // row asks for.
        Input::isNative = true;
        if (openedOnce) keyboard->systemKeyboardActivated();
        if (openedOnce && !open) keyboard->keyboardDeactivated();
        Input::isNative = native;
        QCOMPARE(keyboard->systemKeyboardOpened(), openedOnce);
        QCOMPARE(keyboard->isOpen(), open);
        // The text area and the search field must both apply the guard. A committed string in an
        // input method event is how a system keyboard delivers text, in contrast to the key click
        // below.
        for (QWidget *control : std::initializer_list<QWidget *>{textAreaOf(view), barOf(view)->searchField}) {
            QInputMethodEvent commit;
            commit.setCommitString("x");
            QCoreApplication::sendEvent(control, &commit);
        }
        QTEST(textAreaOf(view)->text().toString(), "typed");
        QTEST(barOf(view)->searchField->text(), "typed");
        QTest::keyClick(textAreaOf(view), Qt::Key_Y); // a physical key
        // The flag is static and outlives this view, so it is put back for the tests that follow.
        Input::isNative = false;
        QVERIFY(textAreaOf(view)->text().toString().endsWith('y'));
    }

    void documentWordsFollowTheVocabulary_data()
    {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<bool>("docWords");
        QTest::addColumn<QStringList>("offers");
        // Vocabulary entries come first in their own order, then the document's words in
        // alphabetical order: "fontName" before "format", although typed after it. The "fo" being
        // typed is not offered.
        QTest::newRow("on") << "format = fontName; fo" << true
                            << QStringList{"fontcolor", "fontsize", "focus", "for", "for\\seach", "fontName", "format"};
        QTest::newRow("off") << "format = fontName; fo" << false
                             << QStringList{"fontcolor", "fontsize", "focus", "for", "for\\seach"};
        // With no vocabulary entry to show, document words alone are enough to open the pop-up.
        QTest::newRow("no vocabulary entry") << "zebra2 zebra1 ze" << true << QStringList{"zebra1", "zebra2"};
        // Words of the document are not bound by the length of the longest vocabulary entry.
        QTest::newRow("a word longer than every entry")
            << "myVeryLongIdentifierName_of_more_than_forty_1 myVeryLongIdentifierName_of_more_than_forty_"
            << true << QStringList{"myVeryLongIdentifierName_of_more_than_forty_1"};
    }
    void documentWordsFollowTheVocabulary()
    {
        QFETCH(QString, typed);
        QFETCH(bool, docWords);
        // The view exists already, so the setting has to be taken up while it runs.
        host->store.setValue("docWords", docWords);
        type(typed);
        QTEST(shownOffers(), "offers");
        QVERIFY(popUp()->isOpen());
        // Choosing a document word replaces the whole typed beginning.
        const QString last = shownOffers().last();
        completion().chooseOffer(int(shownOffers().size()) - 1);
        // The blank before the word shows that "fo" was replaced and not left in front of it. In
        // the "off" row the last offer is a vocabulary entry, held to the same rule.
        QVERIFY(textAreaOf(view)->text().toString().endsWith(" " + last));
        QCOMPARE(textAreaOf(view)->selectionActivePosition(), int(textAreaOf(view)->text().size()));
    }

    // Off at a first start; a stored choice, either way, is kept.
    void documentWordsAreOffUnlessTurnedOn_data()
    {
        // An invalid QVariant stands for a store without this key, which differs from a stored
        // false.
        QTest::addColumn<QVariant>("stored");
        QTest::addColumn<bool>("offered");
        QTest::newRow("no stored choice") << QVariant() << false;
        QTest::newRow("turned on") << QVariant(true) << true;
        QTest::newRow("turned off") << QVariant(false) << false;
    }
    void documentWordsAreOffUnlessTurnedOn()
    {
        QFETCH(QVariant, stored);
        QFETCH(bool, offered);
        // The choice is in the store before the view exists, as at a start.
        host = FakeHost::shown();
        if (stored.isValid()) host->store.setValue("docWords", stored.toBool());
        view = host->addEditorTab();
        QApplication::setActiveWindow(&host->tabs);
        textAreaOf(view)->setFocus();
        type("format = fontName; fo");
        QCOMPARE(shownOffers().contains("fontName"), offered);
        // The first five offers are the vocabulary's and must be the same whether or not document
        // words follow them.
        QCOMPARE(shownOffers().mid(0, 5), (QStringList{"fontcolor", "fontsize", "focus", "for", "for\\seach"}));
        QCOMPARE(completion().setting->docWordsOn(), offered);
        view->runMenuRow(MenuRows::Completion);
        QCOMPARE(completion().setting->docWordsBox->isChecked(), offered);
        // Looking at the dialog must not write a choice: a missing key is still missing
        // afterwards.
        QCOMPARE(host->store.boolean("docWords"), stored.isValid() ? std::optional<bool>(stored.toBool()) : std::nullopt);
    }

    void documentWordsFollowEveryChange()
    {
        host->store.setValue("docWords", true);
        textAreaOf(view)->setText("alpha");
        textAreaOf(view)->selectRange(5, 5);
        type(" zq");
        // The text is "alpha zq". Its only word beginning with "zq" is the one being typed, so
        // there is nothing to offer.
        QVERIFY(!popUp()->isOpen());
        textAreaOf(view)->selectRange(0, 0);
        // An insertion in front of words already counted; the next one goes to the end, so the
        // index must follow changes at both places.
        type("zqx ");
        textAreaOf(view)->selectRange(int(textAreaOf(view)->text().size()), int(textAreaOf(view)->text().size()));
        type(" zq");
        QCOMPARE(textAreaOf(view)->text(), QString("zqx alpha zq zq"));
        QCOMPARE(shownOffers(), QStringList{"zqx"});
        // "zq" stands twice, yet only "zqx" is offered, since a word equal to the typed beginning
        // is left out however often it occurs.
        QCOMPARE(completion().index->words.occurrences("zq"), 2);
        QCOMPARE(completion().index->words.occurrences("alpha"), 1);
        // "z" was a word of its own for one key press each time; every such count must be taken
        // back as the word grows.
        QCOMPARE(completion().index->words.occurrences("z"), 0);
    }

    void aLargeTextIsCountedBesideTheScreen()
    {
        // Over a megabyte: a builder thread counts a copy of the text while typing goes on.
        QString text;
        int ones = 0;
        int sevens = 0;
        // Cycles through "zeta0" to "zeta49" until the text passes 1,048,576 characters, counting
        // two of the words on the way as an independent expectation.
        for (int i = 0; text.size() <= 1024 * 1024; ++i) {
            text += "zeta" + QString::number(i % 50) + " ";
            ones += i % 50 == 1;
            sevens += i % 50 == 7;
        }
        host->store.setValue("docWords", true);
        textAreaOf(view)->setText(text);
        // Asked right after setText(), without running the event loop: the call returns while the
        // counting is still going on.
        QVERIFY(completion().index->buildingWords());
        // "zeta0 " takes six characters, so position 6 is the start of the next word.
        textAreaOf(view)->selectRange(6, 6); // before "zeta1"
        // The text then begins "zeta0 zq zeta7 zeta1zeta1 zeta2". These changes fall into the time
        // of the build, and the finished counts must include them.
        type("zq zeta7 zeta1");
        // QTRY_VERIFY keeps the event loop running while it waits, so the builder's result can be
        // taken over.
        QTRY_VERIFY(!completion().index->buildingWords());
        QCOMPARE(completion().index->words.occurrences("zeta7"), sevens + 1);
        QCOMPARE(completion().index->words.occurrences("zq"), 1);
        // The last typed word has no blank after it and runs into the "zeta1" behind it, so one
        // plain "zeta1" is lost and a joined word appears.
        QCOMPARE(completion().index->words.occurrences("zeta1zeta1"), 1);
        QCOMPARE(completion().index->words.occurrences("zeta1"), ones - 1); // joined to the one typed
    }

    void switchedOffNothingOpens()
    {
        // A store without this key counts as switched on, so false has to be written.
        host->store.setValue("coloACP", false);
        type("fo");
        QVERIFY(!popUp()->isOpen());
    }

    void replacedWhenTheViewTurns()
    {
        // The three line breaks bring the caret to the fourth line before the word is typed.
        type("\r\r\rvar s = Str");
        QVERIFY(popUp()->isOpen());
        Device sideways;
        sideways.orientation = "rotatedLeft";
        Device::setCurrent(sideways);
        host->tabs.resize(854, 480);
        // Run twice so that a placement deferred during the first round is carried out in the
        // second.
        QCoreApplication::processEvents();
        QCoreApplication::processEvents();
        const QRect area(textAreaOf(view)->mapTo(&host->tabs, QPoint()), textAreaOf(view)->size());
        // The pop-up must lie wholly inside the resized text area, and the next check holds it to
        // the caret's new place as well.
        QVERIFY(area.contains(popUp()->geometry()));
        const QPoint caret = textAreaOf(view)->viewport()->mapTo(&host->tabs, textAreaOf(view)->cursorRect().topLeft());
        QCOMPARE(popUp()->x(), caret.x() + 14);
    }

    void onOffDialog_data()
    {
        QTest::addColumn<bool>("apply");
        QTest::addColumn<bool>("stored");
        // "Off" is clicked in both rows. Applying stores false; cancelling leaves completion on,
        // which reads as true.
        QTest::newRow("apply") << true << false;
        QTest::newRow("cancel") << false << true;
    }
    void onOffDialog()
    {
        QFETCH(bool, apply);
        view->runMenuRow(MenuRows::Completion);
        ChoiceDialog *dialog = completion().setting->onOffChoice;
        // Unlike the list of offers, this dialog is modal.
        QVERIFY(dialog->popUp->isOpen() && dialog->popUp->isModal());
        QCOMPARE(dialog->popUp->accessibleName(), QString("Autocompletion"));
        // Choice 0 is on and choice 1 is off, the reverse of the stored boolean.
        QCOMPARE(dialog->choice(), 0);
        auto *off = qobject_cast<QRadioButton *>(dialog->group->button(1));
        QCOMPARE(off->accessibleName(), QString("Off"));
        // Clicked near the left edge, on the round mark: a radio button reacts only within its
        // mark and label, and its centre may lie outside them when it is wide.
        QTest::mouseClick(off, Qt::LeftButton, {}, QPoint(8, off->height() / 2));
        QCOMPARE(dialog->choice(), 1);
        QTest::mouseClick(apply ? dialog->applyButton : dialog->cancelButton, Qt::LeftButton);
        QVERIFY(!dialog->popUp->isOpen());
        // A second store on the same file shows that the choice was written out and is not merely
        // held in memory.
        SettingsStore reread(host->dir.filePath("memoPositions.ini"));
        QTEST(reread.boolean("coloACP").value_or(true), "stored");
        type("fo");
        // The same column serves again: the pop-up opens exactly when completion is still on.
        QTEST(popUp()->isOpen(), "stored");
        view->runMenuRow(MenuRows::Completion);
        // After a cancel the dialog must return to the stored choice, not to the button clicked
        // last.
        QCOMPARE(dialog->choice(), apply ? 1 : 0);
    }

    void documentWordsCheckBox_data()
    {
        QTest::addColumn<bool>("apply");
        QTest::addColumn<bool>("stored");
        QTest::newRow("apply") << true << true;
        QTest::newRow("cancel") << false << false;
    }
    void documentWordsCheckBox()
    {
        QFETCH(bool, apply);
        view->runMenuRow(MenuRows::Completion);
        QCheckBox *box = completion().setting->docWordsBox;
        QVERIFY(box->isVisible() && !box->isChecked());
        QCOMPARE(box->accessibleName(), QString("Words from the document"));
        QTest::mouseClick(box, Qt::LeftButton, {}, QPoint(8, box->height() / 2));
        QVERIFY(box->isChecked());
        // The check box has no buttons of its own; it is applied or cancelled together with the
        // on/off choice.
        QTest::mouseClick(apply ? completion().setting->onOffChoice->applyButton : completion().setting->onOffChoice->cancelButton, Qt::LeftButton);
        SettingsStore reread(host->dir.filePath("memoPositions.ini"));
        // A missing key reads as off here, the opposite of the default for completion itself.
        QTEST(reread.boolean("docWords").value_or(false), "stored");
        QTEST(completion().setting->docWordsOn(), "stored");
        // Turned on, the words typed before are offered from the next change.
        textAreaOf(view)->setFocus();
        type("zebra2 ze");
        QTEST(shownOffers().contains("zebra2"), "stored");
        view->runMenuRow(MenuRows::Completion);
        // Reopening the dialog reloads the box, so a cancelled tick is gone.
        QCOMPARE(box->isChecked(), apply);
    }

    void frenchNames()
    {
        // Replaces the host made by init(), and the view with it, so that all names are built in
        // French.
        host = FakeHost::shown("fr");
        view = host->addEditorTab();
        QCOMPARE(completion().setting->onOffChoice->popUp->accessibleName(), QString::fromUtf8("Auto-complétion"));
        QCOMPARE(completion().setting->onOffChoice->group->button(0)->text(), QString("Oui"));
        QCOMPARE(completion().offerList->accessibleName(), QString::fromUtf8("Complétions"));
        QCOMPARE(completion().setting->docWordsBox->accessibleName(), QString("Mots du document"));
        // The translator applies to the whole program, and other tests compare English names, so
        // English is put back.
        installTranslator("en");
    }
};

// Widgets, focus and fonts need a full QApplication, which this macro creates.
QTEST_MAIN(TestCompletionView)
#include "tst_completionview.moc"
