#include "platform/state/StateJournal.h"

#include <QTest>

namespace {

// A timer fired by the test.
class ManualTimer : public StateJournal::Timer
{
public:
    void start(std::function<void()> timeout) override
    {
        m_timeout = std::move(timeout);
        ++starts;
    }
    void stop() override { m_timeout = nullptr; }
    bool isActive() const override { return bool(m_timeout); }
    void fire()
    {
        QVERIFY(isActive());
        std::exchange(m_timeout, nullptr)();
    }
    int starts = 0;

private:
    std::function<void()> m_timeout;
};

// A worker that holds each write until the test ends it.
class ScriptedWorker : public StateJournal::Worker
{
public:
    void run(StateJournal::Write write, std::function<void(std::optional<QString>)> done) override
    {
        QVERIFY2(!m_done, "a second write started while one is in flight");
        m_write = std::move(write);
        m_done = std::move(done);
    }
    bool busy() const { return bool(m_done); }
    // Runs the write under way and answers with its result, or with the failure given.
    void finish(const std::optional<QString> &failure = std::nullopt)
    {
        QVERIFY(busy());
        const auto result = m_write();
        std::exchange(m_done, nullptr)(failure ? failure : result);
    }

private:
    StateJournal::Write m_write;
    std::function<void(std::optional<QString>)> m_done;
};

} // namespace

// Every capture takes the state's current value; every write appends the value it holds to
// `written`, so a case reads as the order in which states reach the file.
class TestStateJournal : public QObject
{
    Q_OBJECT

    int state = 0;
    bool keep = true;
    QList<int> written;
    QStringList told;
    ManualTimer timer;
    ScriptedWorker worker;
    std::unique_ptr<StateJournal> journal;

private slots:
    void init()
    {
        state = 0;
        keep = true;
        written.clear();
        told.clear();
        timer = ManualTimer();
        worker = ScriptedWorker();
        journal = std::make_unique<StateJournal>(
            [this]() -> std::optional<StateJournal::Write> {
                if (!keep) return std::nullopt;
                return [this, value = state]() -> std::optional<QString> {
                    written << value;
                    return std::nullopt;
                };
            },
            timer, worker, [this](const QString &reason) { told << reason; });
    }

    // A script: c = a change (the state goes up by one), t = the timer fires, w = the write in
    // flight ends, f = it ends in failure, d = the state was saved or cleared elsewhere.
    void rule_data()
    {
        QTest::addColumn<QString>("script");
        QTest::addColumn<QList<int>>("written");
        QTest::addColumn<int>("timerStarts");
        QTest::newRow("nothing changed") << "" << QList<int>{} << 0;
        QTest::newRow("a burst is one capture, taken when the timer fires") << "ccctw" << QList<int>{3} << 1;
        QTest::newRow("typing on does not put the capture off") << "cccctcctw" << QList<int>{4} << 2;
        QTest::newRow("written after the delay, not at the change") << "cc" << QList<int>{} << 1;
        QTest::newRow("a capture waits for the write in flight") << "ctcctww" << QList<int>{1, 3} << 2;
        QTest::newRow("a newer capture replaces the waiting one")
            << "ctcctctww" << QList<int>{1, 4} << 3;
        QTest::newRow("changes during a write are caught up after it") << "ctccwtw" << QList<int>{1, 3} << 2;
        QTest::newRow("saved elsewhere: the waiting capture and the timer are dropped")
            << "ctctcdw" << QList<int>{1} << 3;
        QTest::newRow("a change after the drop is written again") << "ctcdwctw" << QList<int>{1, 3} << 3;
        QTest::newRow("a failed write does not block the next one") << "ctfctw" << QList<int>{1, 2} << 2;
    }
    void rule()
    {
        QFETCH(QString, script);
        for (const QChar step : script) {
            switch (step.toLatin1()) {
            case 'c':
                ++state;
                journal->changed();
                break;
            case 't': timer.fire(); break;
            case 'w': worker.finish(); break;
            case 'f': worker.finish(QStringLiteral("No space left on device")); break;
            case 'd': journal->drop(); break;
            }
            if (QTest::currentTestFailed()) return;
        }
        QTEST(written, "written");
        QTEST(timer.starts, "timerStarts");
        QCOMPARE(journal->isWriting(), worker.busy());
    }

    void nothingToKeepWritesNothing()
    {
        keep = false; // untouched, or leaving for good
        journal->changed();
        timer.fire();
        QVERIFY(!worker.busy());
        keep = true;
        journal->changed();
        timer.fire();
        worker.finish();
        QCOMPARE(written, QList<int>{0});
    }

    // The user hears of a failure once, until a write goes through again.
    void failuresAreToldOncePerRun_data()
    {
        QTest::addColumn<QString>("outcomes");
        QTest::addColumn<int>("told");
        QTest::newRow("all good") << "www" << 0;
        QTest::newRow("one failure") << "wfw" << 1;
        QTest::newRow("failing on") << "ffff" << 1;
        QTest::newRow("failing again after a good write") << "ffwff" << 2;
    }
    void failuresAreToldOncePerRun()
    {
        QFETCH(QString, outcomes);
        for (const QChar outcome : outcomes) {
            ++state;
            journal->changed();
            timer.fire();
            worker.finish(outcome == 'f' ? std::optional<QString>("Read-only file system") : std::nullopt);
        }
        QTEST(int(told.size()), "told");
        for (const QString &reason : told) QCOMPARE(reason, QString("Read-only file system"));
        // It keeps trying on later changes.
        QCOMPARE(timer.starts, int(outcomes.size()));
    }
};

QTEST_GUILESS_MAIN(TestStateJournal)
#include "tst_statejournal.moc"
