#include "BuildSettings.h"
#include "FakeHost.h"
#include "SyntheticScript.h"
#include "views/completion/AutoCompletion.h"

#include <QApplication>
#include <QTest>

// The figure to hold: one offer update while typing costs at most 0.5 ms on a 1 MB document.
class BenchCompletion : public QObject
{
    Q_OBJECT
    QString text;
    int caret = 0;

private slots:
    void initTestCase()
    {
        ScriptedHalf::install(BuildSettings::tokenizerId);
        text = SyntheticScript::generate(1 << 20, SyntheticScript::Style::Code).text;
        text.replace('\n', '\r');
        // A word being typed in the middle of the document, before a bracket.
        caret = int(text.indexOf('\r', text.size() / 2));
        text.insert(caret, "getE(");
        caret += 4;
        qInfo("%lld characters", qlonglong(text.size()));
    }

    void offersOfThePlainClass()
    {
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
        view->are->setText(text);
        view->are->selectRange(caret, caret);
        view->completion->update();
        QCoreApplication::processEvents();
        QBENCHMARK { view->completion->myAlertACXYres(); }
    }
    void offerUpdateThroughTheView()
    {
        QFETCH(bool, placed);
        QFETCH(bool, painted);
        FakeHost host;
        host.tabs.show();
        Main_mobile *view = host.addEditorTab();
        view->are->setText(text);
        view->are->selectRange(caret, caret);
        // Without a window on screen the events that follow are the deferred placement alone.
        if (!painted) host.tabs.hide();
        QBENCHMARK {
            view->completion->update();
            if (placed) QCoreApplication::processEvents();
        }
        QCOMPARE(view->completion->dpcolAC.size(), 2);
    }
};

QTEST_MAIN(BenchCompletion)
#include "bench_completion.moc"
