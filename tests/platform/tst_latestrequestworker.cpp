#include "platform/LatestRequestWorker.h"

#include <QCoreApplication>
#include <QSemaphore>
#include <QSignalSpy>
#include <QTest>
#include <QThread>
#include <atomic>
#include <memory>
#include <mutex>
#include <vector>

namespace {

using Run = LatestRequestWorker::Run;

constexpr int patience = 20000; // ms: only ever reached when the worker is broken

// What reaches the test's thread from the jobs' deliveries.
class Recorder : public QObject
{
    Q_OBJECT
public:
    std::vector<QThread *> threads;
    void record(quint64 sequence, int part)
    {
        threads.push_back(QThread::currentThread());
        emit delivered(sequence, part);
    }

signals:
    void delivered(quint64 sequence, int part);
};

// Jobs the test holds and lets go: each one says it started, waits for its release, then
// delivers two parts and says it posted them.
struct Jobs
{
    QSemaphore started;
    QSemaphore release;
    QSemaphore posted;
    std::mutex mutex;
    std::vector<quint64> ran;
    std::vector<QThread *> threads;

    static LatestRequestWorker::Job held(const std::shared_ptr<Jobs> &jobs, Recorder *to)
    {
        return [jobs, to](const Run &run) {
            {
                const std::lock_guard lock(jobs->mutex);
                jobs->ran.push_back(run.sequence());
                jobs->threads.push_back(QThread::currentThread());
            }
            jobs->started.release();
            jobs->release.acquire();
            const quint64 sequence = run.sequence();
            run.deliver([to, sequence] { to->record(sequence, 0); });
            run.deliver([to, sequence] { to->record(sequence, 1); });
            jobs->posted.release();
        };
    }
    std::vector<quint64> seen()
    {
        const std::lock_guard lock(mutex);
        return ran;
    }
};

// Tells on which thread the last holder of a job's captures let them go.
struct Farewell
{
    QSemaphore gone;
    std::atomic<QThread *> on{nullptr};
};
struct Keepsake
{
    std::shared_ptr<Farewell> farewell;
    ~Keepsake()
    {
        farewell->on = QThread::currentThread();
        farewell->gone.release();
    }
};

std::vector<std::pair<quint64, int>> deliveries(const QSignalSpy &spy)
{
    std::vector<std::pair<quint64, int>> all;
    for (const QList<QVariant> &arguments : spy) all.emplace_back(arguments.at(0).value<quint64>(), arguments.at(1).toInt());
    return all;
}

// Waits until count deliveries have arrived.
bool waitFor(QSignalSpy &spy, int count)
{
    while (spy.count() < count)
        if (!spy.wait(patience)) return false;
    return true;
}

enum class Supersede { Submit, Cancel };
enum class When { Running, Travelling };

} // namespace

Q_DECLARE_METATYPE(Supersede)
Q_DECLARE_METATYPE(When)

class TestLatestRequestWorker : public QObject
{
    Q_OBJECT
private slots:
    // Jobs submitted while one runs replace each other as they wait: only the first (already
    // under way) and the last run, and only the last delivers, on the test's thread, in order.
    void theNewestJobWinsAndOlderOnesNeverStart_data()
    {
        QTest::addColumn<int>("newer");
        QTest::newRow("alone") << 0;
        QTest::newRow("one newer") << 1;
        QTest::newRow("three newer") << 3;
        QTest::newRow("a thousand newer from the UI thread") << 1000;
    }
    void theNewestJobWinsAndOlderOnesNeverStart()
    {
        QFETCH(int, newer);
        Recorder recorder;
        QSignalSpy spy(&recorder, &Recorder::delivered);
        auto jobs = std::make_shared<Jobs>();
        LatestRequestWorker worker;
        quint64 last = worker.submit(Jobs::held(jobs, &recorder));
        QVERIFY(jobs->started.tryAcquire(1, patience));
        for (int i = 0; i < newer; ++i) {
            const quint64 sequence = worker.submit(Jobs::held(jobs, &recorder));
            QVERIFY(sequence > last);
            last = sequence;
        }
        QCOMPARE(worker.latest(), last);
        jobs->release.release(newer > 0 ? 2 : 1);
        QVERIFY(waitFor(spy, 2));
        QVERIFY(jobs->posted.tryAcquire(newer > 0 ? 2 : 1, patience));
        QCoreApplication::processEvents();

        const std::vector<quint64> ran = newer > 0 ? std::vector<quint64>{1, last} : std::vector<quint64>{1};
        QCOMPARE(jobs->seen(), ran);
        QCOMPARE(deliveries(spy), (std::vector<std::pair<quint64, int>>{{last, 0}, {last, 1}}));
        QCOMPARE(recorder.threads, (std::vector<QThread *>{QThread::currentThread(), QThread::currentThread()}));
        const std::lock_guard lock(jobs->mutex);
        for (QThread *thread : jobs->threads) QVERIFY(thread != QThread::currentThread());
        QCOMPARE(jobs->threads.front(), jobs->threads.back()); // one thread serves them all
    }

    // A job made stale while it runs, or after it posted its result but before that arrived,
    // delivers nothing; the job after it does.
    void aSupersededResultIsNeverDelivered_data()
    {
        QTest::addColumn<Supersede>("by");
        QTest::addColumn<When>("when");
        QTest::newRow("a newer job while it runs") << Supersede::Submit << When::Running;
        QTest::newRow("a newer job while its result travels") << Supersede::Submit << When::Travelling;
        QTest::newRow("a cancel while it runs") << Supersede::Cancel << When::Running;
        QTest::newRow("a cancel while its result travels") << Supersede::Cancel << When::Travelling;
    }
    void aSupersededResultIsNeverDelivered()
    {
        QFETCH(Supersede, by);
        QFETCH(When, when);
        Recorder recorder;
        QSignalSpy spy(&recorder, &Recorder::delivered);
        auto jobs = std::make_shared<Jobs>();
        LatestRequestWorker worker;
        worker.submit(Jobs::held(jobs, &recorder));
        QVERIFY(jobs->started.tryAcquire(1, patience));
        quint64 last = 0;
        auto supersede = [&] {
            if (by == Supersede::Submit) last = worker.submit(Jobs::held(jobs, &recorder));
            else worker.cancel();
        };
        if (when == When::Running) supersede();
        jobs->release.release();
        QVERIFY(jobs->posted.tryAcquire(1, patience)); // posted, if at all, and not arrived yet
        if (when == When::Travelling) supersede();
        QCoreApplication::processEvents();
        QCOMPARE(spy.count(), 0);

        // The worker goes on: the job after it delivers.
        if (by == Supersede::Cancel) last = worker.submit(Jobs::held(jobs, &recorder));
        jobs->release.release();
        QVERIFY(waitFor(spy, 2));
        QCOMPARE(deliveries(spy), (std::vector<std::pair<quint64, int>>{{last, 0}, {last, 1}}));
    }

    // What a stale job delivers is let go on the worker's thread: a large result never reaches
    // the screen's thread only to be dropped there.
    void aStaleResultIsLetGoBesideTheScreen()
    {
        QSemaphore started;
        QSemaphore release;
        const auto farewell = std::make_shared<Farewell>();
        LatestRequestWorker worker;
        worker.submit([&, farewell](const Run &run) {
            started.release();
            release.acquire();
            run.deliver([keepsake = std::shared_ptr<Keepsake>(new Keepsake{farewell})] {});
        });
        QVERIFY(started.tryAcquire(1, patience));
        worker.cancel();
        release.release();
        QVERIFY(farewell->gone.tryAcquire(1, patience));
        QVERIFY(farewell->on != QThread::currentThread());
    }

    // The job under way learns it has gone stale, whatever made it so.
    void theRunningJobSeesItHasGoneStale_data()
    {
        QTest::addColumn<QString>("then");
        QTest::addColumn<bool>("stale");
        QTest::newRow("nothing newer") << "nothing" << false;
        QTest::newRow("a newer job") << "submit" << true;
        QTest::newRow("cancelled") << "cancel" << true;
        QTest::newRow("the worker destroyed") << "destroy" << true;
    }
    void theRunningJobSeesItHasGoneStale()
    {
        QFETCH(QString, then);
        struct Seen
        {
            QSemaphore started, release, done;
            std::atomic<bool> stale{false};
        };
        auto seen = std::make_shared<Seen>();
        auto job = [seen](const Run &run) {
            seen->started.release();
            seen->release.acquire();
            seen->stale = run.stale();
            seen->done.release();
        };
        auto worker = std::make_unique<LatestRequestWorker>();
        worker->submit(job);
        QVERIFY(seen->started.tryAcquire(1, patience));
        if (then == "submit") worker->submit([](const Run &) {});
        if (then == "cancel") worker->cancel();
        if (then == "destroy") worker.reset();
        seen->release.release();
        QVERIFY(seen->done.tryAcquire(1, patience));
        QTEST(bool(seen->stale), "stale");
    }

    // Stopping makes a job that runs until it is stale return, and waits for it.
    void stopAndWaitReturnsOnceTheJobHasReturned()
    {
        QSemaphore started;
        std::atomic<bool> returned{false};
        LatestRequestWorker worker;
        worker.submit([&](const Run &run) {
            started.release();
            while (!run.stale()) QThread::yieldCurrentThread();
            returned = true;
        });
        QVERIFY(started.tryAcquire(1, patience));
        worker.stopAndWait();
        QVERIFY(returned);
    }

    // Destroying the worker returns while its job is still held; the job then delivers nothing.
    // Either way, what the job holds is let go on the worker's thread, not the screen's.
    void theJobIsLetGoBesideTheScreen_data()
    {
        QTest::addColumn<bool>("destroyWhileRunning");
        QTest::newRow("worker kept") << false;
        QTest::newRow("worker destroyed while the job runs") << true;
    }
    void theJobIsLetGoBesideTheScreen()
    {
        QFETCH(bool, destroyWhileRunning);
        Recorder recorder;
        QSignalSpy spy(&recorder, &Recorder::delivered);
        auto jobs = std::make_shared<Jobs>();
        const auto farewell = std::make_shared<Farewell>();
        auto worker = std::make_unique<LatestRequestWorker>();
        worker->submit([keepsake = std::shared_ptr<Keepsake>(new Keepsake{farewell}), held = Jobs::held(jobs, &recorder)](
                           const Run &run) { held(run); });
        QVERIFY(jobs->started.tryAcquire(1, patience));
        const std::weak_ptr<const void> state = worker->threadState();
        if (destroyWhileRunning) worker.reset(); // returns though the job cannot go on yet
        QVERIFY(!state.expired());
        jobs->release.release();
        QVERIFY(farewell->gone.tryAcquire(1, patience));
        QVERIFY(farewell->on != QThread::currentThread());
        if (!destroyWhileRunning) QVERIFY(waitFor(spy, 2));
        QCoreApplication::processEvents();
        QCOMPARE(spy.count(), destroyWhileRunning ? 0 : 2);
    }
};

QTEST_GUILESS_MAIN(TestLatestRequestWorker)
#include "tst_latestrequestworker.moc"
