/*
 * Checks that the shared FrameTicker, in driven mode, calls a listener once per advance() until
 * its connection is cut.
 */
#include "platform/FrameTicker.h"

#include <QApplication>
#include <QTest>

class TestFrameTicker : public QObject
{
    Q_OBJECT
private slots:
    void drivenTicksReachListenersUntilTheyLeave()
    {
        auto &ticker = FrameTicker::instance();
        ticker.setDriven(true);
        QObject listener;
        int ticks = 0;
        auto connection = ticker.listen(&listener, [&] { ++ticks; });
        QVERIFY(ticker.hasListeners());
        ticker.advance();
        ticker.advance();
        QCOMPARE(ticks, 2);
        QObject::disconnect(connection);
        QVERIFY(!ticker.hasListeners());
        // With the listener gone this tick must reach nobody, so the count stays at 2.
        ticker.advance();
        QCOMPARE(ticks, 2);
    }
};

QTEST_MAIN(TestFrameTicker)
#include "tst_frameticker.moc"
