#include "text/syntax/SyntaxWorker.h"

#include <QCoreApplication>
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

    // Each request made once the last answer came is answered in turn, with the caller's own
    // number, the same number asked again included.
    void answersEachLaterRequest_data()
    {
        QTest::addColumn<QList<quint64>>("sequences");
        QTest::newRow("rising") << QList<quint64>{4, 9, 10};
        QTest::newRow("the same number again") << QList<quint64>{3, 3};
    }
    void answersEachLaterRequest()
    {
        QFETCH(QList<quint64>, sequences);
        SyntaxWorker worker;
        QSignalSpy answers(&worker, &SyntaxWorker::checked);
        for (qsizetype i = 0; i < sequences.size(); ++i) {
            worker.request(SharedText(QString("\n").repeated(i) + "let a = [;"), sequences.at(i));
            QVERIFY(answers.wait(20000));
            QCOMPARE(answers.size(), i + 1);
            QCOMPARE(answers.at(i).at(0).toULongLong(), sequences.at(i));
            QCOMPARE(answers.at(i).at(1).value<SyntaxReport>().errorLine, int(i) + 1); // of that request's text
        }
    }

    // Destroying the worker returns while a parse is under way or its answer is on its way; the
    // parse stops beside the caller and nothing reaches the worker that is gone.
    void stopsWhileReading_data()
    {
        QTest::addColumn<QString>("text");
        QTest::newRow("a long parse") << QString("a;").repeated(5'000'000);
        QTest::newRow("a short one") << QString("let a = (1;");
    }
    void stopsWhileReading()
    {
        QFETCH(QString, text);
        auto worker = std::make_unique<SyntaxWorker>();
        worker->request(SharedText(text), 1);
        worker.reset();
        QCoreApplication::sendPostedEvents();
        QCoreApplication::processEvents();
    }
};

QTEST_GUILESS_MAIN(TestSyntaxWorker)
#include "tst_syntaxworker.moc"
