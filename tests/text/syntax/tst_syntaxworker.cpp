#include "text/syntax/SyntaxWorker.h"

#include <QSignalSpy>
#include <QTest>

// The worker reads versions of a document beside the caller: only the newest is answered.
class TestSyntaxWorker : public QObject
{
    Q_OBJECT
private slots:
    void answersWithNumberedLines()
    {
        SyntaxWorker worker;
        QSignalSpy answers(&worker, &SyntaxWorker::checked);
        worker.request(SharedText("function f() {}\r\rlet a = (1;"), 7);
        QVERIFY(answers.wait(20000));
        QCOMPARE(answers.at(0).at(0).toULongLong(), 7ull);
        const auto report = answers.at(0).at(1).value<SyntaxReport>();
        QVERIFY(report.failed);
        QCOMPARE(report.errorLine, 3);
        QCOMPARE(report.outline.at(0).line, 1);
    }

    // A document that changes on every keystroke while a long parse of it is under way: the
    // parses of older versions are cancelled or dropped, and the last version is the one told.
    void theNewestTextWins()
    {
        SyntaxWorker worker;
        QSignalSpy answers(&worker, &SyntaxWorker::checked);
        QString text = QString("var a = 1;\n").repeated(200000);
        for (int version = 1; version <= 30; ++version) {
            text += version % 2 ? "f(" : ");";
            worker.request(SharedText(text), quint64(version));
        }
        QVERIFY(answers.wait(20000));
        QCOMPARE(answers.size(), 1);
        QCOMPARE(answers.at(0).at(0).toULongLong(), 30ull);
        QVERIFY(!answers.at(0).at(1).value<SyntaxReport>().failed);
    }

    void stopsWhileReading()
    {
        auto worker = std::make_unique<SyntaxWorker>();
        worker->request(SharedText(QString("a;").repeated(5'000'000)), 1);
        worker.reset(); // cancels the parse and joins its thread
    }
};

QTEST_GUILESS_MAIN(TestSyntaxWorker)
#include "tst_syntaxworker.moc"
