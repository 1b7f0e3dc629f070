// kordane-tokenize run as a person runs it: it takes exactly the files the editor opens.
#include "TestFiles.h"

#include <QProcess>
#include <QTemporaryDir>
#include <QTest>

class TestTokenizeTool : public QObject
{
    Q_OBJECT
private slots:
    void readsAsTheEditorDoes_data()
    {
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<bool>("taken");
        // What else the editor refuses is the shared reader's own table.
        QTest::newRow("utf-8") << QByteArray("let \xc3\xa9 = 1;\n") << true;
        QTest::newRow("cut sequence at the end") << QByteArray("let a = \"\xc3") << false;
        QTest::newRow("cut four-byte sequence") << QByteArray("x\xf0\x9f\x98") << false;
        // Valid source text, which the editor alone refuses (as most likely a binary file).
        QTest::newRow("NUL in a string") << QByteArray("var a = \"x\0y\";\n", 15) << true;
        QTest::newRow("NUL in UTF-16") << QByteArray("\xFF\xFE" "a\0\0\0", 6) << true;
    }
    void readsAsTheEditorDoes()
    {
        QFETCH(QByteArray, bytes);
        QFETCH(bool, taken);
        QTemporaryDir dir;
        const QString path = dir.filePath("f.js");
        QVERIFY(writeTestFile(path, bytes));

        QProcess tool;
        tool.start(KORDANE_TOKENIZE, {path});
        QVERIFY(tool.waitForFinished());
        const QByteArray out = tool.readAllStandardOutput();
        QCOMPARE(tool.exitCode(), taken ? 0 : 1);
        // One line per file, empty for a file the editor would refuse.
        QCOMPARE(out.startsWith("num=0&json="), taken);
        QCOMPARE(out.count('\n'), 1);
        QCOMPARE(tool.readAllStandardError().contains("f.js"), !taken);
    }
};

QTEST_GUILESS_MAIN(TestTokenizeTool)
#include "tst_tokenizetool.moc"
