/*
 * Times the completion offers on a 1 MB script and the document's own words on 20 MB texts, by
 * direct calls and through an editor view in a FakeHost. initTestCase prepares the texts, carets
 * and word indexes that the tests share, and the carets must keep pointing behind the typed
 * letters after its insertions. Some view tests hide the window before the timing, which keeps
 * repaints out of their figures.
 */
#include "BuildSettings.h"
#include "EditorLookup.h"
#include "FakeHost.h"
#include "SyntheticScript.h"
#include "views/completion/AutoCompletion.h"
#include "views/completion/DocumentWords.h"

#include <QApplication>
#include <cctype>
#include <QElapsedTimer>
#include <QTest>

// The figures to hold: one offer update while typing costs at most 0.5 ms on a 1 MB document,
// and with the document's own words at most 0.5 ms on a 20 MB one.
class BenchCompletion : public QObject
{
    Q_OBJECT
    QString text;
    int caret = 0;
    struct Big
    {
        QString text;
        int caret = 0;
        DocumentWords words;
    };
    Big script, oneIdentifier;

    // Groups the words that start with a letter by their first two characters and returns the pair
    // with the greatest summed count. On a tie the one met first in the hash's order stays; with
    // no such word the result is empty.
    static QString commonestBeginning(const DocumentWords::Counts &counts)
    {
        QHash<QString, int> beginnings;
        for (const auto &[word, count] : counts)
            if (std::isalpha(static_cast<unsigned char>(word[0]))) ++beginnings[QString::fromLatin1(word.data(), 2)];
        QString commonest;
        for (auto it = beginnings.begin(); it != beginnings.end(); ++it)
            if (commonest.isEmpty() || it.value() > beginnings.value(commonest)) commonest = it.key();
        return commonest;
    }

private slots:
    void initTestCase()
    {
        ScriptedHalf::install(BuildSettings::tokenizerId);
        text = SyntheticScript::generate(1 << 20, SyntheticScript::Style::Code).text;
        text.replace('\n', '\r');
        // A word being typed in the middle of the document, before a bracket.
        caret = int(text.indexOf('\r', text.size() / 2));
        // Goes in at a line's end near the middle; the caret then moves on by 4, past getE, and
        // stands before the bracket.
        text.insert(caret, "getE(");
        caret += 4;
        qInfo("%lld characters", qlonglong(text.size()));

        for (int i = 0; i < 20; ++i) script.text += text;
        // In the middle, the first two letters of the document's commonest beginning typed.
        script.caret = 10 * int(text.size()) + caret + 1;
        script.text.insert(script.caret - 1, " " + commonestBeginning(DocumentWords::count(text)));
        script.caret += 2;
        // A single word of 20,971,520 letters, with the caret at its end.
        oneIdentifier.text = QString(20 << 20, 'a');
        oneIdentifier.caret = int(oneIdentifier.text.size());
        for (Big *big : {&script, &oneIdentifier}) {
            QElapsedTimer clock;
            clock.start();
            big->words.reset(DocumentWords::count(big->text));
            qInfo("index of %lld characters built in %lld ms (off the UI thread), %zu words",
                  qlonglong(big->text.size()), qlonglong(clock.elapsed()), big->words.counts().size());
        }
    }

    void offersOfThePlainClass()
    {
        // Made once outside the loop, so that the timing covers the update and not the preparing
        // of the text.
        const CompletionOffers::Text source = CompletionOffers::of(text);
        QStringList offers;
        QBENCHMARK { offers = CompletionOffers::update(source, caret); }
        QCOMPARE(offers.size(), 2);
    }

    void offerUpdateThroughTheView_data()
    {
        QTest::addColumn<bool>("placed");
        QTest::addColumn<bool>("painted");
        QTest::newRow("offers and list") << false << false;
        QTest::newRow("offers, list, deferred placement") << true << false;
        QTest::newRow("offers, list, deferred placement, repaint") << true << true;
    }
    void placement()
    {
        FakeHost host;
        host.tabs.show();
        Main_mobile *view = host.addEditorTab();
        textAreaOf(view)->setText(text);
        textAreaOf(view)->selectRange(caret, caret);
        partOf<AutoCompletion>(view)->update();
        // Runs the placement that update() deferred, so that the loop times placing a list again
        // with nothing left over from before.
        QCoreApplication::processEvents();
        QBENCHMARK { partOf<AutoCompletion>(view)->placeAgain(); }
    }
    void offerUpdateThroughTheView()
    {
        QFETCH(bool, placed);
        QFETCH(bool, painted);
        FakeHost host;
        host.tabs.show();
        Main_mobile *view = host.addEditorTab();
        textAreaOf(view)->setText(text);
        textAreaOf(view)->selectRange(caret, caret);
        // Without a window on screen the events that follow are the deferred placement alone.
        if (!painted) host.tabs.hide();
        QBENCHMARK {
            partOf<AutoCompletion>(view)->update();
            if (placed) QCoreApplication::processEvents();
        }
        QCOMPARE(partOf<AutoCompletion>(view)->shownOffers.size(), 2);
    }

    // The document's words on 20 MB: a script made of copies of the 1 MB one, or one identifier.
    void documentWords_data()
    {
        QTest::addColumn<bool>("oneWord");
        QTest::newRow("20 MB script") << false;
        QTest::newRow("20 MB of one identifier") << true;
    }
    void documentWords()
    {
        QFETCH(bool, oneWord);
        const Big &big = oneWord ? oneIdentifier : script;
        QStringList own;
        QBENCHMARK {
            const QString typed = DocumentWords::typedAt(big.text, big.caret);
            own = typed.isEmpty() ? QStringList() : big.words.offers(big.text, big.caret, typed, 3);
        }
        // The script fills the limit of 3 passed to offers(); the single identifier gives none.
        QCOMPARE(own.size(), oneWord ? 0 : 3);
    }
    void documentWordsKeystroke_data() { documentWords_data(); }
    void documentWordsKeystroke()
    {
        QFETCH(bool, oneWord);
        // Not const: the loop applies the same insertion again and again, which changes the shared
        // index while the text stays. Qt Test runs slots in the order they are declared, so
        // documentWords has read the index by then, and the view test that follows takes just the
        // text and caret from here.
        Big &big = oneWord ? oneIdentifier : script;
        QBENCHMARK { big.words.apply(DocumentWords::delta(big.text, big.caret - 1, big.caret - 1, u"x")); }
    }

    void offerUpdateWithDocumentWordsThroughTheView_data() { documentWords_data(); }
    void offerUpdateWithDocumentWordsThroughTheView()
    {
        QFETCH(bool, oneWord);
        const Big &big = oneWord ? oneIdentifier : script;
        FakeHost host;
        host.tabs.show();
        Main_mobile *view = host.addEditorTab();
        textAreaOf(view)->setText(big.text);
        // The view counts the words of its text itself, and the timing waits until that is done,
        // as the offers are to include them. The 20 MB texts get up to 60 seconds.
        QTRY_VERIFY_WITH_TIMEOUT(!partOf<AutoCompletion>(view)->index->buildingWords(), 60000);
        textAreaOf(view)->selectRange(big.caret, big.caret);
        host.tabs.hide();
        QBENCHMARK { partOf<AutoCompletion>(view)->update(); }
        QVERIFY(partOf<AutoCompletion>(view)->shownOffers.size() >= (oneWord ? 0 : 3));
    }
};

// Supplies a main() with the QApplication that the views need.
QTEST_MAIN(BenchCompletion)
#include "bench_completion.moc"
