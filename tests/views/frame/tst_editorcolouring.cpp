#include "FakeHost.h"
#include "EditorLookup.h"
#include "BuildSettings.h"
#include "native/tokenizer/JsLexer.h"
#include "native/tokenizer/TokenPayload.h"
#include "platform/FrameTicker.h"

#include <QApplication>
#include <QRandomGenerator>
#include <QTest>

// The colouring of editor views typed into, answered by a tokenizer that keeps its last text:
// after each answer the text area shows the colours of a fresh tokenization of its text.
class TestEditorColouring : public QObject
{
    Q_OBJECT
    std::unique_ptr<FakeHost> host;
    ScriptedHalf **tokenizer = nullptr;
    std::unique_ptr<AnswerChain> chain;
    std::size_t answered = 0;
    int deltas = 0;

    // Answers the requests made since the last call, in order, as the tokenizer half does;
    // latestOnly: those that waited gave way to the newest. Then the paintings run to their end.
    void answer(bool latestOnly = false)
    {
        std::vector<ScriptedHalf::Call> &calls = (*tokenizer)->calls;
        for (; answered < calls.size(); ++answered) {
            if (latestOnly && answered + 1 < calls.size()) continue;
            const QVariantList args = calls[answered].args;
            const QString payload = *chain->answer(*SharedText::fromVariant(args[0]), args[1].toUInt(),
                                                   args.size() > 2 ? args[2].toUInt() : 0);
            deltas += payload.contains("&base=");
            (*tokenizer)->send("CHANGE", payload);
            QCoreApplication::processEvents(); // may ask again, a call answered in this loop
        }
        for (int frames = 0; FrameTicker::instance().hasListeners(); ++frames) {
            QVERIFY(frames < 1000);
            FrameTicker::instance().advance();
        }
    }
    static void type(Main_mobile *view, int at, int removed, const QString &text)
    {
        TextArea *area = textAreaOf(view);
        area->replaceRange(at, at + removed, text);
        area->dispatchChange();
    }
    // The colour of each character on screen against those of a fresh tokenization.
    static void expectFreshColours(Main_mobile *view)
    {
        TextArea *area = textAreaOf(view);
        const QString text = area->text().toString();
        TokenRanges fresh;
        QVERIFY(JsLexer::tokenize(text, fresh));
        const XMLCodeHinting *engine = partOf<EditorColouring>(view)->engine();
        std::vector<QRgb> expected(std::size_t(text.size()), 0), shown(std::size_t(text.size()), 0);
        for (std::size_t k = 0; k < tokenCategoryCount; ++k) {
            const QRgb colour = engine->format(XMLCodeHinting::categorySlots[k]).foreground().color().rgb();
            for (const TokenRange &r : fresh.byCategory[k]) std::fill(expected.begin() + r.begin, expected.begin() + r.end, colour);
        }
        for (const QTextLayout::FormatRange &run : area->colours().formats(0, int(text.size())))
            std::fill(shown.begin() + run.start, shown.begin() + run.start + run.length, run.format.foreground().color().rgb());
        const auto differs = std::mismatch(shown.begin(), shown.end(), expected.begin());
        const qsizetype at = differs.first - shown.begin();
        QVERIFY2(differs.first == shown.end(), qPrintable(QString("position %1 of %2, near \"%3\": %4 shown, %5 expected")
                                                              .arg(at).arg(text.size()).arg(text.mid(at - 10, 20))
                                                              .arg(*differs.first, 0, 16).arg(*differs.second, 0, 16)));
    }
    Main_mobile *openView(const QString &text)
    {
        Main_mobile *view = host->addEditorTab();
        textAreaOf(view)->setText(text);
        partOf<EditorColouring>(view)->request();
        answer();
        return view;
    }

private slots:
    void initTestCase()
    {
        FrameTicker::instance().setDriven(true);
        tokenizer = ScriptedHalf::install(BuildSettings::tokenizerId);
    }
    void init()
    {
        host = FakeHost::shown();
        chain = std::make_unique<AnswerChain>();
        deltas = 0;
        if (*tokenizer) answered = (*tokenizer)->calls.size();
    }
    void cleanup() { host.reset(); }

    // Keys answered one by one, in bursts answered in order, or with the waiting ones dropped.
    void typingKeepsTheColoursOfAFreshTokenization()
    {
        const QStringList pieces{"'", "\"", "`", "/*", "*/", "//", "\r", "var ", "{", "}", "12", "x", "/re/g", " ",
                                 "${", "return", "'str'"};
        QString start = QStringLiteral("var a = 'one'; /* two */ function f(x) {\r return `t${x}t` + 3.5;\r}\r// end\r")
                            .repeated(20);
        Main_mobile *view = openView(start);
        expectFreshColours(view);
        QRandomGenerator random(25);
        for (int step = 0; step < 120; ++step) {
            const int keys = 1 + int(random.bounded(3));
            for (int key = 0; key < keys; ++key) {
                const int length = int(textAreaOf(view)->text().size());
                const int at = int(random.bounded(length + 1));
                const int removed = std::min(int(random.bounded(3)), length - at);
                type(view, at, removed, random.bounded(4) ? pieces[int(random.bounded(int(pieces.size())))] : QString());
            }
            answer(random.bounded(2) == 0);
            expectFreshColours(view);
            if (QTest::currentTestFailed()) QFAIL(qPrintable(QString("step %1").arg(step)));
        }
        QVERIFY(deltas > 100); // after the first answer, deltas
    }

    // Two tabs share the tokenizer: an answer or a delta meant for one never colours the other.
    void twoViewsNeverTakeEachOthersColours()
    {
        Main_mobile *first = openView(QStringLiteral("var a = 'one'; // two\r").repeated(30));
        Main_mobile *second = openView(QStringLiteral("/* x */ return \"y\" + 12;\r").repeated(30));
        for (int round = 0; round < 10; ++round) {
            type(first, 5 * round, 0, round % 2 ? "'" : "x");
            answer();
            type(second, 7 * round, 0, round % 2 ? "/*" : "1");
            answer();
            expectFreshColours(first);
            expectFreshColours(second);
        }
        // Both type before either answer comes: each answer goes to the view that asked.
        type(first, 3, 0, "\"");
        type(second, 3, 0, "`");
        answer();
        QCOMPARE(partOf<EditorColouring>(first)->engine()->acceptedRequest(), partOf<EditorColouring>(first)->latestRequest());
        expectFreshColours(first);
        expectFreshColours(second);
        // The tokenizer keeps the newest of the requests waiting: the view whose request gave way
        // asks again.
        type(first, 0, 0, "/*");
        type(second, 4, 0, "'");
        answer(true);
        QCOMPARE(partOf<EditorColouring>(first)->engine()->acceptedRequest(), partOf<EditorColouring>(first)->latestRequest());
        expectFreshColours(first);
        expectFreshColours(second);
    }
};

QTEST_MAIN(TestEditorColouring)
#include "tst_editorcolouring.moc"
