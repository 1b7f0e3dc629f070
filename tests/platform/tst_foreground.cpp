/*
 * Feeds window reports one by one to a fresh Foreground and records a sign just when observe()
 * says the state changed. A report that changes nothing adds no sign, so a trip counted twice
 * would show up as a doubled + or -.
 */
#include "platform/Foreground.h"

#include <QTest>

using Signals = QList<Foreground::Signal>;

// Each case: what a window manager reports, in its order; the trips into (+) and out of (-)
// the foreground that the program must see.
class TestForeground : public QObject
{
    Q_OBJECT
private slots:
    void trips_data()
    {
        using F = Foreground;
        QTest::addColumn<Signals>("reports");
        QTest::addColumn<QString>("trips");
        QTest::newRow("shown") << Signals{F::Shown} << "+";
        // Being unmapped before the first focus is not a trip; after it, as in the row "unmapped
        // while focused", it is.
        QTest::newRow("framed: unmapped and mapped again before the focus comes")
            << Signals{F::Shown, F::Exposed, F::Unexposed, F::Exposed, F::Focused} << "+";
        QTest::newRow("never focused: still in the foreground") << Signals{F::Shown, F::Unfocused} << "+";
        // Shown gives +, Minimised gives -, and the three reports after it add nothing because the
        // program is already out. The last four together give a single +.
        QTest::newRow("minimised by the window's state, once per trip")
            << Signals{F::Shown, F::Focused, F::Minimised, F::Unexposed, F::Hidden, F::Unfocused, F::Shown,
                       F::Restored, F::Exposed, F::Focused}
            << "+-+";
        QTest::newRow("minimised by WM_STATE only")
            << Signals{F::Shown, F::Focused, F::Iconic, F::Unfocused, F::NotIconic, F::Focused} << "+-+";
        QTest::newRow("phone-style: only the focus moves")
            << Signals{F::Shown, F::Focused, F::Unfocused, F::Focused, F::Unfocused} << "+-+-";
        QTest::newRow("unmapped while focused") << Signals{F::Shown, F::Focused, F::Unexposed, F::Exposed} << "+-+";
        // Once focus has been held and lost, Restored alone does not bring the program back.
        QTest::newRow("restored but the focus stays elsewhere")
            << Signals{F::Shown, F::Focused, F::Unfocused, F::Minimised, F::Restored} << "+-";
        QTest::newRow("focused while minimised: not back yet")
            << Signals{F::Shown, F::Focused, F::Minimised, F::Focused, F::Restored} << "+-+";
        // Here Shown is enough to return, with no new Focused.
        QTest::newRow("hidden") << Signals{F::Shown, F::Focused, F::Hidden, F::Shown} << "+-+";
        // Nothing counts before the first Shown.
        QTest::newRow("not shown yet") << Signals{F::Focused, F::Exposed, F::Restored} << "";
    }
    void trips()
    {
        QFETCH(Signals, reports);
        Foreground foreground;
        QString trips;
        for (Foreground::Signal report : reports)
            if (foreground.observe(report)) trips += foreground.inForeground() ? '+' : '-';
        QTEST(trips, "trips");
    }
};

QTEST_GUILESS_MAIN(TestForeground)
#include "tst_foreground.moc"
