// kordane-tokenize --check: one line per file, and an exit code that says the worst it met.
#include "TestFiles.h"

#include <QProcess>
#include <QTemporaryDir>
#include <QTest>

class TestCheckTool : public QObject
{
    Q_OBJECT
private slots:
    void reportsEachFile_data()
    {
        QTest::addColumn<QStringList>("arguments"); // file names written below, and options
        QTest::addColumn<QString>("out");
        QTest::addColumn<int>("exitCode");
        // module.js has an import and a top-level await, yet parses without the option.
        QTest::newRow("all parse") << QStringList{"ok.js", "module.js"} << "ok.js: ok\nmodule.js: ok\n" << 0;
        QTest::newRow("an error, line and column from 1")
            << QStringList{"ok.js", "bad.js"} << "ok.js: ok\nbad.js:2:11: Unexpected token\n" << 1;
        QTest::newRow("--module reads every file as a module")
            << QStringList{"--module", "await.js"} << "await.js: ok\n" << 0;
        // Read as a script, await is a plain name, so the x after it, the 7th character, is
        // unexpected.
        QTest::newRow("a script") << QStringList{"await.js"} << "await.js:1:7: Unexpected token\n" << 1;
        // bad.js alone gives 1, and the missing file raises it to 2 without adding a line to
        // standard output.
        QTest::newRow("an unreadable file wins") << QStringList{"bad.js", "missing.js"} << "bad.js:2:11: Unexpected token\n" << 2;
    }
    void reportsEachFile()
    {
        QFETCH(QStringList, arguments);
        QFETCH(QString, out);
        QFETCH(int, exitCode);
        QTemporaryDir dir;
        QVERIFY(writeTestFile(dir.filePath("ok.js"), "let a = 1;\n"));
        QVERIFY(writeTestFile(dir.filePath("module.js"), "import a from 'a';\nawait a;\n"));
        QVERIFY(writeTestFile(dir.filePath("bad.js"), "let a = 1;\r\nlet b = (1;\n"));
        QVERIFY(writeTestFile(dir.filePath("await.js"), "await x;\n"));

        QProcess tool;
        // Lets the files be passed by bare name, which is how the expected lines print them.
        tool.setWorkingDirectory(dir.path());
        tool.start(KORDANE_TOKENIZE, QStringList{"--check"} + arguments);
        QVERIFY(tool.waitForFinished());
        QCOMPARE(QString::fromUtf8(tool.readAllStandardOutput()), out);
        QCOMPARE(tool.exitCode(), exitCode);
        // Checks both ways: the name must appear in the row with code 2 and be absent in the
        // others.
        QCOMPARE(tool.readAllStandardError().contains("missing.js"), exitCode == 2);
    }
};

QTEST_GUILESS_MAIN(TestCheckTool)
#include "tst_checktool.moc"
