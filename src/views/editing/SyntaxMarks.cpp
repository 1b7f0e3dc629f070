/*
 * Keeps a syntax report in step with a text that is being edited. Each change goes through
 * textChanging(), which raises the sequence number, adjusts or drops the report and starts the
 * pause; request() then hands the text to the worker, and take() accepts the answer only under the
 * number still in force. marks() and updateBubble() both draw on errorSpan(), which fits the
 * reported positions to the present length of the text. The bubble is worked out anew after edits,
 * caret moves, focus changes and new reports, so no caller has to track whether it is open.
 */
#include "SyntaxMarks.h"

#include "platform/EventServices.h"
#include "platform/Metrics.h"
#include "platform/PopUp.h"
#include "views/EditorDialogs.h"
#include "components/textedit/TextArea.h"

#include <QAccessible>
#include <QLabel>
#include <QVBoxLayout>

namespace {
// The alpha byte is zero here, but the QColor constructor taking a QRgb ignores it and gives an
// opaque colour.
constexpr QRgb underlineColour = 0xE53935;
}

SyntaxMarks::SyntaxMarks(const EditorParts &parts)
    : QObject(&parts.view), bubble(parts.dialogs.dialog(Dialog::Syntax)), bubbleText(new QLabel(bubble)), m_parts(parts),
      m_pause(pause)
{
    bubble->setAccessibleName(tr("Syntax error"));
    bubbleText->setObjectName("syntaxMessage");
    bubbleText->setWordWrap(true);
    bubble->contentLayout()->addWidget(bubbleText);
    // A press outside hides it; the tap's own move of the caret says whether it shows again.
    bubble->setClosesOnOutsidePress(false);
    connect(bubble, &PopUp::outsidePress, this, &SyntaxMarks::hideBubble);
    connect(bubble, &PopUp::closed, this, [this] {
        if (!m_hiding) m_dismissed = true; // Back
    });

    TextArea *textArea = &m_parts.textArea;
    connect(textArea, &PieceTextEdit::aboutToReplace, this, &SyntaxMarks::textChanging);
    // A reset counts as a change of the whole text. errorSpan() is held to the same length, so an
    // error always lies within the range and its report is dropped.
    connect(textArea, &PieceTextEdit::textReset, this, [this] { textChanging(0, int(m_parts.textArea.text().size()), {}); });
    connect(textArea, &PieceTextEdit::zoomed, this, [this] { callLater(this, [this] { updateBubble(); }); });
    connect(&m_pause, &OneShotTimer::timeout, this, &SyntaxMarks::request);
    connect(&m_worker, &SyntaxWorker::checked, this, &SyntaxMarks::take);
    textArea->installEventFilter(this);
    // The first reading comes from this start, without waiting for an edit.
    m_pause.start();
}

void SyntaxMarks::follow(const EditingOptions &options)
{
    if (m_shown == options.syntaxErrors()) return;
    m_shown = options.syntaxErrors();
    m_parts.textArea.viewport()->update();
    updateBubble();
}

void SyntaxMarks::checkNow()
{
    // m_current turns true only in take(), so a report merely moved along by edits does not count
    // as current. The answer to this request still comes later, through take().
    if (m_current) return;
    m_pause.stop();
    request();
}

void SyntaxMarks::request()
{
    m_worker.request(m_parts.textArea.text(), m_sequence);
}

void SyntaxMarks::take(quint64 sequence, const SyntaxReport &report)
{
    if (sequence != m_sequence) return; // the text changed since: a newer answer will come
    // This must come before m_report is replaced, since errorSpan() reads the old report. That
    // report has followed the edits: an error at 40 with three characters typed ahead of it is
    // expected at 43, and a new report at 43 counts as the same error, leaving m_dismissed alone.
    const bool sameError = m_report && m_report->failed == report.failed && errorSpan().first == int(report.errorPosition);
    m_report = report;
    m_current = true;
    if (!sameError) m_dismissed = false;
    m_parts.textArea.viewport()->update();
    updateBubble();
    emit reportChanged();
}

// Every change moves the error along when it is elsewhere, or drops the report when it touches
// it; the next reading is asked for once typing pauses.
void SyntaxMarks::textChanging(int begin, int end, const QString &inserted)
{
    // From here on, an answer about the earlier text no longer matches and take() ignores it.
    ++m_sequence;
    m_current = false;
    m_pause.start();
    if (!m_report) return;
    const int shift = int(inserted.size()) - (end - begin);
    if (m_report->failed) {
        const auto [errorBegin, errorEnd] = errorSpan();
        // Both edges count as touching. With an error at [10, 14), typing at 10 or at 14 drops the
        // report, typing at 9 moves the error, and typing at 15 leaves it where it is.
        if (begin <= errorEnd && end >= errorBegin) {
            m_report.reset(); // typed at the error: it may be mended
        } else if (end < errorBegin) {
            m_report->errorPosition = std::uint32_t(int(m_report->errorPosition) + shift);
            m_report->errorEnd = std::uint32_t(int(m_report->errorEnd) + shift);
        }
    }
    if (m_report) {
        // Replacing [5, 8) with nothing gives a shift of -3, so an entry at 20 goes to 17. An
        // entry inside the replaced range keeps its position until the next report.
        for (OutlineEntry &entry : m_report->outline)
            if (int(entry.position) >= end) entry.position = std::uint32_t(int(entry.position) + shift);
    }
    m_parts.textArea.viewport()->update();
    // Put off because aboutToReplace comes before the edit: the text, the caret and the character
    // boxes are still the old ones.
    callLater(this, [this] { updateBubble(); });
    if (!m_report) emit reportChanged();
}

std::pair<int, int> SyntaxMarks::errorSpan() const
{
    if (!m_report || !m_report->failed) return {-1, -1};
    const int size = int(m_parts.textArea.text().size());
    int begin = std::min(int(m_report->errorPosition), size);
    int end = std::min(int(m_report->errorEnd), size);
    if (begin == size && size > 0) begin = size - 1; // at the end: the last character is marked
    // The span covers at least one character where there is one: an error at 10 in a text of
    // length 10 becomes [9, 10). An empty text gives [0, 0), for which marks() returns nothing.
    return {begin, std::max(end, std::min(begin + 1, size))};
}

std::vector<PieceTextEdit::Mark> SyntaxMarks::marks() const
{
    const auto [begin, end] = errorSpan();
    if (!m_shown || begin < 0 || begin >= end) return {};
    QTextCharFormat format;
    format.setUnderlineStyle(QTextCharFormat::WaveUnderline);
    format.setUnderlineColor(QColor(underlineColour));
    return {{begin, end, format}};
}

bool SyntaxMarks::eventFilter(QObject *watched, QEvent *event)
{
    switch (event->type()) {
    case QEvent::KeyPress: case QEvent::MouseButtonRelease: case QEvent::FocusIn: case QEvent::FocusOut:
    case QEvent::InputMethod: case QEvent::Resize:
        callLater(this, [this] { updateBubble(); }); // once the event has moved the caret
        break;
    default:
        break;
    }
    return QObject::eventFilter(watched, event);
}

// The right edge is fitted first and the left edge wins, so a bubble wider than the area starts at
// its left. In an area at 0 that is 300 wide, a character at x 290, a bubble 100 wide and a gap of
// 4 give x 200. A character at y 10, 20 high, leaves no room for a bubble 30 high, which goes to y
// 34.
QPoint SyntaxMarks::bubblePosition(const QRect &area, const QRect &character, const QSize &size, int gap)
{
    const int x = std::max(area.x(), std::min(character.x() - gap, area.x() + area.width() - size.width()));
    int y = character.y() - size.height() - gap;
    if (y < area.y()) y = character.y() + character.height() + gap;
    return {x, y};
}

void SyntaxMarks::updateBubble()
{
    TextArea *textArea = &m_parts.textArea;
    const auto [begin, end] = errorSpan();
    const int caret = textArea->selectionActivePosition();
    // The caret may also stand right behind the error, at end. A selection hides the bubble, as
    // does the loss of focus.
    const bool onError = m_shown && begin >= 0 && textArea->hasFocus() && textArea->selectionAnchorPosition() == caret
                         && caret >= begin && caret <= end;
    if (!onError) {
        // Leaving the error ends the dismissal, so coming back to it shows the bubble again.
        m_dismissed = false;
        return hideBubble();
    }
    if (m_dismissed) return;
    const QRect character = textArea->characterRect(begin);
    if (character.isEmpty()) return hideBubble(); // scrolled off screen
    QWidget *host = bubble->parentWidget();
    const QRect area(textArea->mapTo(host, QPoint(0, 0)), textArea->size());
    // One line when the message fits the area's width, wrapped otherwise.
    const int widest = std::max(dp(120), area.width() - dp(64));
    bubbleText->setFixedWidth(std::min(widest, bubbleText->fontMetrics().horizontalAdvance(m_report->message) + dp(2)));
    const bool changed = bubbleText->text() != m_report->message;
    bubbleText->setText(m_report->message);
    bubble->setAccessibleDescription(m_report->message);
    const bool opening = !bubble->isOpen();
    if (opening) bubble->open(false);
    // The size must be settled after the text and width are set and before the move, which uses it
    // to place the bubble above the line.
    bubble->fitContent();
    bubble->move(bubblePosition(area, QRect(textArea->viewport()->mapTo(host, character.topLeft()), character.size()),
                                bubble->size(), dp(4)));
    bubble->raise();
    // A caret move within the same error repositions the bubble without having the message read
    // out again.
    if (opening || changed) {
        QAccessibleEvent shown(bubbleText, QAccessible::Alert);
        QAccessible::updateAccessibility(&shown);
    }
}

void SyntaxMarks::hideBubble()
{
    if (!bubble->isOpen()) return;
    // The closed handler takes a closing without this flag for the user's Back and would keep the
    // bubble hidden while the caret stays on the error.
    m_hiding = true;
    bubble->close();
    m_hiding = false;
}
