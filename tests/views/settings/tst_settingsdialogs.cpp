/*
 * Opens the text colour, background, performance and keyboard dialogs from an editor tab's menu
 * rows and works them with simulated clicks and key presses. Qt Test runs init and cleanup around
 * each test row, so a row starts with a new host, one tab and its own settings file, reached
 * through view. A typical test opens a dialog, edits it, applies or cancels, then compares three
 * places: the live widgets, the colouring engine or paint settings, and the values read back by a
 * second store opened on the same file. Two tests add a second tab to see that the first one takes
 * the change when it is shown again. Input::isNative is static and lives outside the host, so it
 * has to be reset by hand.
 */
#include "../frame/FakeHost.h"
#include "EditorLookup.h"
#include "BuildSettings.h"
#include "components/keyboard/Input.h"
#include "views/DialogPlacement.h"
#include "views/settings/ChoiceDialog.h"
#include "views/settings/ColoursDialog.h"
#include "views/settings/SettingsDialogs.h"

#include <QApplication>
#include <QTest>

// Each settings dialog through the real editor view: opened from its menu row, edited, applied
// or cancelled, and what the store file holds afterwards.
class TestSettingsDialogs : public QObject
{
    Q_OBJECT
    std::unique_ptr<FakeHost> host;
    ScriptedHalf **tokenizer = nullptr;
    // The tab under test. Tests with two tabs move this to the newer one, and settings() and
    // colours() then reach that tab's dialogs, because they look them up from view at each call.
    Main_mobile *view = nullptr;

    SettingsDialogs &settings() { return *partOf<SettingsDialogs>(view); }
    ColoursDialog &colours() { return *partOf<SettingsDialogs>(view)->colours; }
    // What another run would read.
    std::unique_ptr<SettingsStore> stored() { return std::make_unique<SettingsStore>(host->dir.filePath("memoPositions.ini")); }
    // Clicks 8 pixels from the left edge at half height, so a widget 40 pixels high is hit at (8,
    // 20). Qt's check boxes and radio buttons ignore a click beyond their indicator and label, so
    // the middle of a wide one could miss.
    static void tap(QWidget *widget) { QTest::mouseClick(widget, Qt::LeftButton, {}, QPoint(8, widget->height() / 2)); }
    // Sends real key events, so the field's input rules and edit signals run as they do for a
    // user. Backspace clears the selection separately because an empty text sends no keys and
    // would otherwise leave the old content in place.
    static void retype(QLineEdit *field, const QString &text)
    {
        field->selectAll();
        QTest::keyClick(field, Qt::Key_Backspace);
        QTest::keyClicks(field, text);
    }
    QColor previewColour() { return colours().preview->palette().color(QPalette::Window); }
    void chooseCategory(int row)
    {
        // The item must be scrolled into view first: visualItemRect is in viewport coordinates,
        // and the centre of a hidden item would lie outside the viewport. The click goes to the
        // viewport because that is the child widget which receives an item view's mouse events.
        QListWidget *list = colours().categoryList;
        list->scrollToItem(list->item(row));
        QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, list->visualItemRect(list->item(row)).center());
    }

private slots:
    void initTestCase() { tokenizer = ScriptedHalf::install(BuildSettings::tokenizerId); }

    void init()
    {
        Input::isNative = false;
        host = FakeHost::shown();
        view = host->addEditorTab();
        // QApplication::focusWidget() reports a widget only inside the active window, and
        // backgroundByTheKeys depends on it.
        QApplication::setActiveWindow(&host->tabs);
    }
    void cleanup()
    {
        // view keeps its old address until the next init assigns it, so nothing may use it in
        // between.
        host.reset();
        Input::isNative = false;
    }

    // Edits categories 2, 4 and 5 in the second tab in three different ways, typing, a swatch and
    // the default button, and leaves 0, 1 and 3 alone. One Apply must then store all six, repaint
    // this tab and reach the first tab later.
    void coloursAppliedStoreAllSixAndRepaint()
    {
        Main_mobile *first = view;
        view = host->addEditorTab();
        view->runMenuRow(MenuRows::TextColour);
        PopUp *dialog = colours().popUp;
        QVERIFY(dialog->isOpen() && dialog->isModal());
        QCOMPARE(dialog->accessibleName(), QString("Text color"));
        QCOMPARE(colours().categoryList->currentRow(), 0);
        QCOMPARE(colours().hexField->text(), QString("5C77C8"));
        chooseCategory(2);
        QCOMPARE(colours().hexField->text(), QString("A82929"));
        retype(colours().hexField, "FF");
        QCOMPARE(colours().hexField->text(), QString("FF"));
        chooseCategory(4);
        QTest::mouseClick(colours().swatches[0], Qt::LeftButton);
        QCOMPARE(colours().hexField->text(), QString("FF0000"));
        QCOMPARE(colours().swatches[0]->accessibleName(), QString("Red"));
        chooseCategory(5);
        // A swatch is picked first so that the default button has an edit to undo.
        QTest::mouseClick(colours().swatches[11], Qt::LeftButton);
        QTest::mouseClick(colours().defaultButton, Qt::LeftButton); // the default of this category only
        QCOMPARE(colours().hexField->text(), QString("FFA400"));
        // Taken right before the click, so a higher number afterwards shows that Apply itself
        // asked for a new colouring.
        const quint32 before = partOf<EditorColouring>(view)->latestRequest();
        QTest::mouseClick(colours().applyButton, Qt::LeftButton);
        QVERIFY(!dialog->isOpen());
        const auto store = stored();
        // Category i is stored as colo(i + 1). Category 2 had FF typed and gives 0x0000FF in
        // colo3, category 4 took the red swatch and gives 0xFF0000 in colo5, and category 5 went
        // back to 0xFFA400 in colo6. The other three keep the colours they opened with.
        const QList<quint32> expected{0x5C77C8, 0x45A173, 0x0000FF, 0x0E9E0F, 0xFF0000, 0xFFA400};
        for (int i = 0; i < 6; ++i) QCOMPARE(store->colour(QString("colo%1").arg(i + 1)), expected[i]);
        QCOMPARE(partOf<EditorColouring>(view)->engine()->format(XMLCodeHinting::String).foreground().color(),
                 QColor(0x0000FF));
        QCOMPARE(partOf<EditorColouring>(view)->engine()->format(XMLCodeHinting::Variable).foreground().color(),
                 QColor(0xFF0000));
        QVERIFY(partOf<EditorColouring>(view)->latestRequest() > before);
        // The other tab takes them, and colours again, when it is shown.
        const quint32 firstBefore = partOf<EditorColouring>(first)->latestRequest();
        host->tabs.setSelectedIndex(0);
        QCoreApplication::processEvents();
        QCOMPARE(partOf<EditorColouring>(first)->engine()->format(XMLCodeHinting::String).foreground().color(),
                 QColor(0x0000FF));
        QVERIFY(partOf<EditorColouring>(first)->latestRequest() > firstBefore);
    }

    void coloursCancelledLeaveTheStore_data()
    {
        QTest::addColumn<bool>("outsidePress");
        QTest::newRow("cancel button") << false;
        QTest::newRow("press outside") << true;
    }
    // Changes one category by typing and another by a swatch, then leaves by either way out. The
    // edits must be absent from the file, from the engine and from the dialog when it is opened
    // again.
    void coloursCancelledLeaveTheStore()
    {
        QFETCH(bool, outsidePress);
        view->runMenuRow(MenuRows::TextColour);
        retype(colours().hexField, "123456");
        chooseCategory(3);
        QTest::mouseClick(colours().swatches[1], Qt::LeftButton);
        if (outsidePress) {
            // The shade is found by its object name, so renaming that object breaks this row. The
            // point (2, 2) is in the shade's top left corner, away from the centred dialog.
            QWidget *shade = host->tabs.findChild<QWidget *>("myAlertColoShade");
            QTest::mouseClick(shade, Qt::LeftButton, {}, QPoint(2, 2));
        } else {
            QTest::mouseClick(colours().cancelButton, Qt::LeftButton);
        }
        QVERIFY(!colours().popUp->isOpen());
        QCOMPARE(stored()->colour("colo1"), 0x5C77C8u);
        QCOMPARE(stored()->colour("colo4"), 0x0E9E0Fu);
        QCOMPARE(partOf<EditorColouring>(view)->engine()->format(XMLCodeHinting::Access).foreground().color(),
                 QColor(0x5C77C8));
        view->runMenuRow(MenuRows::TextColour);
        QCOMPARE(colours().hexField->text(), QString("5C77C8"));
        chooseCategory(3);
        QCOMPARE(colours().hexField->text(), QString("0E9E0F"));
    }

    void colourEntries_data()
    {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<quint32>("colour");
        // Twenty hexadecimal digits are 80 bits, more than a 64-bit integer holds, so the text
        // cannot simply be converted and masked. The last six digits, F01234, are the result.
        QTest::newRow("20 digits keep the low 24 bits") << "123456789ABCDEF01234" << 0xF01234u;
        QTest::newRow("0x alone is black") << "0x" << 0u;
        QTest::newRow("not hexadecimal is black") << "blue" << 0u;
    }
    void colourEntries()
    {
        QFETCH(QString, typed);
        view->runMenuRow(MenuRows::TextColour);
        retype(colours().hexField, typed);
        // rgb() carries the alpha in its top byte, so an opaque F01234 reads as 0xFFF01234. The
        // mask leaves the 24 bits that are compared.
        QTEST(quint32(previewColour().rgb() & 0xFFFFFF), "colour");
        QTest::mouseClick(colours().applyButton, Qt::LeftButton);
        QTEST(*stored()->colour("colo1"), "colour");
    }

    void aStoredColourOfTheWrongTypeReadsAsAbsent()
    {
        // Text is not a colour value, and 0x1000000 is one above 0xFFFFFF, the largest 24-bit
        // colour. Both categories must show their defaults, 45A173 and A82929, instead of failing
        // or cutting the number down to 0.
        host->store.setValue("colo2", "green");
        host->store.setValue("colo3", 0x1000000u); // no 24-bit colour
        view->runMenuRow(MenuRows::TextColour);
        chooseCategory(1);
        QCOMPARE(colours().hexField->text(), QString("45A173"));
        chooseCategory(2);
        QCOMPARE(colours().hexField->text(), QString("A82929"));
    }

    void colourGroupFollowsDensityAndOrientation_data()
    {
        QTest::addColumn<int>("dpi");
        QTest::addColumn<QString>("orientation");
        QTest::addColumn<bool>("row");
        QTest::addColumn<int>("rows");
        // The list shows its six categories in every layout.
        QTest::newRow("160 upright") << 160 << "default" << false << 6;
        QTest::newRow("160 sideways") << 160 << "rotatedRight" << true << 6;
        QTest::newRow("240 sideways") << 240 << "rotatedLeft" << true << 6;
        // Turning sideways is not enough by itself: at this density the list and the preview are
        // not side by side, unlike at 160 and 240.
        QTest::newRow("320 sideways") << 320 << "rotatedLeft" << false << 6;
    }
    void colourGroupFollowsDensityAndOrientation()
    {
        QFETCH(int, dpi);
        QFETCH(QString, orientation);
        view->runMenuRow(MenuRows::TextColour);
        // The device changes while the dialog is already open, so the open dialog has to arrange
        // itself again. Pending events are processed before positions are read, since layout work
        // may still be queued.
        Device device;
        device.dpi = dpi;
        device.orientation = orientation;
        Device::setCurrent(device);
        const QSize size = device.windowSize();
        host->tabs.resize(size);
        QCoreApplication::processEvents();
        // True when the list ends at or before the preview's left edge. x() is relative to the
        // parent widget, so the comparison holds only while both have the same parent.
        QTEST(colours().categoryList->x() + colours().categoryList->width() <= colours().preview->x(), "row");
        QTEST(colours().categoryRows, "rows");
        // Still centred in the band between the action bar and the banner.
        const int actionBar = view->navigator()->actionBar()->height();
        QCOMPARE(colours().popUp->pos(),
                 centeredDialogPosition(view->navigator()->size(), actionBar, int(view->metrics().adHeight), 0,
                                        colours().popUp->size()));
    }

    void backgroundAppliedHereAndInTheOtherTab_data()
    {
        QTest::addColumn<int>("choice");
        QTest::addColumn<quint32>("coloBGC");
        QTest::addColumn<QColor>("background");
        QTest::addColumn<QColor>("text");
        QTest::newRow("white") << 1 << 0xFFFFFFu << QColor(Qt::white) << QColor(Qt::black);
        // The stored 0 selects the dark scheme and is not the colour painted: the text area
        // becomes 0x414141 with white text.
        QTest::newRow("black") << 0 << 0u << QColor(0x414141) << QColor(Qt::white);
    }
    void backgroundAppliedHereAndInTheOtherTab()
    {
        QFETCH(int, choice);
        // Stores the opposite scheme before the second tab is made, so applying has something to
        // change. For choice 1 the store holds 0 and the dialog must open on 1 - 1 = 0.
        host->store.setValue("coloBGC", choice == 0 ? 0xFFFFFFu : 0u);
        Main_mobile *first = view;
        view = host->addEditorTab();
        view->runMenuRow(MenuRows::Background);
        ChoiceDialog *dialog = settings().backgroundChoice;
        QCOMPARE(dialog->popUp->accessibleName(), QString("Background Color"));
        QCOMPARE(dialog->choice(), 1 - choice);
        tap(dialog->group->button(choice));
        const quint32 before = partOf<EditorColouring>(view)->latestRequest();
        QTest::mouseClick(dialog->applyButton, Qt::LeftButton);
        QVERIFY(!dialog->popUp->isOpen());
        QVERIFY(partOf<EditorColouring>(view)->latestRequest() > before);
        QTEST(*stored()->colour("coloBGC"), "coloBGC");
        QTEST(textAreaOf(view)->palette().color(QPalette::Base), "background");
        QTEST(textAreaOf(view)->palette().color(QPalette::Text), "text");
        QTEST(partOf<EditorColouring>(view)->engine()->defaultFormat().foreground().color(), "text");
        // The first tab takes the new scheme when it is shown again.
        host->tabs.setSelectedIndex(0);
        QCoreApplication::processEvents();
        QTEST(textAreaOf(first)->palette().color(QPalette::Base), "background");
        QTEST(partOf<EditorColouring>(first)->engine()->defaultFormat().foreground().color(), "text");
    }

    // Goes through the dialog without the mouse: Down moves the focus and the selection together,
    // one Tab leaves the whole radio group for Apply, and Space presses it. The focus widget is
    // asked for again before each key because the previous key may have moved it.
    void backgroundByTheKeys()
    {
        view->runMenuRow(MenuRows::Background);
        ChoiceDialog *dialog = settings().backgroundChoice;
        QCOMPARE(QApplication::focusWidget(), dialog->group->button(0));
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Down);
        QCOMPARE(dialog->choice(), 1);
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        QCOMPARE(QApplication::focusWidget(), dialog->applyButton);
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Space);
        QCOMPARE(stored()->colour("coloBGC"), 0xFFFFFFu);
    }

    void backgroundCancelledKeepsTheStore()
    {
        view->runMenuRow(MenuRows::Background);
        tap(settings().backgroundChoice->group->button(1));
        QTest::mouseClick(settings().backgroundChoice->cancelButton, Qt::LeftButton);
        QCOMPARE(stored()->colour("coloBGC"), 0u);
        QCOMPARE(textAreaOf(view)->palette().color(QPalette::Base), QColor(0x414141));
    }

    void aBackgroundOfTheWrongTypeShowsTheDarkChoice()
    {
        // The text is not interpreted, so even "white" leads to the dark choice.
        host->store.setValue("coloBGC", "white");
        view->runMenuRow(MenuRows::Background);
        QCOMPARE(settings().backgroundChoice->choice(), 0);
    }

    void performanceApplied_data()
    {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<bool>("tick");
        QTest::addColumn<bool>("byEnter");
        QTest::addColumn<quint32>("loopMax");
        QTest::newRow("count by apply") << "250" << false << false << 250u;
        QTest::newRow("count by Enter") << "30" << false << true << 30u;
        // A typed zero empties the field, and applying an empty field keeps the count in use, here
        // 100.
        QTest::newRow("zero keeps the current count") << "0" << false << true << 100u;
        QTest::newRow("all at once") << "" << true << false << 100u;
        // The field accepts the 7 and refuses the x. If the x got through, PerformanceSettings
        // would empty the field and the count would stay at 100.
        QTest::newRow("letters are not taken") << "7x" << false << false << 7u;
    }
    void performanceApplied()
    {
        QFETCH(QString, typed);
        QFETCH(bool, tick);
        QFETCH(bool, byEnter);
        view->runMenuRow(MenuRows::Performance);
        PopUp *dialog = settings().performancePopUp;
        QVERIFY(dialog->isOpen() && dialog->isModal());
        QCOMPARE(dialog->accessibleName(), QString("Syntax coloring performance :"));
        QCOMPARE(settings().countField->text(), QString("100"));
        QVERIFY(settings().countField->isEnabled());
        QVERIFY(!settings().paintAllBox->isChecked());
        retype(settings().countField, typed);
        // Ticking comes after typing because a ticked box disables the count field.
        if (tick) tap(settings().paintAllBox);
        const quint32 before = partOf<EditorColouring>(view)->latestRequest();
        if (byEnter) QTest::keyClick(settings().countField, Qt::Key_Return);
        else QTest::mouseClick(settings().applyPerfButton, Qt::LeftButton);
        QVERIFY(!dialog->isOpen());
        QCOMPARE(partOf<EditorColouring>(view)->latestRequest(), before); // the next colouring uses the new values; nothing now
        QTEST(host->paintSettings().count(), "loopMax");
        QCOMPARE(host->paintSettings().allAtOnce(), tick);
        QTEST(*stored()->unsignedValue("loopMax"), "loopMax");
        QCOMPARE(stored()->boolean("loopMaxBool"), tick);
    }

    void performanceFieldAndBox()
    {
        // Changes the live settings without writing loopMax to the file, which is why its absence
        // after Cancel can be checked below.
        host->paintSettings().set(40, true);
        view->runMenuRow(MenuRows::Performance);
        QCOMPARE(settings().countField->text(), QString("40"));
        QVERIFY(!settings().countField->isEnabled());
        tap(settings().paintAllBox);
        QVERIFY(settings().countField->isEnabled());
        retype(settings().countField, "0");
        QCOMPARE(settings().countField->text(), QString());
        tap(settings().paintAllBox);
        QTest::mouseClick(settings().cancelPerfButton, Qt::LeftButton);
        QVERIFY(!stored()->contains("loopMax"));
        QCOMPARE(host->paintSettings().count(), 40u);
        // Cancelled with the box ticked, shown again with it unticked: the field is enabled.
        host->paintSettings().set(host->paintSettings().count(), false);
        view->runMenuRow(MenuRows::Performance);
        QVERIFY(settings().countField->isEnabled());
        QCOMPARE(settings().countField->text(), QString("40"));
        // Ticked again so that the default button has three things to restore: the count from 40
        // to 100, the tick, and the disabled field.
        tap(settings().paintAllBox);
        QTest::mouseClick(settings().defPerfButton, Qt::LeftButton);
        QCOMPARE(settings().countField->text(), QString("100"));
        QVERIFY(!settings().paintAllBox->isChecked());
        QVERIFY(settings().countField->isEnabled());
    }

    void keyboardChoice_data()
    {
        QTest::addColumn<bool>("native");
        QTest::addColumn<bool>("apply");
        QTest::newRow("native applied") << true << true;
        QTest::newRow("native cancelled") << true << false;
        QTest::newRow("custom applied") << false << true;
    }
    void keyboardChoice()
    {
        QFETCH(bool, native);
        QFETCH(bool, apply);
        // Starts from the opposite keyboard, so that applying makes a visible change and
        // cancelling must leave this value. Choice 0 is the custom keyboard and choice 1 the
        // native one.
        Input::isNative = !native;
        view->runMenuRow(MenuRows::Keyboard);
        ChoiceDialog *dialog = settings().keyboardChoice;
        QCOMPARE(dialog->popUp->accessibleName(), QString("Keyboard"));
        QCOMPARE(dialog->choice(), native ? 0 : 1);
        QCOMPARE(dialog->group->button(1)->accessibleName(), QString("Native keyboard"));
        tap(dialog->group->button(native ? 1 : 0));
        QTest::mouseClick(apply ? dialog->applyButton : dialog->cancelButton, Qt::LeftButton);
        QVERIFY(!dialog->popUp->isOpen());
        QCOMPARE(Input::isNative, apply ? native : !native);
        // After Cancel the key must be missing altogether, and a stored false would fail here.
        QCOMPARE(stored()->boolean("KB"), apply ? std::optional<bool>(native) : std::nullopt);
    }

    void frenchTexts()
    {
        // The French host is built before the assignment destroys the English one. view belonged
        // to the old host, so it is replaced at once.
        host = FakeHost::shown("fr");
        view = host->addEditorTab();
        view->runMenuRow(MenuRows::TextColour);
        QCOMPARE(colours().popUp->accessibleName(), QString("Couleur du texte"));
        QCOMPARE(colours().categoryList->item(0)->text(), QString::fromUtf8("Mots-clés"));
        QCOMPARE(colours().categoryList->accessibleName(), QString::fromUtf8("Catégories"));
        QCOMPARE(colours().applyButton->accessibleName(), QString("Appliquer"));
        QCOMPARE(colours().hexField->accessibleName(), QString::fromUtf8("Couleur hexadécimale"));
        // The keyboard and performance dialogs are not opened in this test, so their widgets must
        // exist with translated texts before their own menu rows are run.
        QCOMPARE(settings().keyboardChoice->group->button(0)->text(), QString::fromUtf8("Clavier personnalisé"));
        QCOMPARE(settings().paintAllBox->accessibleName(), QString("Tout colorer d'un coup"));
        // A translator acts on the whole application and outlasts the host, so English is put back
        // for whatever runs next.
        installTranslator("en");
    }
};

// The widgets need the QApplication this macro creates. The moc file is included below because the
// Q_OBJECT class is declared in a source file.
QTEST_MAIN(TestSettingsDialogs)
#include "tst_settingsdialogs.moc"
