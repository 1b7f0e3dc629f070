/*
 * Drives the tokenizer half through its call interface as an asker would. A call passes a text,
 * its number and optionally the number of the answer already held; it returns whether the request
 * was taken, and the answer comes later from a worker as a status signal. Signal spies collect the
 * answers, so the tests wait for them with QTRY_COMPARE. Some tests put in a job of their own that
 * blocks on semaphores, which lets them fix the order of events between test and worker.
 */
#include "BuildSettings.h"
#include "native/tokenizer/TokenPayload.h"
#include "native/tokenizer/TokenizerHalf.h"

#include <QRegularExpression>
#include <QSemaphore>
#include <QSignalSpy>
#include <QTest>
#include <mutex>
#include <thread>
#include <vector>

namespace {

// A job that can hold the worker: it reports each start, then waits for the test to let it go.
struct HeldJob
{
    QSemaphore started;
    QSemaphore release;
    std::mutex mutex;
    std::vector<quint32> nums;
    std::vector<const QChar *> texts;

    // The job holds a pointer to this object, so a HeldJob must outlive the half that runs it; the
    // tests declare it before the context, which is then destroyed first. The lock is let go
    // before the wait on release, or seen() would block as long as the job is held.
    TokenizerHalf::Job job()
    {
        return [this](const SharedText &text, quint32 num, quint32, const std::atomic<bool> &cancel) {
            {
                std::lock_guard lock(mutex);
                nums.push_back(num);
                texts.push_back(text.toString().constData());
            }
            // Released only after the number and text are noted, so a test that has acquired
            // started finds them in the lists.
            started.release();
            release.acquire();
            return tokenizeToPayload(text.toString(), num, &cancel);
        };
    }
    std::vector<quint32> seen()
    {
        std::lock_guard lock(mutex);
        return nums;
    }
};

const QString heldId = QStringLiteral("test.tokenizer.held");

std::unique_ptr<ExtensionContext> heldContext(HeldJob &held)
{
    // The factory captures held by reference and builds the half with its job. It has to be
    // registered before the context for this id is created.
    ExtensionRegistry::instance().add(heldId, [&held] { return std::make_unique<TokenizerHalf>(held.job()); });
    return ExtensionContext::create(heldId);
}

QString numOf(const QVariant &payload) { return payload.toString().section('&', 0, 0); }

} // namespace

class TestTokenizerHalf : public QObject
{
    Q_OBJECT
private slots:
    // Qt Test calls this after each test function, also after one that a failed check ended early.
    void cleanup() { ExtensionRegistry::instance().remove(heldId); }

    void answersThroughTheContextAsChange()
    {
        registerTokenizerHalf();
        const QString id = QString::fromLatin1(BuildSettings::tokenizerId);
        auto context = ExtensionContext::create(id);
        QVERIFY(context->isAvailable());
        QSignalSpy spy(context.get(), &ExtensionContext::status);
        QCOMPARE(context->call("getThreadTF", {QStringLiteral("var x = 10;"), 7u}), QVariant(true));
        QTRY_COMPARE(spy.count(), 1);
        QCOMPARE(spy[0][0].toString(), QStringLiteral("CHANGE"));
        // Each inner list holds the ranges of one category, with the end excluded: "var" is 0-3
        // and "10" is 8-10.
        QCOMPARE(spy[0][1].toString(), QStringLiteral("num=7&json=[[],[],[],[],[],[[0,3]],[],[],[],[],[],[[8,10]],[],[]]"));
        ExtensionRegistry::instance().remove(id);
    }

    // The third argument names the answer the asker holds: the answer is then what changed since.
    void answersADeltaFromTheAnswerHeld()
    {
        registerTokenizerHalf();
        const QString id = QString::fromLatin1(BuildSettings::tokenizerId);
        auto context = ExtensionContext::create(id);
        QSignalSpy spy(context.get(), &ExtensionContext::status);
        context->call("getThreadTF", {QStringLiteral("var x = 10;"), 1u});
        QTRY_COMPARE(spy.count(), 1);
        context->call("getThreadTF", {QStringLiteral("var x = 100;"), 2u, 1u});
        QTRY_COMPARE(spy.count(), 2);
        // "10" grew to "100", so only 8-11 is sent, with shift 1 for what follows and base naming
        // the answer it builds on. "var" lies before begin and is not repeated. The third call
        // names no held answer and gets a full one.
        QCOMPARE(spy[1][1].toString(),
                 QStringLiteral("num=2&base=1&begin=8&end=11&shift=1&json=[[],[],[],[],[],[],[],[],[],[],[],[[8,11]],[],[]]"));
        context->call("getThreadTF", {QStringLiteral("var x = 1;"), 3u});
        QTRY_COMPARE(spy.count(), 3);
        QCOMPARE(spy[2][1].toString(), QStringLiteral("num=3&json=[[],[],[],[],[],[[0,3]],[],[],[],[],[],[[8,9]],[],[]]"));
        ExtensionRegistry::instance().remove(id);
    }

    void requestsWaitingForTheWorkerGiveWayToTheNewest()
    {
        HeldJob held;
        auto context = heldContext(held);
        QSignalSpy spy(context.get(), &ExtensionContext::status);
        context->call("getThreadTF", {QStringLiteral("one"), 1u});
        // Without this wait the second request could replace the first before the worker took it,
        // and the order checked below would not be certain.
        held.started.acquire(); // the worker is busy with the first request
        context->call("getThreadTF", {QStringLiteral("two"), 2u});
        context->call("getThreadTF", {QStringLiteral("three"), 3u});
        // Two permits for the two jobs expected, 1 and 3; request 2 must be gone before the worker
        // asks for more.
        held.release.release(2);
        QTRY_COMPARE(spy.count(), 2);
        QCOMPARE(numOf(spy[0][1]), QStringLiteral("num=1"));
        QCOMPARE(numOf(spy[1][1]), QStringLiteral("num=3"));
        QCOMPARE(held.seen(), (std::vector<quint32>{1, 3}));
    }

    void theWorkerSharesTheTextSent()
    {
        HeldJob held;
        // Given in advance, so the job runs through without being held.
        held.release.release(1);
        auto context = heldContext(held);
        const QString text = QStringLiteral("var shared = 1;").repeated(1000);
        context->call("getThreadTF", {text, 1u});
        held.started.acquire();
        std::lock_guard lock(held.mutex);
        QCOMPARE(held.texts.at(0), text.constData()); // the same characters, not a copy
    }

    void malformedCallsAreRefused_data()
    {
        QTest::addColumn<QString>("function");
        QTest::addColumn<QVariantList>("args");
        QTest::newRow("unknown function") << "getThread" << QVariantList{QStringLiteral("x"), 1u};
        QTest::newRow("no arguments") << "getThreadTF" << QVariantList{};
        QTest::newRow("no num") << "getThreadTF" << QVariantList{QStringLiteral("x")};
        QTest::newRow("text not a string") << "getThreadTF" << QVariantList{42, 1u};
        QTest::newRow("num not a number") << "getThreadTF" << QVariantList{QStringLiteral("x"), QStringLiteral("one")};
        QTest::newRow("negative num") << "getThreadTF" << QVariantList{QStringLiteral("x"), -1};
        QTest::newRow("held not a number") << "getThreadTF" << QVariantList{QStringLiteral("x"), 1u, QStringLiteral("one")};
        QTest::newRow("negative held") << "getThreadTF" << QVariantList{QStringLiteral("x"), 1u, -1};
        QTest::newRow("extra argument") << "getThreadTF" << QVariantList{QStringLiteral("x"), 1u, 2u, 3u};
    }

    void malformedCallsAreRefused()
    {
        QFETCH(QString, function);
        QFETCH(QVariantList, args);
        registerTokenizerHalf();
        const QString id = QString::fromLatin1(BuildSettings::tokenizerId);
        auto context = ExtensionContext::create(id);
        QSignalSpy spy(context.get(), &ExtensionContext::status);
        // The warning is required, not just tolerated: Qt Test fails a test whose announced
        // message never comes.
        QTest::ignoreMessage(QtWarningMsg, QRegularExpression(QStringLiteral("^tokenizer: ")));
        QCOMPARE(context->call(function, args), QVariant(false));
        context->call("getThreadTF", {QStringLiteral("x"), 9u});
        QTRY_COMPARE(spy.count(), 1); // answers come in order: only the good call was taken
        QCOMPARE(numOf(spy[0][1]), QStringLiteral("num=9"));
        ExtensionRegistry::instance().remove(id);
    }

    void destroyingTheHalfCancelsTheWorkUnderWay()
    {
        std::atomic<bool> sawCancel{false};
        QSemaphore started;
        // This job ends only when it sees the flag, so the test would hang if destroying the half
        // did not set it. What the lambda captures is declared before half and outlives the
        // worker.
        auto half = std::make_unique<TokenizerHalf>([&](const SharedText &, quint32, quint32, const std::atomic<bool> &cancel) {
            started.release();
            while (!cancel) std::this_thread::yield();
            sawCancel = true;
            return std::optional<QString>(QStringLiteral("late"));
        });
        QSignalSpy spy(half.get(), &NativeHalf::status);
        half->call("getThreadTF", {QStringLiteral("x"), 1u});
        started.acquire();
        half.reset(); // returns only once the worker has stopped
        QVERIFY(sawCancel);
        // The job did return "late", but an answer finished after the cancel must not be sent.
        QCOMPARE(spy.count(), 0);
    }

    void destroyingTheHalfInTheMiddleOfTenMegabytesDoesNotHang()
    {
        registerTokenizerHalf();
        const QString id = QString::fromLatin1(BuildSettings::tokenizerId);
        auto context = ExtensionContext::create(id);
        // 17 units repeated 600000 times are 10.2 million. There is no comparison here: the test
        // passes if reset() returns and the events still queued can be handled without the half.
        context->call("getThreadTF", {QStringLiteral("var a = 'b' / c; ").repeated(600000), 1u});
        context.reset();
        QCoreApplication::processEvents();
        ExtensionRegistry::instance().remove(id);
    }
};

QTEST_GUILESS_MAIN(TestTokenizerHalf)
#include "tst_tokenizerhalf.moc"
