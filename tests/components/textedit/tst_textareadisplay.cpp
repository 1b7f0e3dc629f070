/*
 * Drives a real, shown TextArea with key, wheel and gesture events, then reads back its geometry
 * and zoom. Each test calls show() first, which builds a fresh widget around the given text, and
 * cleanup() drops it, so no zoom or scroll position leaks from one case to the next. Expected
 * places are mostly taken from the widget itself before a change and compared after it, since font
 * metrics differ between systems.
 */
#include "components/textedit/TextArea.h"

#include <QApplication>
#include <QGestureEvent>
#include <QSignalSpy>
#include <QTest>
#include <cmath>
#include <limits>

namespace {
QString numberedLines(int count)
{
    QStringList lines;
    for (int i = 1; i <= count; ++i) lines << QString("line %1").arg(i);
    return lines.join('\r');
}
} // namespace

// Line numbers and zoom through the real text area: where the text goes, what the keys, the
// wheel and pinches do, and what stays in place on screen.
class TestTextAreaDisplay : public QObject
{
    Q_OBJECT
    std::unique_ptr<TextArea> m_area;

    void show(const QString &text)
    {
        m_area = std::make_unique<TextArea>();
        m_area->resize(320, 240);
        QFont font = m_area->font();
        font.setPixelSize(12);
        m_area->setFont(font);
        m_area->setText(text);
        m_area->show();
        QApplication::setActiveWindow(m_area.get());
        m_area->setFocus();
        QVERIFY(QTest::qWaitForWindowExposed(m_area.get()));
    }
    // Measured at the caret, so it means something only while the caret is on screen: cursorRect()
    // is empty otherwise.
    int rowHeight() const { return m_area->cursorRect().height(); }

private slots:
    void cleanup() { m_area.reset(); }

    void lineNumbersMoveTheTextRight()
    {
        show("a\rb");
        // Taken before the numbers are shown, while the gutter is still 0 wide.
        const int left = m_area->characterRect(0).left();
        QCOMPARE(m_area->gutterWidth(), 0);
        m_area->setLineNumbers(true);
        QVERIFY(m_area->gutterWidth() > 0);
        QCOMPARE(m_area->characterRect(0).left(), left + m_area->gutterWidth());
        // Position 2 is the "b" of the second line; going from position to rectangle and back
        // shows that hit testing allows for the gutter too.
        QCOMPARE(m_area->positionAt(m_area->characterRect(2).center()), 2);
        m_area->setLineNumbers(false);
        QCOMPARE(m_area->characterRect(0).left(), left);
    }

    void theColumnWidensWithTheDigits()
    {
        show(numberedLines(99));
        m_area->setLineNumbers(true);
        const int twoDigits = m_area->gutterWidth();
        m_area->selectRange(int(m_area->text().size()), int(m_area->text().size()));
        QTest::keyClick(m_area.get(), Qt::Key_Return);
        QCOMPARE(m_area->lineCount(), 100);
        QVERIFY(m_area->gutterWidth() > twoDigits);
        // The new last line is empty, so the text's end is also that line's start. It has to
        // follow the widened gutter at once.
        QCOMPARE(m_area->characterRect(m_area->text().size()).left(), m_area->gutterWidth() + 4);
        QTest::keyClick(m_area.get(), Qt::Key_Backspace);
        QCOMPARE(m_area->gutterWidth(), twoDigits);
    }

    void keysAndWheelZoom_data()
    {
        QTest::addColumn<QString>("input");
        QTest::addColumn<double>("zoom");
        // The cases start from 1.21 and one step is a factor of 1.1: 1.21 * 1.1 = 1.331 and 1.21 /
        // 1.1 = 1.1.
        QTest::newRow("Ctrl++") << "key +" << 1.331;
        QTest::newRow("Ctrl+=") << "key =" << 1.331;
        QTest::newRow("Ctrl+-") << "key -" << 1.1;
        QTest::newRow("Ctrl+0") << "key 0" << 1.0;
        // Qt reports 120 for one wheel notch, so -240 is two steps back: 1.21 / 1.1 / 1.1 = 1.0.
        QTest::newRow("Ctrl and the wheel away") << "wheel 120" << 1.331;
        QTest::newRow("Ctrl and the wheel back, two notches") << "wheel -240" << 1.0;
        QTest::newRow("the wheel alone scrolls") << "plain wheel -120" << 1.21;
        QTest::newRow("a plain minus is typed") << "plain -" << 1.21;
    }
    void keysAndWheelZoom()
    {
        QFETCH(QString, input);
        QFETCH(double, zoom);
        show(numberedLines(300));
        // Set before the spy is attached, so that this change is not counted among the signals.
        m_area->setZoom(1.21);
        QSignalSpy zoomed(m_area.get(), &PieceTextEdit::zoomed);
        // The last word is the key or the wheel's delta. A leading "plain" drops Ctrl, so "plain
        // -" presses the bare minus key.
        const QStringList parts = input.split(' ');
        const bool plain = parts[0] == "plain";
        const Qt::KeyboardModifiers modifiers = plain ? Qt::NoModifier : Qt::ControlModifier;
        if (parts.contains("wheel")) {
            const QPoint at = m_area->viewport()->rect().center();
            QWheelEvent wheel(at, m_area->viewport()->mapToGlobal(at), QPoint(), QPoint(0, parts.last().toInt()),
                              Qt::NoButton, modifiers, Qt::NoScrollPhase, false);
            QApplication::sendEvent(m_area->viewport(), &wheel);
        } else {
            QTest::keyClick(m_area.get(), parts.last()[0].toLatin1(), modifiers);
        }
        QCOMPARE(m_area->zoom(), zoom);
        // A change is told once, even for two notches in one event, and an unchanged zoom is not
        // told at all. Comparing with 1.21 exactly works because the table holds the same literal.
        QCOMPARE(zoomed.size(), zoom == 1.21 ? 0 : 1);
        if (!zoomed.isEmpty()) QCOMPARE(zoomed.first().first().toDouble(), zoom);
    }

    void pinchesZoomAndNonsenseIsIgnored_data()
    {
        QTest::addColumn<double>("scale");
        QTest::addColumn<double>("zoom");
        QTest::newRow("apart") << 1.5 << 1.5;
        QTest::newRow("together") << 0.75 << 0.75;
        // A fresh area has zoom 1, so the scale is the zoom asked for; 9 is held to the upper
        // limit of 4, while 0 and NaN leave the zoom at 1.
        QTest::newRow("too far apart") << 9.0 << 4.0;
        QTest::newRow("scale 0") << 0.0 << 1.0;
        QTest::newRow("NaN") << std::numeric_limits<double>::quiet_NaN() << 1.0;
    }
    void pinchesZoomAndNonsenseIsIgnored()
    {
        QFETCH(double, scale);
        QFETCH(double, zoom);
        show(numberedLines(50));
        QPinchGesture pinch;
        // The gesture is filled in by hand, so the flag saying that the scale changed has to be
        // set along with the scale.
        pinch.setChangeFlags(QPinchGesture::ScaleFactorChanged);
        pinch.setScaleFactor(scale);
        QGestureEvent event({&pinch});
        QApplication::sendEvent(m_area->viewport(), &event);
        QCOMPARE(m_area->zoom(), zoom);
    }

    void zoomKeepsTheCaretsRowInPlace_data()
    {
        QTest::addColumn<double>("zoom");
        QTest::addColumn<bool>("lineNumbers");
        QTest::newRow("larger") << 2.0 << false;
        QTest::newRow("smaller") << 0.5 << false;
        QTest::newRow("largest, with numbers") << 4.0 << true;
    }
    void zoomKeepsTheCaretsRowInPlace()
    {
        QFETCH(double, zoom);
        QFETCH(bool, lineNumbers);
        show(numberedLines(400));
        m_area->setLineNumbers(lineNumbers);
        const int caret = int(numberedLines(200).size());
        m_area->selectRange(caret, caret); // shown as the last row
        QTest::keyClick(m_area.get(), Qt::Key_Up);
        QTest::keyClick(m_area.get(), Qt::Key_Up);
        QTest::keyClick(m_area.get(), Qt::Key_Up);
        const int y = m_area->cursorRect().top();
        const int before = rowHeight();
        QVERIFY(y > 0);
        m_area->setZoom(zoom);
        QVERIFY(!m_area->cursorRect().isEmpty());
        // rowHeight() is read after the zoom here, so the caret may shift by less than one row of
        // the new size.
        QVERIFY(std::abs(m_area->cursorRect().top() - y) < rowHeight());
        // The text's size follows the zoom, within the rounding of the font to whole pixels.
        QVERIFY(std::abs(rowHeight() - before * zoom) <= 2 * zoom + 1);
    }

    void zoomKeepsTheTopRowWhenTheCaretIsOffScreen()
    {
        show(numberedLines(400));
        // This scrolls without moving the caret, which is what puts the caret out of sight.
        m_area->scrollToRange(int(numberedLines(250).size()), int(numberedLines(250).size()));
        // A point at the left edge, one pixel down, lies in the top row and gives a position there
        // to compare after the zoom.
        const int top = m_area->positionAt(QPoint(0, 1));
        QVERIFY(m_area->cursorRect().isEmpty()); // the caret stayed at the start
        m_area->setZoom(3);
        QCOMPARE(m_area->positionAt(QPoint(0, 1)), top);
    }
};

QTEST_MAIN(TestTextAreaDisplay)
#include "tst_textareadisplay.moc"
