/*
 * Exercises both directions between an ExtensionContext and the half installed under its id. A
 * call runs through the half's answer and returns its result at once, while a status sent by the
 * half waits for the receiving thread's event loop. The tests that install a half remove its id
 * again at their end, since the registry is one shared instance.
 */
#include "ScriptedHalf.h"

#include <QSignalSpy>
#include <QTest>
#include <QThread>

class TestExtensionContext : public QObject
{
    Q_OBJECT
private slots:
    void callsReachTheHalfAndStatusesComeLater()
    {
        // half points to a pointer, which is read only after create() has run.
        auto **half = ScriptedHalf::install("test.ext");
        auto context = ExtensionContext::create("test.ext");
        QVERIFY(context->isAvailable());
        (*half)->answer = [](const QString &, const QVariantList &args) { return args.value(0).toInt() * 2; };
        QCOMPARE(context->call("double", {21}).toInt(), 42);
        QCOMPARE((*half)->calls.size(), size_t(1));
        QCOMPARE((*half)->calls[0].function, QString("double"));

        QSignalSpy spy(context.get(), &ExtensionContext::status);
        (*half)->send("CHANGE", "payload");
        QCOMPARE(spy.count(), 0); // never inside the call that caused it
        QCoreApplication::processEvents();
        QCOMPARE(spy.count(), 1);
        QCOMPARE(spy[0][0].toString(), QString("CHANGE"));
        QCOMPARE(spy[0][1].toString(), QString("payload"));
        ExtensionRegistry::instance().remove("test.ext");
    }

    void statusFromAWorkerThreadArrivesOnTheContextThread()
    {
        auto **half = ScriptedHalf::install("test.thread");
        auto context = ExtensionContext::create("test.thread");
        QThread *receivedOn = nullptr;
        connect(context.get(), &ExtensionContext::status, this, [&] { receivedOn = QThread::currentThread(); });
        std::unique_ptr<QThread> worker(QThread::create([&] { (*half)->send("CHANGE", "x"); }));
        worker->start();
        // Blocks without running this thread's events, so the status is received only once
        // QTRY_VERIFY below starts to process them.
        worker->wait();
        QTRY_VERIFY(receivedOn != nullptr);
        QCOMPARE(receivedOn, QThread::currentThread());
        ExtensionRegistry::instance().remove("test.thread");
    }

    void missingHalfIsInert()
    {
        auto context = ExtensionContext::create("no.such.extension");
        QVERIFY(!context->isAvailable());
        // With no half to ask, call() answers an invalid QVariant.
        QVERIFY(!context->call("anything", {1, 2}).isValid());
    }
};

QTEST_GUILESS_MAIN(TestExtensionContext)
#include "tst_extensioncontext.moc"
