/*
 * Runs the lexer over whole script files and compares the result with stored references, one test
 * row for each source. The data function lists the sources, and the test marks each one and either
 * rewrites its reference or compares the two by lines.
 */
#include "SpanMarkup.h"
#include "platform/WholeFile.h"

#include <QDir>
#include <QFile>
#include <QTest>

// Each golden/NAME.js is tokenized and compared with golden/NAME.expected, the same text with
// its spans marked. Run with KORDANE_REFRESH_GOLDEN=1 (refresh-golden.sh) to rewrite the
// references after a deliberate change, then review the diff.
class TestGoldenFiles : public QObject
{
    Q_OBJECT

    static QString readUtf8(const QString &path)
    {
        // A file that can't be opened reads as empty text, so a missing reference shows up as a
        // difference from any source that isn't empty.
        QFile file(path);
        return file.open(QIODevice::ReadOnly) ? QString::fromUtf8(file.readAll()) : QString();
    }

private slots:
    void matchesReference_data()
    {
        QTest::addColumn<QString>("source");
        const QDir dir(QStringLiteral(KORDANE_GOLDEN_DIR));
        const QStringList sources = dir.entryList({QStringLiteral("*.js")}, QDir::Files, QDir::Name);
        // Without sources there would be no rows and nothing compared.
        QVERIFY(!sources.isEmpty());
        for (const QString &name : sources) QTest::newRow(name.toUtf8()) << dir.filePath(name);
    }

    void matchesReference()
    {
        QFETCH(QString, source);
        const QString marked = markedTokens(readUtf8(source));
        // Drops ".js", so a.js is paired with a.expected.
        const QString reference = source.chopped(3) + QStringLiteral(".expected");
        if (qEnvironmentVariableIsSet("KORDANE_REFRESH_GOLDEN")) {
            const auto failure = writeWholeFile(reference, marked.toUtf8());
            QVERIFY2(!failure, qPrintable(failure.value_or(QString())));
            return;
        }
        const QStringList expected = readUtf8(reference).split(u'\n');
        const QStringList actual = marked.split(u'\n');
        // Walks the lines both texts have, to name the first that differs. The count below catches
        // lines missing or added at the end.
        for (qsizetype line = 0; line < qMin(expected.size(), actual.size()); ++line)
            if (actual[line] != expected[line])
                QFAIL(qPrintable(QStringLiteral("line %1\n   actual: %2\n expected: %3").arg(line + 1).arg(actual[line], expected[line])));
        QCOMPARE(actual.size(), expected.size());
    }
};

QTEST_GUILESS_MAIN(TestGoldenFiles)
#include "tst_goldenfiles.moc"
