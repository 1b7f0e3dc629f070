/*
 * Checks how an editor tab takes its zoom and line numbers from the settings store, and how
 * changes made in a tab get back there. A test writes to the store or sends keys, clicks or
 * gestures, then reads the text area, the store or the settings file on disk. The store and the
 * file are looked at separately because a value can be in the store before it is written out.
 * Stored values are set before the tab is added or selected, since a tab reads them when it is
 * shown.
 */
#include "../frame/FakeHost.h"
#include "EditorLookup.h"
#include "BuildSettings.h"
#include "views/completion/AutoCompletion.h"
#include "views/editing/EditingOptionsDialog.h"

#include <QApplication>
#include <QFile>
#include <QNativeGestureEvent>
#include <QTest>

// The text area's line numbers and zoom as the settings store holds them, taken up by every tab
// when it is shown.
class TestDisplaySettings : public QObject
{
    Q_OBJECT
    std::unique_ptr<FakeHost> host;

    // Reads the bytes on disk, past the store, so it shows only what has been flushed. A file that
    // cannot be opened, such as one not yet written, gives an empty array, in which no setting is
    // found.
    QByteArray settingsFile() const
    {
        QFile file(host->dir.filePath("memoPositions.ini"));
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
    }

private slots:
    void initTestCase() { ScriptedHalf::install(BuildSettings::tokenizerId); }
    // Runs before every data row, not just once per test function, so no row works with the host
    // of the one before.
    void init() { host = FakeHost::start(); }
    void cleanup() { host.reset(); }

    void storedValuesAreTakenUp_data()
    {
        QTest::addColumn<QString>("lineNumbers"); // "" for absent
        QTest::addColumn<QString>("zoom");
        QTest::addColumn<bool>("numbersShown");
        QTest::addColumn<double>("zoomShown");
        QTest::newRow("nothing stored") << "" << "" << false << 1.0;
        QTest::newRow("numbers on, twice the size") << "true" << "2" << true << 2.0;
        QTest::newRow("numbers off") << "false" << "0.5" << false << 0.5;
        // A text that is not a boolean counts as off, and it does not spoil the zoom stored next
        // to it.
        QTest::newRow("numbers garbled") << "yes please" << "1.1" << false << 1.1;
        // This row and the next three hold numbers outside the accepted range or no number at all.
        // Each falls back to 1.0 while the valid line numbers setting still applies.
        QTest::newRow("zoom 0") << "true" << "0" << true << 1.0;
        QTest::newRow("zoom -3") << "true" << "-3" << true << 1.0;
        QTest::newRow("zoom 1e9") << "true" << "1e9" << true << 1.0;
        QTest::newRow("zoom big") << "true" << "big" << true << 1.0;
    }
    void storedValuesAreTakenUp()
    {
        QFETCH(QString, lineNumbers);
        QFETCH(QString, zoom);
        QFETCH(bool, numbersShown);
        QFETCH(double, zoomShown);
        // An empty column writes nothing, so the key is absent from the store and not present with
        // an empty value.
        if (!lineNumbers.isEmpty()) host->store.setValue("lineNumbers", lineNumbers);
        if (!zoom.isEmpty()) host->store.setValue("zoom", zoom);
        Main_mobile *view = host->addEditorTab();
        QCOMPARE(textAreaOf(view)->lineNumbers(), numbersShown);
        QCOMPARE(textAreaOf(view)->zoom(), zoomShown);
    }

    void theEditingOptionsShowTheNumbersAtOnce()
    {
        Main_mobile *view = host->addEditorTab();
        partOf<EditingOptionsDialog>(view)->open();
        QCheckBox *box = partOf<EditingOptionsDialog>(view)->boxes[EditingOptions::LineNumbers];
        // Looked at while the dialog is still open: the click alone must reach the text area,
        // without closing or confirming.
        box->click();
        QVERIFY(textAreaOf(view)->lineNumbers());
        box->click();
        QVERIFY(!textAreaOf(view)->lineNumbers());
    }

    void theCompletionPopUpFollowsTheZoom_data()
    {
        QTest::addColumn<QList<int>>("keys");
        QTest::newRow("larger") << QList<int>{Qt::Key_Plus, Qt::Key_Plus, Qt::Key_Plus};
        QTest::newRow("smaller") << QList<int>{Qt::Key_Minus, Qt::Key_Minus};
    }
    void theCompletionPopUpFollowsTheZoom()
    {
        QFETCH(QList<int>, keys);
        host->store.setValue("lineNumbers", true);
        Main_mobile *view = host->addEditorTab();
        // Qt gives a widget the keyboard focus only in the active window, so this has to come
        // before setFocus().
        QApplication::setActiveWindow(&host->tabs);
        textAreaOf(view)->setFocus();
        QTest::keyClicks(textAreaOf(view), "\r\r\rx = fo");
        QCoreApplication::processEvents();
        PopUp *popUp = partOf<AutoCompletion>(view)->popUp;
        QVERIFY(popUp->isOpen());
        // Kept so that the final check cannot pass with a pop-up that stayed where it was.
        const int before = popUp->x();
        for (int key : keys) QTest::keyClick(textAreaOf(view), Qt::Key(key), Qt::ControlModifier);
        QCoreApplication::processEvents();
        QVERIFY(popUp->isOpen());
        // The caret rectangle is in the viewport's coordinates and has to be mapped to those of
        // the tabs before it is compared with the pop-up. The distance of 14 is the same for the
        // larger and the smaller text.
        const QPoint caret = textAreaOf(view)->viewport()->mapTo(&host->tabs, textAreaOf(view)->cursorRect().topLeft());
        QVERIFY(popUp->x() != before);
        QCOMPARE(popUp->x(), caret.x() + 14);
    }

    void aPinchIsWrittenOutWhenItEnds()
    {
        Main_mobile *view = host->addEditorTab();
        QWidget *viewport = textAreaOf(view)->viewport();
        const QPointF at(10, 10);
        // Each gesture event carries a relative change, and the changes multiply: 1.0 * 1.2 * 1.3
        // = 1.56, where adding them would give 1.5.
        for (double step : {0.2, 0.3}) {
            QNativeGestureEvent zoom(Qt::ZoomNativeGesture, QPointingDevice::primaryPointingDevice(), 2, at, at,
                                     viewport->mapToGlobal(at), step, {}, 0);
            QApplication::sendEvent(viewport, &zoom);
        }
        QCOMPARE(textAreaOf(view)->zoom(), 1.56);
        QCOMPARE(host->store.text("zoom"), std::optional<QString>("1.56"));
        // During the pinch the store already has the new zoom but the file does not; only the end
        // event writes it out, so a pinch of many events does not write the file for each of them.
        QVERIFY(!settingsFile().contains("zoom="));
        QNativeGestureEvent end(Qt::EndNativeGesture, QPointingDevice::primaryPointingDevice(), 2, at, at,
                                viewport->mapToGlobal(at), 0, {}, 0);
        QApplication::sendEvent(viewport, &end);
        QVERIFY(settingsFile().contains("zoom=1.56"));
    }

    void everyTabTakesUpTheSettingsWhenShown()
    {
        Main_mobile *first = host->addEditorTab("first");
        Main_mobile *second = host->addEditorTab("second");
        // Zoomed by the user in the second tab: stored and flushed at once.
        textAreaOf(second)->setFocus();
        // One key press is one step, from 1.0 to 1.1. Unlike a pinch it has no end event to wait
        // for, so the file has the value straight away.
        QTest::keyClick(textAreaOf(second), Qt::Key_Plus, Qt::ControlModifier);
        QCOMPARE(textAreaOf(second)->zoom(), 1.1);
        QVERIFY(settingsFile().contains("zoom=1.1"));
        QCOMPARE(textAreaOf(first)->zoom(), 1.0); // hidden: nothing to show yet
        // A dialog elsewhere turns the numbers on.
        host->store.setValue("lineNumbers", true);
        // Selecting the first tab shows it, and only then does it take up both the zoom made in
        // the other tab and the numbers set in the store.
        host->tabs.setSelectedIndex(0);
        QCoreApplication::processEvents();
        QCOMPARE(textAreaOf(first)->zoom(), 1.1);
        QVERIFY(textAreaOf(first)->lineNumbers());
        host->store.setValue("lineNumbers", false);
        host->tabs.setSelectedIndex(1);
        QCoreApplication::processEvents();
        QVERIFY(!textAreaOf(second)->lineNumbers());
    }
};

QTEST_MAIN(TestDisplaySettings)
#include "tst_displaysettings.moc"
