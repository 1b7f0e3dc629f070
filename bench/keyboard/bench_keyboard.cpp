#include "BuildSettings.h"
#include "EditorLookup.h"
#include "FakeHost.h"
#include "SyntheticScript.h"
#include "extensions/keyboard/CustomKeyboard.h"
#include "native/keyboard/KeyboardHalf.h"
#include "native/keyboard/KeyboardPanel.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QTest>

namespace {
// A tokenizer that takes each request and never answers: the colouring request is paid for,
// the lexing (on its own thread in the program) is not.
class SilentTokenizer : public NativeHalf
{
public:
    QVariant call(const QString &, const QVariantList &) override { return {}; }
};
}

// The figures to hold: a tap on a key reaches the text of a 1 MB document in 8 ms or less
// (median, colouring request included); opening the keyboard 30 ms or less; its first paint
// 16 ms or less.
class BenchKeyboard : public QObject
{
    Q_OBJECT
    std::unique_ptr<FakeHost> host;
    Main_mobile *view = nullptr;
    QString text;

    KeyboardPanel *panel() const { return host->tabs.findChild<KeyboardPanel *>(); }
    KeyButton *key(const QString &name) const
    {
        for (KeyButton *button : panel()->buttons())
            if (button->accessibleName() == name) return button;
        return nullptr;
    }

private slots:
    void initTestCase()
    {
        ExtensionRegistry::instance().add(BuildSettings::tokenizerId,
                                          [] { return std::unique_ptr<NativeHalf>(new SilentTokenizer); });
        text = SyntheticScript::generate(1 << 20, SyntheticScript::Style::Code).text;
        text.replace('\n', '\r');
        qInfo("%lld characters", qlonglong(text.size()));
        host = std::make_unique<FakeHost>();
        host->startUpSteps().takeConsentStep();
        registerKeyboardHalf([this] { return &host->tabs; });
        host->tabs.show();
        view = host->addEditorTab();
        textAreaOf(view)->setText(text);
        textAreaOf(view)->selectRange(int(text.size() / 2), int(text.size() / 2));
        textAreaOf(view)->setFocus();
        QTest::mouseClick(textAreaOf(view)->viewport(), Qt::LeftButton, {}, QPoint(20, 20));
        QCoreApplication::processEvents();
        QCoreApplication::processEvents();
        QVERIFY(panel() && panel()->isVisible());
    }
    void cleanupTestCase() { host.reset(); }

    void tapReachesTheText_data()
    {
        QTest::addColumn<bool>("painted");
        QTest::newRow("key to text") << false;
        QTest::newRow("key to text, then the screen painted") << true;
    }

    void tapReachesTheText()
    {
        QFETCH(bool, painted);
        KeyButton *x = key("x");
        QVERIFY(x);
        const QPoint centre = x->rect().center();
        qsizetype length = textAreaOf(view)->text().size();
        QBENCHMARK {
            QTest::mouseClick(x, Qt::LeftButton, {}, centre);
            // The status message and the key's event, then the edit and its colouring request.
            if (painted) QCoreApplication::processEvents();
            else QCoreApplication::sendPostedEvents(nullptr, QEvent::MetaCall);
        }
        QVERIFY(textAreaOf(view)->text().size() > length);
    }

    // 10 000 keys queued at once: they all arrive, and no pass of the event loop holds the screen
    // much longer than a frame.
    void aFloodOfKeys()
    {
        KeyButton *x = key("x");
        const qsizetype before = textAreaOf(view)->text().size();
        constexpr int keys = 10000;
        for (int i = 0; i < keys; ++i) QTest::mouseClick(x, Qt::LeftButton, {}, x->rect().center());
        QElapsedTimer total, pass;
        total.start();
        qint64 longest = 0;
        int passes = 0;
        int overFrame = 0;
        while (textAreaOf(view)->text().size() < before + keys && total.elapsed() < 120000) {
            pass.start();
            QCoreApplication::processEvents(); // busy time only: no wait for the next frame
            if (pass.elapsed() > 16) ++overFrame;
            longest = std::max(longest, pass.elapsed());
            ++passes;
        }
        QCOMPARE(textAreaOf(view)->text().size(), before + keys);
        qInfo("%d keys in %lld ms over %d passes; longest pass %lld ms; %d passes over 16 ms", keys, total.elapsed(),
              passes, longest, overFrame);
    }

    void openingTheKeyboard()
    {
        QBENCHMARK {
            CustomKeyboard::close();
            CustomKeyboard::restoreContext();
            CustomKeyboard::open("fr");
        }
        QVERIFY(panel()->isVisible());
    }

    void firstPaint()
    {
        CustomKeyboard::close();
        CustomKeyboard::restoreContext();
        CustomKeyboard::open("en");
        QPixmap shot;
        QBENCHMARK { shot = panel()->grab(); }
        QVERIFY(!shot.isNull());
    }
};

QTEST_MAIN(BenchKeyboard)
#include "bench_keyboard.moc"
