/*
 * Turns held presses into countable events under a clock the tests move by hand, and then checks
 * the list rows that carry such a detector. Before each test init() puts OneShotTimer in driven
 * mode, so time passes only through advance(). The press tests send mouse or touch input to a
 * widget, advance the clock and read how many events an event filter on that widget has counted.
 * The row tests give a RowList its row height, factory and count before it is shown, then ask it
 * for the renderers it made.
 */
#include "components/LongPressDetector.h"
#include "components/LongPressEvent.h"
#include "components/ListingIconRow.h"
#include "platform/ItemRenderers.h"
#include "platform/OneShotTimer.h"

#include <QAccessible>
#include <QApplication>
#include <QTest>

namespace {
// Counts the long presses that reach the widget it watches.
struct LongPressCounter : QObject
{
    int count = 0;
    bool eventFilter(QObject *, QEvent *event) override
    {
        // The filter compares the numeric QEvent type and returns false, so a counted event still
        // goes on to the widget and counting does not change the outcome.
        if (event->type() == LongPressEvent::eventType()) ++count;
        return false;
    }
};

// Gives each index a text of its own, so a test can tell from the accessible name which row a
// reused renderer stands for now.
class NamedRow : public LongPressListingIconRow
{
protected:
    QString labelAt(int index) const override { return QStringLiteral("row %1").arg(index); }
    QIcon iconAt(int) const override { return {}; }
};

void press(QWidget *widget) { QTest::mousePress(widget, Qt::LeftButton, {}, QPoint(5, 5)); }
void release(QWidget *widget) { QTest::mouseRelease(widget, Qt::LeftButton, {}, QPoint(5, 5)); }
// No real pointer leaves the widget, so the event is made by hand. sendEvent() delivers it before
// returning, which is why an event on the stack will do.
void leave(QWidget *widget)
{
    QEvent event(QEvent::Leave);
    QApplication::sendEvent(widget, &event);
}
}

class TestLongPress : public QObject
{
    Q_OBJECT
private slots:
    void init() { OneShotTimer::setDriven(true); }

    // Steps: "p" press, "r" release, "l" leave, "m" move inside, "o" move outside (the pointer
    // held, so no leave comes), a number: that many ms pass.
    void timing_data()
    {
        QTest::addColumn<int>("duration");
        QTest::addColumn<QStringList>("steps");
        QTest::addColumn<int>("fired");
        QTest::newRow("held long enough") << 1000 << QStringList{"p", "1000"} << 1;
        QTest::newRow("one millisecond short") << 1000 << QStringList{"p", "999"} << 0;
        // 600 + 600 ms is more than the 1000 needed, so a count of 0 shows that the release ended
        // the press, not that too little time passed.
        QTest::newRow("released first") << 1000 << QStringList{"p", "600", "r", "600"} << 0;
        QTest::newRow("slid off first") << 1000 << QStringList{"p", "600", "l", "600"} << 0;
        // 400 + 600 reaches 1000 exactly. Had the move restarted the wait, only 600 ms would have
        // run and nothing would fire.
        QTest::newRow("moving inside keeps it") << 1000 << QStringList{"p", "400", "m", "600"} << 1;
        QTest::newRow("moved off while held") << 1000 << QStringList{"p", "400", "o", "600"} << 0;
        // Coming back inside does not revive the press: the full 1000 ms have passed since it
        // began, yet nothing is expected.
        QTest::newRow("moved off and back in") << 1000 << QStringList{"p", "400", "o", "m", "600"} << 0;
        QTest::newRow("moved off, pressed again") << 1000 << QStringList{"p", "400", "o", "r", "p", "1000"} << 1;
        QTest::newRow("fires once") << 1000 << QStringList{"p", "1000", "5000"} << 1;
        // The time counts from the first press, 600 + 400 = 1000. A restart at the second press
        // would leave only 400 ms and give 0.
        QTest::newRow("a second press while held changes nothing")
            << 1000 << QStringList{"p", "600", "p", "400"} << 1;
        // Two holds of 900 ms add up to 1800, but neither reaches 1000 by itself.
        QTest::newRow("next press starts from zero") << 1000 << QStringList{"p", "900", "r", "p", "900"} << 0;
        QTest::newRow("after a release it fires again") << 1000 << QStringList{"p", "1000", "r", "p", "1000"} << 2;
        // The duration is handed to the constructor here as in the other rows; this pair checks
        // both sides of the 1500 ms limit.
        QTest::newRow("default duration") << 1500 << QStringList{"p", "1499"} << 0;
        QTest::newRow("default duration reached") << 1500 << QStringList{"p", "1500"} << 1;
    }
    void timing()
    {
        QFETCH(int, duration);
        QFETCH(QStringList, steps);
        QWidget component;
        // The move steps depend on this size: (30, 20) lies inside 100 by 40, (130, 20) beyond its
        // right edge.
        component.resize(100, 40);
        component.show();
        new LongPressDetector(&component, duration);
        LongPressCounter counter;
        component.installEventFilter(&counter);
        for (const QString &step : steps) {
            // A step that is none of the letters is taken as milliseconds. toInt() gives 0 for
            // text that is no number, so a new letter needs a branch of its own here.
            if (step == "p") press(&component);
            else if (step == "r") release(&component);
            else if (step == "l") leave(&component);
            else if (step == "m") QTest::mouseMove(&component, QPoint(30, 20));
            else if (step == "o") QTest::mouseMove(&component, QPoint(130, 20));
            else OneShotTimer::advance(step.toInt());
        }
        QTEST(counter.count, "fired");
    }

    void touchAsMouse()
    {
        QWidget component;
        component.setAttribute(Qt::WA_AcceptTouchEvents);
        component.resize(100, 40);
        component.show();
        LongPressDetector detector(&component, 1000);
        LongPressCounter counter;
        component.installEventFilter(&counter);
        QPointingDevice *screen = QTest::createTouchDevice();
        // The temporary touch sequence sends its event when it is destroyed at the end of the
        // statement, so the touch has arrived before the clock moves on.
        QTest::touchEvent(&component, screen).press(0, QPoint(5, 5));
        OneShotTimer::advance(500);
        QTest::touchEvent(&component, screen).release(0, QPoint(5, 5));
        OneShotTimer::advance(600);
        // 500 + 600 ms is past the limit, but the finger was lifted in between.
        QCOMPARE(counter.count, 0);
        QTest::touchEvent(&component, screen).press(0, QPoint(5, 5));
        OneShotTimer::advance(1000);
        QCOMPARE(counter.count, 1);
        QTest::touchEvent(&component, screen).release(0, QPoint(5, 5));
        // A finger that slides off the component ends the press there.
        QTest::touchEvent(&component, screen).press(0, QPoint(5, 5));
        OneShotTimer::advance(400);
        // y = 80 is below the 40 high component. The count stays at the 1 of the previous press
        // although 400 + 600 ms have passed.
        QTest::touchEvent(&component, screen).move(0, QPoint(5, 80));
        OneShotTimer::advance(600);
        QCOMPARE(counter.count, 1);
    }

    void eventStaysOnTheComponent()
    {
        QWidget parent;
        auto *component = new QWidget(&parent);
        component->resize(100, 40);
        parent.show();
        new LongPressDetector(component, 1000);
        LongPressCounter onParent, onComponent;
        parent.installEventFilter(&onParent);
        component->installEventFilter(&onComponent);
        press(component);
        OneShotTimer::advance(1000);
        QCOMPARE(onComponent.count, 1);
        QCOMPARE(onParent.count, 0);
        // type() called on a LongPressEvent gives a text, unlike the number that the counter reads
        // through a QEvent pointer.
        const LongPressEvent event(LongPressEvent::longPressType);
        QCOMPARE(event.type(), QString("longPress"));
        QVERIFY(!event.bubbles() && !event.cancelable());
        // The caller owns what clone() returns, hence the unique_ptr.
        std::unique_ptr<LongPressEvent> copy(event.clone());
        QCOMPARE(copy->type(), event.type());
        QCOMPARE(copy->bubbles(), event.bubbles());
    }

    void rowMakesItsDetectorOnScreen()
    {
        RowList list;
        list.resize(200, 200);
        list.setRowHeight(40);
        list.setFactory([] {
            // The duration is set before the list receives the row; the interval of 1000 checked
            // below shows that the detector took it over.
            auto *row = new NamedRow;
            row->longPressDuration = 1000;
            return row;
        });
        list.setCount(3);
        list.show();
        // The cast holds because this factory makes nothing but NamedRow. Row 1 covers y 40 to 80
        // of the 200 high list, so it is in view.
        auto *row = static_cast<NamedRow *>(list.rendererFor(1));
        QVERIFY(row && row->detector());
        QCOMPARE(row->detector()->timer().interval(), 1000);
        QCOMPARE(row->accessibleName(), QString("row 1"));
        LongPressCounter counter;
        row->installEventFilter(&counter);
        press(row);
        QVERIFY(row->isDown());
        OneShotTimer::advance(1000);
        QCOMPARE(counter.count, 1);
    }

    void separatorLines_data()
    {
        QTest::addColumn<bool>("first");
        QTest::addColumn<bool>("last");
        QTest::addColumn<bool>("selectedOrPressed");
        QTest::addColumn<QVector<SeparatorLine>>("lines");
        // For a height of 48 the bottom line sits at 47, the last pixel row inside. A selected or
        // pressed row drops the top line; the first row adds one at -1, and the last row has lines
        // at 48 and 49 in place of the one at 47.
        const SeparatorLine top{0, 0x414141, 0.3}, bottom{47, 0, 0.3};
        QTest::newRow("middle") << false << false << false << QVector<SeparatorLine>{top, bottom};
        QTest::newRow("middle pressed") << false << false << true << QVector<SeparatorLine>{bottom};
        QTest::newRow("first") << true << false << false << QVector<SeparatorLine>{top, bottom, {-1, 0, 0.3}};
        QTest::newRow("last") << false << true << false
                              << QVector<SeparatorLine>{top, {48, 0, 0.3}, {49, 0x414141, 0.3}};
        // The vectors are compared element by element, so the order of the lines counts too: 48,
        // -1, 49.
        QTest::newRow("only row, selected") << true << true << true
                                            << QVector<SeparatorLine>{{48, 0, 0.3}, {-1, 0, 0.3}, {49, 0x414141, 0.3}};
    }
    void separatorLines()
    {
        QFETCH(bool, first);
        QFETCH(bool, last);
        QFETCH(bool, selectedOrPressed);
        // The leading :: is needed because this test method hides the free function of the same
        // name.
        QTEST(::separatorLines(48, first, last, selectedOrPressed), "lines");
    }

    void rowsAreMadeForWhatIsInView()
    {
        RowList list;
        list.resize(200, 400);
        list.setRowHeight(40);
        int made = 0;
        list.setFactory([&made] {
            ++made;
            return new NamedRow;
        });
        list.setCount(20000);
        list.show();
        // 400 / 40 = 10 rows fill the list, and the limit leaves room for two more. The same limit
        // after the jump to the end shows that renderers are reused.
        QVERIFY(made <= 12);
        QCOMPARE(list.rendererFor(0)->accessibleName(), QString("row 0"));
        list.scrollToIndex(19999);
        QVERIFY(made <= 12);
        QVERIFY(list.rendererFor(19999));
        QVERIFY(!list.rendererFor(0));
        list.setScrollEnabled(false);
        // An angle delta of 120 is one wheel notch upwards; with scrolling off the last row has to
        // stay.
        QWheelEvent wheel(QPointF(10, 10), QPointF(10, 10), {}, QPoint(0, 120), Qt::NoButton, {}, Qt::NoScrollPhase, false);
        QApplication::sendEvent(list.viewport(), &wheel);
        QVERIFY(list.rendererFor(19999));
    }

    // Screen readers list the rows as they are shown, top first, also once the list has scrolled
    // and its renderers have been reused for other rows.
    void rowsAreListedInTheOrderShown()
    {
        RowList list;
        list.resize(200, 200);
        list.setRowHeight(40);
        list.setFactory([] { return new NamedRow; });
        list.setCount(50);
        list.show();
        const auto listed = [&list] {
            QStringList names;
            QAccessibleInterface *viewport = QAccessible::queryAccessibleInterface(list.viewport());
            // Children marked invisible are passed over, so a renderer that is kept but hidden
            // does not count as listed.
            for (int i = 0; i < viewport->childCount(); ++i)
                if (!viewport->child(i)->state().invisible) names << viewport->child(i)->text(QAccessible::Name);
            return names;
        };
        QCOMPARE(listed(), (QStringList{"row 0", "row 1", "row 2", "row 3", "row 4", "row 5"}));
        list.scrollToIndex(8);
        QList<int> shown;
        for (ItemRenderer *row : list.renderers()) shown << row->itemIndex();
        // The renderers need not come in row order, so the indexes are sorted to get the expected
        // order from top to bottom.
        std::sort(shown.begin(), shown.end());
        QVERIFY(shown.first() > 0 && shown.contains(8));
        QStringList expected;
        for (int row : shown) expected << QStringLiteral("row %1").arg(row);
        QCOMPARE(listed(), expected);
    }

    // A grab sends a hidden list's pending resize with the updates held off: the rows it makes
    // then are drawn all the same.
    void rowsMadeWhileAGrabHoldsUpdatesAreDrawn()
    {
        QWidget window;
        window.resize(300, 400);
        auto *box = new QWidget(&window);
        auto *list = new RowList(box);
        list->setRowHeight(40);
        list->setFactory([] { return new NamedRow; });
        list->setFixedSize(200, 40);
        list->setCount(5);
        window.show();
        box->hide();
        // The box is hidden at this point, so the new size stays pending until grab() sends it. A
        // height of 300 has room for 7.5 rows of 40, hence all 5 are expected afterwards.
        list->setFixedSize(200, 300);
        box->grab();
        QCoreApplication::processEvents();
        box->show();
        QCOMPARE(list->renderers().size(), 5);
        for (ItemRenderer *row : list->renderers()) QVERIFY2(row->updatesEnabled(), qPrintable(row->accessibleName()));
    }

    void disabledMenuRowCannotBeChosen()
    {
        RowList list;
        list.resize(200, 200);
        list.setRowHeight(40);
        list.setFactory([] { return new LabelItemRenderer; });
        list.setCount(2);
        list.show();
        list.rendererFor(1)->setEnabled(false);
        QTest::mouseClick(list.rendererFor(1), Qt::LeftButton, {}, QPoint(5, 5));
        QCOMPARE(list.selectedIndex(), -1);
        // The click on the enabled row shows that clicks do select, so the -1 above comes from the
        // disabled state.
        QTest::mouseClick(list.rendererFor(0), Qt::LeftButton, {}, QPoint(5, 5));
        QCOMPARE(list.selectedIndex(), 0);
    }
};

// Widgets need the QApplication this macro creates. The .moc include has to follow because the
// Q_OBJECT class is defined in a .cpp file.
QTEST_MAIN(TestLongPress)
#include "tst_longpress.moc"
