#include "HugeDocuments.h"
#include "views/completion/DocumentWords.h"

#include <QElapsedTimer>
#include <array>
#include <QTest>

// The index of a document's words on huge documents: the memory it takes per document byte,
// the time of its build and of one keystroke that adds a new word and of its undo, which takes
// it away again; on a document of many lines, a minified one and one of a million distinct words.
class BenchDocumentWords : public QObject
{
    Q_OBJECT
    struct Document
    {
        QString text;
        DocumentWords words;
        DocumentWords::Delta typed, undone;
    };
    Document lines, minified, distinct;

    static void build(Document &document)
    {
        const double before = HugeDocuments::residentMB();
        QElapsedTimer clock;
        clock.start();
        document.words.reset(DocumentWords::count(document.text));
        const qint64 ms = clock.elapsed();
        const double bytes = (HugeDocuments::residentMB() - before) * 1e6;
        const size_t distinct = document.words.counts().size();
        qInfo("%lld characters: %zu distinct words counted in %lld ms, %.0f bytes, %.2f per document byte, "
              "%.0f per word",
              qlonglong(document.text.size()), distinct, ms, bytes, bytes / double(document.text.size()),
              bytes / double(distinct));
        // A letter typed at the end of the word that ends nearest the middle makes a new word.
        for (int caret = int(document.text.size() / 2); document.typed.added.empty(); ++caret)
            if (!DocumentWords::typedAt(document.text, caret).isEmpty())
                document.typed = DocumentWords::delta(document.text, caret, caret, u"Q");
        document.undone = {document.typed.added, document.typed.removed};

        // The slowest of many keystrokes that each add a word not yet known, and of their undos.
        const std::string typed = document.typed.added.front();
        qint64 slowest = 0;
        QElapsedTimer keystroke;
        for (bool undo : {false, true})
            for (int i = 0; i < 10000; ++i) {
                const std::vector<std::string> words{typed + std::to_string(i)};
                const DocumentWords::Delta delta = undo ? DocumentWords::Delta{words, {}} : DocumentWords::Delta{{}, words};
                keystroke.start();
                document.words.apply(delta);
                slowest = std::max(slowest, keystroke.nsecsElapsed());
            }
        qInfo("slowest of 10000 keystrokes adding a new word and of their undos: %.3f ms", double(slowest) / 1e6);
    }

private slots:
    void initTestCase()
    {
        lines.text = HugeDocuments::manyLines(20'000'000, u'\r');
        minified.text = HugeDocuments::minified(5'000'000);
        for (int i = 0; i < 1'000'000; ++i) distinct.text += QStringLiteral("w%1 ").arg(i);
        build(lines);
        build(minified);
        build(distinct);
    }

    void keystroke_data()
    {
        QTest::addColumn<int>("which");
        QTest::newRow("20 MB of lines") << 0;
        QTest::newRow("5 MB minified line") << 1;
        QTest::newRow("a million distinct words") << 2;
    }
    void keystroke()
    {
        QFETCH(int, which);
        Document &document = *std::array{&lines, &minified, &distinct}[which];
        QVERIFY(!document.typed.added.empty());
        QBENCHMARK {
            document.words.apply(document.typed);
            document.words.apply(document.undone);
        }
    }
};

QTEST_GUILESS_MAIN(BenchDocumentWords)
#include "bench_documentwords.moc"
