#include "views/completion/WordCounts.h"

#include <QTest>
#include <map>
#include <string>

// WordCounts against a map of the same words, through enough of them to split blocks and empty
// them again.
namespace {
using Model = std::map<std::string, int>;

// Word number i of n, of length characters at least: a spread of beginnings and endings.
std::string word(int i, int length)
{
    std::string w = std::to_string(i);
    std::reverse(w.begin(), w.end()); // neighbours in number are far apart in order
    w.insert(0, 1, char('a' + i % 26));
    if (int(w.size()) < length) w.append(size_t(length) - w.size(), char('A' + i % 7));
    return w;
}

void compare(const WordCounts &counts, const Model &model)
{
    QCOMPARE(counts.size(), model.size());
    QCOMPARE(counts.empty(), model.empty());
    auto it = counts.begin();
    for (const auto &[w, n] : model) {
        QVERIFY(it != counts.end());
        QCOMPARE((*it).word, std::string_view(w));
        QCOMPARE((*it).count, n);
        QCOMPARE(counts.count(w), n);
        ++it;
    }
    QVERIFY(it == counts.end());
}
}

class TestWordCounts : public QObject
{
    Q_OBJECT
private slots:
    void againstAMap_data()
    {
        QTest::addColumn<int>("words");
        QTest::addColumn<int>("length");
        QTest::addColumn<int>("stride"); // the order words are added in: i * stride modulo words
        QTest::addColumn<int>("spread"); // lengths down to length - spread + 1, or mostly short if 0
        const int longest = int(WordCounts::longest);
        QTest::newRow("few short words") << 5 << 2 << 1 << 0;
        QTest::newRow("many short words in order") << 3000 << 2 << 1 << 0;
        QTest::newRow("many short words scattered") << 3000 << 3 << 7 << 0;
        QTest::newRow("some of the longest words") << 300 << longest << 11 << 0;
        QTest::newRow("mixed lengths") << 1000 << 40 << 13 << 0;
        QTest::newRow("long words of lengths near the longest") << 1000 << longest << 3 << 60;
        QTest::newRow("words of every length") << 2000 << longest << 17 << longest;
    }
    void againstAMap()
    {
        QFETCH(int, words);
        QFETCH(int, length);
        QFETCH(int, stride);
        QFETCH(int, spread);
        WordCounts counts;
        Model model;
        // Words added once, twice or three times, some of them shortened to a prefix of another.
        for (int i = 0; i < words; ++i) {
            const int n = int(qint64(i) * stride % words);
            std::string w = word(n, spread ? length - n % spread : n % 5 == 0 ? length : std::min(length, 2 + n % 9));
            for (int times = 0; times <= n % 3; ++times) {
                counts.add(w);
                ++model[w];
            }
        }
        compare(counts, model);
        // A word one past another, a prefix of none, and the ones around the ends.
        for (const std::string &probe : {std::string(), std::string("0"), std::string("a"), std::string("zzz"),
                                        word(words / 2, 2) + "_", word(words / 3, length)}) {
            const auto expected = model.upper_bound(probe);
            const auto found = counts.upperBound(probe);
            if (expected == model.end()) QVERIFY(found == counts.end());
            else QCOMPARE((*found).word, std::string_view(expected->first));
        }
        // Every word taken away once: those added once go, the rest stay with one fewer.
        for (auto it = model.begin(); it != model.end();) {
            counts.remove(it->first);
            it = --it->second == 0 ? model.erase(it) : std::next(it);
        }
        counts.remove("not a word");
        compare(counts, model);
        // Then all of them: the index ends empty and takes new words again.
        while (!model.empty()) {
            const std::string w = model.begin()->first;
            counts.remove(w);
            if (--model.begin()->second == 0) model.erase(model.begin());
        }
        compare(counts, model);
        counts.add("ab");
        QCOMPARE(counts.count("ab"), 1);
        QCOMPARE(counts.size(), size_t(1));
    }

    // Words of these lengths, of letters a, b, c... in order, fill a block with few long words,
    // whose middle can fall in its last word.
    void fewLongWords_data()
    {
        QTest::addColumn<QList<int>>("lengths");
        const int longest = int(WordCounts::longest);
        QTest::newRow("short, long, longest") << QList<int>{5, 240, longest};
        QTest::newRow("two near the longest") << QList<int>{longest - 4, longest};
        QTest::newRow("the longest first") << QList<int>{longest, longest - 4};
        QTest::newRow("many of the longest") << QList<int>(20, longest);
    }
    void fewLongWords()
    {
        QFETCH(QList<int>, lengths);
        WordCounts counts;
        Model model;
        for (int i = 0; i < lengths.size(); ++i) {
            const std::string w(size_t(lengths[i]), char('a' + i));
            counts.add(w);
            ++model[w];
            compare(counts, model);
        }
    }
};

QTEST_GUILESS_MAIN(TestWordCounts)
#include "tst_wordcounts.moc"
