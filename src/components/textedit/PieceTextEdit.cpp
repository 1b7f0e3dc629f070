/*
 * Shows and edits a text cut into pieces, laying a piece out when it is asked for and keeping the
 * layout in m_layouts under the piece's start. The scroll position m_top is a piece and a row in
 * it; onScreen() places pieces downwards from there, and painting, hit testing and caret geometry
 * all build on that list. Typing, pasting, deleting and input methods end in edit(), which changes
 * the text, then the line index, colours and layouts, and then scrolls and signals. Whatever
 * alters the wrap width or the font must drop the layouts before geometry is asked for again.
 */
#include "PieceTextEdit.h"

#include "components/textedit/TextAreaAccessible.h"
#include "components/textedit/TextSteps.h"
#include "components/textedit/TextZoom.h"

#include <QApplication>
#include <QClipboard>
#include <QGestureEvent>
#include <QInputMethodEvent>
#include <QKeyEvent>
#include <QMimeData>
#include <QNativeGestureEvent>
#include <QPainter>
#include <QScrollBar>
#include <QStyleHints>
#include <QTextLine>
#include <algorithm>

namespace {
constexpr int margin = 4;
constexpr int wheelRows = 3;
constexpr std::size_t layoutsKept = 512; // pieces on a screen are far fewer

// Line breaks as the text holds them: "\r\n", "\n" and the paragraph separator become "\r".
QString withOwnBreaks(QString text)
{
    // The pair goes first: replaced singly, its "\n" would turn "\r\n" into two breaks.
    text.replace(QLatin1String("\r\n"), QLatin1String("\r"));
    text.replace(QLatin1Char('\n'), QLatin1Char('\r'));
    text.replace(QChar::ParagraphSeparator, QLatin1Char('\r'));
    return text;
}

// Characters that break lines elsewhere but not here (a file's breaks of another kind than its
// own, U+2028, U+2029, NEL) would be drawn as nothing, or break the line on screen only: each is
// shown as one mark in its place, so positions stay as they are.
QString withVisibleBreakCharacters(QString text)
{
    for (QChar &c : text)
        if (c == u'\n' || c == QChar::LineSeparator || c == QChar::ParagraphSeparator || c == u'\u0085') c = u'\u21b5';
    return text;
}

// Ctrl++ (Ctrl+= too, where + needs Shift) one step larger, Ctrl+- one smaller, Ctrl+0 back to the
// standard size (0); none for any other key.
std::optional<int> zoomStep(const QKeyEvent *event)
{
    const Qt::KeyboardModifiers modifiers = event->modifiers();
    if (!(modifiers & Qt::ControlModifier) || (modifiers & (Qt::AltModifier | Qt::MetaModifier))) return std::nullopt;
    switch (event->key()) {
    case Qt::Key_Plus:
    case Qt::Key_Equal: return 1;
    case Qt::Key_Minus:
    case Qt::Key_Underscore: return -1;
    // An optional holding 0 still tests as true, so Ctrl+0 is told apart from a key that does not
    // zoom, both in event() and in keyPressEvent().
    case Qt::Key_0: return 0;
    default: return std::nullopt;
    }
}
} // namespace

PieceTextEdit::PieceTextEdit(QWidget *parent) : QAbstractScrollArea(parent)
{
    setAccessibleName(QStringLiteral("Text"));
    setFocusPolicy(Qt::StrongFocus);
    setAttribute(Qt::WA_InputMethodEnabled);
    // Lets Qt merge the text of waiting key presses into one event, so typed text may hold several
    // characters.
    setAttribute(Qt::WA_KeyCompression);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setBackgroundRole(QPalette::Base);
    setForegroundRole(QPalette::Text);
    viewport()->setBackgroundRole(QPalette::Base);
    viewport()->setCursor(Qt::IBeamCursor);
    // Grabbed on the viewport, so the gesture arrives in viewportEvent().
    viewport()->grabGesture(Qt::PinchGesture);
    m_gutterColours = {QColor(0xEEEEEEu), QColor(0x888888u), QColor(0x000000u), QColor(0xDDDDDDu)};
    m_colours.repaint = [this](int begin, int end) { dropLayouts(begin, end); };
    m_colours.visible = [this] {
        const std::vector<Placed> placed = onScreen();
        // front() and back() may be used because onScreen() places at least one piece, even in a
        // viewport without height.
        return std::pair(placed.front().piece.begin, placed.back().piece.end);
    };
    m_colours.defaultColour = [this](const QColor &colour) {
        // An unchanged colour returns early and sends no palette change through the widget.
        if (palette().color(QPalette::Text) == colour) return;
        QPalette changed = palette();
        changed.setColor(QPalette::Text, colour);
        setPalette(changed);
    };
    // The line index has to be filled before the scroll range is worked out, since that asks it
    // for pieces.
    m_lines.reset(m_text);
    updateScrollRange();
    TextAreaAccessible::announceChanges(this);
}

PieceTextEdit::~PieceTextEdit() = default;

void PieceTextEdit::setText(const SharedText &text)
{
    // What the new text shares with the one shown is in our own form and has its lines counted:
    // a version that undo or redo brings back differs in a middle only, and costs that middle.
    const qsizetype prefix = SharedText::commonPrefix(m_text, text);
    // With "abcXdef" shown and "abcYYdef" coming, prefix and suffix are 3 each, so 1 character is
    // removed and 2 are added.
    const qsizetype suffix = SharedText::commonSuffix(m_text, text, prefix);
    const qsizetype removed = m_text.size() - prefix - suffix;
    const qsizetype added = text.size() - prefix - suffix;
    // Taken as it is: a document's text holds its breaks as "\r" already, and any other character
    // ("\n" among them) is one its file holds and a save must give back.
    m_text = text;
    m_lines.change(int(prefix), int(removed), int(added));
    m_colours.reset(int(m_text.size()));
    // layoutOf() recognises a kept layout by start and length alone, so one of the old text with
    // the same length would be shown for the new.
    m_layouts.clear();
    m_anchor = m_position = 0;
    m_goalX = -1;
    m_preedit.clear();
    m_top = {};
    // The gutter's width comes before the scroll range, because laying out pieces for the range
    // uses the width the gutter leaves.
    updateGutterWidth();
    updateScrollRange();
    viewport()->update();
    // A new text is reported as a reset: aboutToEdit, replaced and edited are not emitted here.
    emit textReset();
    emit caretMoved();
}

// The anchor may lie after the active end; both are clamped to the text, and the active end is the
// caret, which is scrolled into view.
void PieceTextEdit::selectRange(int anchor, int active)
{
    const int length = int(m_text.size());
    m_anchor = std::clamp(anchor, 0, length);
    m_position = std::clamp(active, 0, length);
    m_goalX = -1;
    ensureVisible(m_position);
    restartBlink();
    viewport()->update();
    emit caretMoved();
}

QString PieceTextEdit::selectedText() const { return m_text.mid(selectionStart(), selectionEnd() - selectionStart()); }

// A change by the program: edit() runs without aboutToEdit and edited. An end before begin is
// raised to begin, which makes the call an insertion there.
void PieceTextEdit::replaceRange(int begin, int end, const QString &text)
{
    const int length = int(m_text.size());
    begin = std::clamp(begin, 0, length);
    end = std::clamp(end, begin, length);
    edit(begin, end, withOwnBreaks(text), false);
}

// The text takes the place of the selection; without one the range is empty and this is a plain
// insertion at the caret.
void PieceTextEdit::insertText(const QString &text) { edit(selectionStart(), selectionEnd(), withOwnBreaks(text), true); }

void PieceTextEdit::insertText(int begin, int end, const QString &text)
{
    const int length = int(m_text.size());
    begin = std::clamp(begin, 0, length);
    // Clamped as in replaceRange(), but reported as an edit by the user.
    edit(begin, std::clamp(end, begin, length), withOwnBreaks(text), true);
}

// Callers pass a range inside the text and an insertion whose breaks are "\r" already. aboutToEdit
// and aboutToReplace are emitted while m_text still holds the old text; replaced, caretMoved and
// edited follow once text, lines, layouts and scroll position agree again, so a listener to those
// can ask for geometry.
void PieceTextEdit::edit(int begin, int end, const QString &inserted, bool byUser)
{
    // Deleting nothing, such as when a step back from the caret stays in place, returns before a
    // signal is sent.
    if (begin == end && inserted.isEmpty()) return;
    if (byUser) emit aboutToEdit();
    emit aboutToReplace(begin, end, inserted);
    m_text.replace(begin, end - begin, inserted);
    m_lines.change(begin, end - begin, int(inserted.size()));
    m_colours.change(begin, end - begin, int(inserted.size()));
    // The last argument is how far the text after the edit moves: replacing [10, 12) with 5
    // characters gives 3.
    keepLayouts(begin, end, int(inserted.size()) - (end - begin));
    if (updateGutterWidth()) m_layouts.clear(); // the text is narrower or wider
    m_anchor = m_position = begin + int(inserted.size());
    m_goalX = -1;
    // A deletion can leave fewer pieces than m_top.piece names, and the piece now there can have
    // fewer rows. The row count needs a layout, so this follows the dropping of outdated ones.
    m_top.piece = std::min(m_top.piece, m_lines.pieceCount() - 1);
    m_top.row = std::min(m_top.row, rowCount(m_lines.piece(m_top.piece)) - 1);
    updateScrollRange();
    ensureVisible(m_position);
    restartBlink();
    viewport()->update();
    emit replaced(begin, end - begin, int(inserted.size()));
    emit caretMoved();
    if (byUser) emit edited();
}

// ---- layout and geometry

qreal PieceTextEdit::lineWidth() const { return std::max(1, viewport()->width() - 2 * margin - m_gutterWidth); }

// The x of the text in the viewport. With a gutter of 32 it is 36, and a viewport 800 wide leaves
// 800 - 8 - 32 = 760 for the rows.
int PieceTextEdit::textLeft() const { return margin + m_gutterWidth; }

QFont PieceTextEdit::textFont() const
{
    QFont scaled = font();
    if (m_zoom == TextZoom::standard) return scaled;
    // A font set in points reports -1 as its pixel size and is scaled in points instead. The
    // rounded pixel size is kept at 1 or more, as Qt accepts no smaller one.
    if (scaled.pixelSize() > 0) scaled.setPixelSize(std::max(1, qRound(scaled.pixelSize() * m_zoom)));
    else scaled.setPointSizeF(scaled.pointSizeF() * m_zoom);
    return scaled;
}

// Returns the kept layout of a piece or builds it, with colours, preedit and rows. The reference
// points into m_layouts and ends when that entry is dropped.
const QTextLayout &PieceTextEdit::layoutOf(const Piece &piece) const
{
    // Layouts are only dropped between operations (see paintEvent), so references stay valid.
    auto &slot = m_layouts[piece.begin];
    // The length check catches a piece that still starts at the same place but now ends elsewhere.
    if (slot && slot->text().size() == piece.end - piece.begin) return *slot;
    slot = std::make_unique<QTextLayout>(withVisibleBreakCharacters(m_text.mid(piece.begin, piece.end - piece.begin)),
                                         textFont(), viewport());
    QTextLayout &layout = *slot;
    QTextOption option;
    option.setWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
    option.setTabStopDistance(80);
    layout.setTextOption(option);
    layout.setCacheEnabled(true);
    QList<QTextLayout::FormatRange> formats = m_colours.formats(piece.begin, piece.end);
    // Where two pieces meet, the caret's position passes the range test for both; pieceOf()
    // settles which one shows the preedit, so it does not appear twice.
    if (!m_preedit.isEmpty() && m_position >= piece.begin && m_position <= piece.end &&
        m_lines.pieceOf(m_position) == piece)
        layout.setPreeditArea(m_position - piece.begin, m_preedit);
    layout.setFormats(formats);
    layout.beginLayout();
    // Rows are stacked from 0 at the piece's top; the piece's own place on screen is added by
    // those who use the layout.
    qreal y = 0;
    for (QTextLine line = layout.createLine(); line.isValid(); line = layout.createLine()) {
        line.setLineWidth(lineWidth());
        line.setPosition(QPointF(0, y));
        y += line.height();
    }
    layout.endLayout();
    return layout;
}

void PieceTextEdit::keepLayouts(int begin, int end, int shift)
{
    // Pieces wholly before the edit are unchanged; those after it only moved, since cuts keep to
    // their characters. The piece the edit falls in is laid out again, and so is any piece whose
    // cuts the edit changed: a kept layout is used only for a piece of its length (layoutOf).
    decltype(m_layouts) kept;
    // The survivors go into a new map, since a shifted start could collide with the start of a
    // layout not yet visited.
    for (auto &[start, layout] : m_layouts) {
        const int stop = start + int(layout->text().size());
        // A piece that ends just at begin is dropped too, as the insertion may join it. For an
        // edit of [10, 12) with shift 3, a layout covering 0 to 9 stays, one ending at 10 goes,
        // and one starting at 12 moves to 15.
        if (stop < begin) kept.emplace(start, std::move(layout));
        else if (start >= end && start > begin) kept.emplace(start + shift, std::move(layout));
    }
    m_layouts = std::move(kept);
}

// Called when colours change in a range: the pieces it touches, bounds included, are laid out anew
// with their current formats when next needed. Off screen that costs no repaint.
void PieceTextEdit::dropLayouts(int begin, int end)
{
    bool shown = false;
    for (const Placed &placed : onScreen())
        if (placed.piece.begin <= end && placed.piece.end >= begin) shown = true;
    for (auto it = m_layouts.begin(); it != m_layouts.end();) {
        const int start = it->first;
        const int stop = start + int(it->second->text().size());
        it = start <= end && stop >= begin ? m_layouts.erase(it) : std::next(it);
    }
    if (shown) viewport()->update();
}

// Lists the pieces from m_top down to the viewport's bottom with their y. The first can start
// above the viewport and the last can reach below it.
std::vector<PieceTextEdit::Placed> PieceTextEdit::onScreen() const
{
    std::vector<Placed> placed;
    const int height = viewport()->height();
    const Piece top = m_lines.piece(m_top.piece);
    const QTextLayout &first = layoutOf(top);
    // With m_top.row 2 and rows 20 high, the piece starts at -40, which puts row 2 at the
    // viewport's top.
    int y = -int(first.lineAt(std::min(m_top.row, first.lineCount() - 1)).y());
    // The test for an empty list places the top piece whatever the height, which lets callers use
    // front() unchecked.
    for (int global = m_top.piece; global < m_lines.pieceCount() && (placed.empty() || y < height); ++global) {
        const Piece piece = m_lines.piece(global);
        placed.push_back({piece, y});
        y += int(layoutOf(piece).boundingRect().height());
    }
    return placed;
}

// Tells whether the position's piece is on screen; the row itself may still lie above or below the
// viewport, so callers check that.
std::optional<PieceTextEdit::Placed> PieceTextEdit::placedOf(int position) const
{
    const Piece piece = m_lines.pieceOf(position);
    for (const Placed &placed : onScreen())
        if (placed.piece == piece) return placed;
    return std::nullopt;
}

// The character's box in viewport coordinates, or an empty rectangle when no part of it is in
// view.
QRect PieceTextEdit::characterRect(int position) const
{
    position = std::clamp(position, 0, int(m_text.size()));
    const auto placed = placedOf(position);
    if (!placed) return {};
    const QTextLayout &layout = layoutOf(placed->piece);
    const int inPiece = position - placed->piece.begin;
    const QTextLine line = layout.lineForTextPosition(inPiece);
    if (!line.isValid()) return {};
    const qreal x = line.cursorToX(inPiece);
    // At the piece's end there is no next character to measure to, so the box is one pixel wide.
    const qreal next = position < placed->piece.end ? line.cursorToX(inPiece + 1) : x + 1;
    // In right-to-left text the next cursor position lies to the left, so the smaller x becomes
    // the left edge.
    const int left = qRound(textLeft() + std::min(x, next));
    const int right = std::max(left + 1, qRound(textLeft() + std::max(x, next)));
    const QRect rect(left, placed->y + qRound(line.y()), right - left, qRound(line.height()));
    return rect.intersects(viewport()->rect()) ? rect : QRect();
}

QRect PieceTextEdit::cursorRect(int position) const
{
    const QRect box = characterRect(position);
    return box.isEmpty() ? box : QRect(box.topLeft(), QSize(1, box.height()));
}

int PieceTextEdit::positionAt(const QPoint &point) const
{
    const std::vector<Placed> placed = onScreen();
    // Starting from the first piece gives a point above the text a piece as well; a point below
    // the text ends at the last one placed. The rows are searched in the same way.
    const Placed *hit = &placed.front();
    for (const Placed &p : placed)
        if (p.y <= point.y()) hit = &p;
    const QTextLayout &layout = layoutOf(hit->piece);
    const qreal y = point.y() - hit->y;
    QTextLine line = layout.lineAt(0);
    for (int i = 0; i < layout.lineCount(); ++i)
        if (layout.lineAt(i).y() <= y) line = layout.lineAt(i);
    return hit->piece.begin + line.xToCursor(point.x() - textLeft());
}

// The row's characters as a half-open range of positions in the whole text; it works off screen
// too, since it lays the piece out itself.
std::pair<int, int> PieceTextEdit::rowAt(int position) const
{
    position = std::clamp(position, 0, int(m_text.size()));
    const Piece piece = m_lines.pieceOf(position);
    const QTextLine row = layoutOf(piece).lineForTextPosition(position - piece.begin);
    const int begin = piece.begin + row.textStart();
    return {begin, begin + row.textLength()};
}

// ---- scrolling

RowScroll PieceTextEdit::rowScroll() const
{
    // Built afresh for each use from the current viewport height. It reads rows through these
    // callbacks, which lay out the pieces it asks about, so outdated layouts must be gone before
    // it is used.
    return RowScroll(
        m_lines.pieceCount(), [this](int piece) { return rowCount(m_lines.piece(piece)); },
        [this](int piece, int row) { return int(layoutOf(m_lines.piece(piece)).lineAt(row).height()); },
        viewport()->height());
}

void PieceTextEdit::setTop(Top top)
{
    // Clamping comes before the comparison, so scrolling on at either end changes nothing and is
    // not counted in m_scrollCount.
    top = rowScroll().clamped(top);
    if (top == m_top) return;
    m_top = top;
    ++m_scrollCount;
    // setValue() calls back into scrollContentsBy(), which would put the row to 0; the flag keeps
    // a top such as piece 5, row 3 as it is.
    m_settingScrollBar = true;
    verticalScrollBar()->setValue(top.piece);
    m_settingScrollBar = false;
    viewport()->update();
}

// The scroll bar counts pieces, not rows or pixels: its maximum is the piece at the top when
// scrolled fully down. Call this after anything that changes the number of pieces or their
// heights.
void PieceTextEdit::updateScrollRange()
{
    const Top lowest = rowScroll().lowestTop();
    // A text that became shorter pulls the top up, so the value set below fits the new range.
    m_top = std::min(m_top, lowest);
    QScrollBar *bar = verticalScrollBar();
    m_settingScrollBar = true;
    bar->setRange(0, lowest.piece);
    // One piece less than is shown, so a page step keeps a piece of the old screen in view.
    bar->setPageStep(std::max(1, int(onScreen().size()) - 1));
    bar->setSingleStep(1);
    bar->setValue(m_top.piece);
    m_settingScrollBar = false;
}

// The base class calls this when the bar moves. A move by the user goes to the first row of the
// piece chosen; changes made by setTop() and updateScrollRange() are ignored.
void PieceTextEdit::scrollContentsBy(int, int)
{
    if (m_settingScrollBar) return;
    setTop({verticalScrollBar()->value(), 0});
}

void PieceTextEdit::ensureVisible(int position)
{
    const Piece piece = m_lines.pieceOf(position);
    const int global = m_lines.globalIndex(piece);
    const QTextLayout &layout = layoutOf(piece);
    const int row = layout.lineForTextPosition(position - piece.begin).lineNumber();
    const int height = viewport()->height();
    // A piece on screen is judged by the pixels of the row; one that is not can still be told to
    // lie above by comparing it with m_top.
    if (const auto placed = placedOf(position)) {
        const QTextLine line = layout.lineAt(row);
        const int top = placed->y + int(line.y());
        // A row that is wholly in view causes no scrolling. One cut off at the bottom falls
        // through to the last case.
        if (top >= 0 && top + int(line.height()) <= height) return;
        if (top < 0) return setTop({global, row});
    } else if (global < m_top.piece || (global == m_top.piece && row < m_top.row)) {
        return setTop({global, row});
    }
    // Below the screen: that row becomes the last one shown.
    setTop(topShowing(position, height - int(layout.lineAt(row).height())));
}

// The inverse of placing: given where a position's row should appear, finds the top that puts it
// there. ensureVisible() uses it for the bottom row, relayout() to hold a row in place.
PieceTextEdit::Top PieceTextEdit::topShowing(int position, int y) const
{
    const Piece piece = m_lines.pieceOf(position);
    const int row = layoutOf(piece).lineForTextPosition(position - piece.begin).lineNumber();
    return rowScroll().topShowing({m_lines.globalIndex(piece), row}, y);
}

void PieceTextEdit::ensureRangeVisible(int begin, int end)
{
    // The end goes first, so for a range taller than the viewport the second call leaves its
    // beginning in view.
    ensureVisible(std::clamp(end, 0, int(m_text.size())));
    ensureVisible(std::clamp(begin, 0, int(m_text.size())));
}

void PieceTextEdit::wheelEvent(QWheelEvent *event)
{
    const int steps = event->angleDelta().y() / 120;
    if (event->modifiers() & Qt::ControlModifier) {
        if (steps) zoomBy(TextZoom::stepped(m_zoom, steps));
    } else if (steps) {
        // Turning the wheel away from the user gives a positive delta and moves the top up: 120 is
        // one step, or 3 rows back.
        setTop(rowScroll().stepRows(m_top, -steps * wheelRows));
    }
    event->accept();
}

void PieceTextEdit::resizeEvent(QResizeEvent *event)
{
    QAbstractScrollArea::resizeEvent(event);
    // The width decides where rows wrap, so no layout outlives a resize. They go before the row
    // count below, which must come from the new wrapping: a wider viewport can leave the top piece
    // with fewer rows.
    m_layouts.clear();
    m_top.row = std::min(m_top.row, rowCount(m_lines.piece(m_top.piece)) - 1);
    updateScrollRange();
}

void PieceTextEdit::changeEvent(QEvent *event)
{
    QAbstractScrollArea::changeEvent(event);
    if (event->type() == QEvent::FontChange || event->type() == QEvent::StyleChange) {
        // The digits' width changes with the font, and the new gutter must be known before pieces
        // are laid out again.
        updateGutterWidth();
        m_layouts.clear();
        updateScrollRange();
        viewport()->update();
    }
}

// ---- painting

void PieceTextEdit::paintEvent(QPaintEvent *event)
{
    // The limit is enforced here, before this paint takes a reference to a layout; pieces on
    // screen are then rebuilt as they are drawn.
    if (m_layouts.size() > layoutsKept) m_layouts.clear();
    QPainter painter(viewport());
    painter.fillRect(event->rect(), palette().brush(QPalette::Base));
    painter.setPen(palette().color(QPalette::Text));
    const int selectionBegin = selectionStart();
    const int selectionStop = selectionEnd();
    QTextCharFormat selected;
    selected.setBackground(palette().brush(QPalette::Highlight));
    selected.setForeground(palette().brush(QPalette::HighlightedText));
    const Piece caretPiece = m_lines.pieceOf(m_position);
    // The marks are asked for anew at each paint, so a change in them needs just a repaint.
    const std::vector<Mark> marks = m_marks ? m_marks() : std::vector<Mark>();
    const std::vector<Placed> shown = onScreen();
    for (const Placed &placed : shown) {
        const QTextLayout &layout = layoutOf(placed.piece);
        const QPointF origin(textLeft(), placed.y);
        QList<QTextLayout::FormatRange> selections;
        for (const Mark &mark : marks) {
            // Marks are positions in the whole text, while formats count from the piece: a mark
            // [90, 130) in a piece starting at 100 becomes start 0, length 30.
            const int begin = std::max(mark.begin, placed.piece.begin);
            const int end = std::min(mark.end, placed.piece.end);
            if (begin < end) selections.append({begin - placed.piece.begin, end - begin, mark.format});
        }
        const int from = std::max(selectionBegin, placed.piece.begin);
        const int to = std::min(selectionStop, placed.piece.end);
        // Appended after the marks, so the selection is drawn over them.
        if (from < to) selections.append({from - placed.piece.begin, to - from, selected});
        layout.draw(&painter, origin, selections, event->rect());
        // Comparing with the caret's own piece draws the caret once where two pieces meet. During
        // composition it is moved on into the preedit by m_preeditCursor.
        if (placed.piece == caretPiece && hasFocus() && m_caretShown)
            layout.drawCursor(&painter, origin, m_position - placed.piece.begin + m_preeditCursor, 1);
    }
    // The gutter takes the same placed pieces as the text, so numbers and rows line up.
    if (m_lineNumbers) paintGutter(painter, shown);
}

void PieceTextEdit::paintGutter(QPainter &painter, const std::vector<Placed> &placed)
{
    std::vector<GutterNumbers::Shown> shown;
    shown.reserve(placed.size());
    for (const Placed &p : placed) {
        const QTextLayout &layout = layoutOf(p.piece);
        shown.push_back({p.piece.line, p.piece.index, p.y, qRound(layout.lineAt(0).height()),
                         int(layout.boundingRect().height())});
    }
    LineGutter::paint(painter, GutterNumbers::plan(shown, m_lines.lineOf(m_position)), textFont(), m_gutterColours,
                      m_gutterWidth, viewport()->height());
}

// ---- line numbers and zoom

bool PieceTextEdit::updateGutterWidth()
{
    const int width =
        m_lineNumbers ? GutterNumbers::width(m_lines.lineCount(), QFontMetrics(textFont()).horizontalAdvance(u'0')) : 0;
    // True tells the caller that the room for the text changed and kept layouts are outdated. With
    // digits 7 wide, going from 99 to 100 lines widens the column from 25 to 32.
    if (width == m_gutterWidth) return false;
    m_gutterWidth = width;
    return true;
}

// Runs a change that affects wrapping or row heights while holding one row at its height on
// screen. The row is measured with the old layouts, so callers must make the change inside the
// function they pass, not before.
void PieceTextEdit::relayout(const std::function<void()> &change)
{
    // What stays in place: the caret's row when it is on screen, else the top row.
    int kept = 0;
    int keptY = 0;
    const Piece top = m_lines.piece(m_top.piece);
    // The default is the first character of the top row, kept at y 0.
    kept = top.begin + layoutOf(top).lineAt(m_top.row).textStart();
    if (const auto caret = placedOf(m_position)) {
        const int y = caret->y + int(layoutOf(caret->piece).lineForTextPosition(m_position - caret->piece.begin).y());
        if (y >= 0 && y < viewport()->height()) {
            kept = m_position;
            keptY = y;
        }
    }
    change();
    m_layouts.clear();
    // Positions survive the new wrapping, rows do not; the top is therefore found again from the
    // position. updateScrollRange() then limits it to the end of the text.
    m_top = topShowing(kept, keptY);
    ++m_scrollCount;
    updateScrollRange();
    viewport()->update();
}

void PieceTextEdit::setLineNumbers(bool shown)
{
    if (shown == m_lineNumbers) return;
    relayout([&] {
        m_lineNumbers = shown;
        updateGutterWidth();
    });
}

void PieceTextEdit::setGutterColours(const LineGutter::Colours &colours)
{
    m_gutterColours = colours;
    // Colours do not affect the layout, so a repaint is enough, and none is needed while the
    // numbers are hidden.
    if (m_lineNumbers) viewport()->update();
}

void PieceTextEdit::setZoom(double zoom)
{
    // Clamped before the comparison, so asking for more at the limit does not lay everything out
    // again. This setter emits no zoomed signal; zoomBy() does.
    zoom = TextZoom::clamped(zoom);
    if (zoom == m_zoom) return;
    relayout([&] {
        m_zoom = zoom;
        updateGutterWidth();
    });
}

void PieceTextEdit::zoomBy(double zoom, bool settled)
{
    if (zoom == m_zoom) return;
    setZoom(zoom);
    // Reports the clamped zoom in force, which may differ from the one asked for. settled is false
    // for the steps of a running pinch.
    emit zoomed(m_zoom, settled);
}

bool PieceTextEdit::viewportEvent(QEvent *event)
{
    if (event->type() == QEvent::Gesture) {
        auto *gestures = static_cast<QGestureEvent *>(event);
        if (auto *pinch = static_cast<QPinchGesture *>(gestures->gesture(Qt::PinchGesture))) {
            // The factor is relative to the gesture's previous event, so it is applied to the
            // current zoom and the steps add up.
            if (pinch->changeFlags() & QPinchGesture::ScaleFactorChanged)
                zoomBy(TextZoom::pinched(m_zoom, pinch->scaleFactor()), false);
            // The closing signal is sent even if this event changed no scale. A cancelled pinch
            // keeps the zoom it has reached.
            if (pinch->state() == Qt::GestureFinished || pinch->state() == Qt::GestureCanceled)
                emit zoomed(m_zoom, true);
            gestures->accept(pinch);
            return true;
        }
    } else if (event->type() == QEvent::NativeGesture) {
        const auto *native = static_cast<QNativeGestureEvent *>(event);
        if (native->gestureType() == Qt::ZoomNativeGesture) {
            // The native value is an increment: 0.05 becomes a factor of 1.05.
            zoomBy(TextZoom::pinched(m_zoom, 1 + native->value()), false);
            return true;
        }
        if (native->gestureType() == Qt::EndNativeGesture) emit zoomed(m_zoom, true);
    }
    return QAbstractScrollArea::viewportEvent(event);
}

// The function is kept and called during painting, so what it refers to must live as long as it is
// set. An empty one means no marks.
void PieceTextEdit::setMarks(std::function<std::vector<Mark>()> marks)
{
    m_marks = std::move(marks);
    viewport()->update();
}

// Called after caret moves, edits and on gaining focus: the caret shows at once and a full visible
// phase begins, so it does not vanish while it moves.
void PieceTextEdit::restartBlink()
{
    m_caretShown = true;
    // The flash time covers both phases, so 1000 ms means a change each 500 ms. Zero means no
    // blinking, and the caret then stays on.
    const int flash = QGuiApplication::styleHints()->cursorFlashTime();
    if (hasFocus() && flash > 0) m_blink.start(flash / 2, this);
    else m_blink.stop();
}

void PieceTextEdit::timerEvent(QTimerEvent *event)
{
    if (event->timerId() != m_blink.timerId()) return QAbstractScrollArea::timerEvent(event);
    m_caretShown = !m_caretShown;
    // Repaints just the caret's surroundings, two pixels wider on each side, instead of the whole
    // viewport at each blink.
    viewport()->update(cursorRect().adjusted(-2, 0, 2, 0));
}

void PieceTextEdit::focusInEvent(QFocusEvent *event)
{
    QAbstractScrollArea::focusInEvent(event);
    restartBlink();
    // The caret is drawn with focus only, so gaining or losing it needs a repaint.
    viewport()->update();
}

void PieceTextEdit::focusOutEvent(QFocusEvent *event)
{
    QAbstractScrollArea::focusOutEvent(event);
    m_blink.stop();
    viewport()->update();
}

// ---- caret moves

int PieceTextEdit::rowEdge(int position, bool end) const
{
    const Piece piece = m_lines.pieceOf(position);
    const QTextLayout &layout = layoutOf(piece);
    const QTextLine line = layout.lineForTextPosition(position - piece.begin);
    if (!end) return piece.begin + line.textStart();
    const int stop = line.textStart() + line.textLength();
    // A wrapped row ends before its last character, or the caret would show on the next row.
    const bool last = line.lineNumber() == layout.lineCount() - 1;
    // For a wrapped row holding [0, 10) the end is 9; for a last row holding [10, 15) it is 15.
    return piece.begin + (last ? stop : std::max(line.textStart(), stop - 1));
}

// Finds the position a number of rows up or down, crossing into neighbouring pieces as it goes. It
// returns a position without moving the caret, but sets m_goalX.
int PieceTextEdit::rowMove(int position, int rows)
{
    Piece piece = m_lines.pieceOf(position);
    const QTextLayout *layout = &layoutOf(piece);
    int row = layout->lineForTextPosition(position - piece.begin).lineNumber();
    // The x is taken at the first vertical move and kept for the following ones, so passing a
    // short row does not lose the column. Other moves and edits set it back to -1.
    if (m_goalX < 0) m_goalX = layout->lineAt(row).cursorToX(position - piece.begin);
    for (int step = 0; step < std::abs(rows); ++step) {
        if (rows > 0) {
            if (row + 1 < layout->lineCount()) {
                ++row;
                continue;
            }
            const int global = m_lines.globalIndex(piece);
            // Out of rows, the caret goes to the very end of the text; upwards, to its start.
            if (global + 1 >= m_lines.pieceCount()) return int(m_text.size());
            piece = m_lines.piece(global + 1);
            layout = &layoutOf(piece);
            row = 0;
        } else {
            if (row > 0) {
                --row;
                continue;
            }
            const int global = m_lines.globalIndex(piece);
            if (global == 0) return 0;
            piece = m_lines.piece(global - 1);
            layout = &layoutOf(piece);
            row = layout->lineCount() - 1;
        }
    }
    const QTextLine line = layout->lineAt(row);
    int inPiece = line.xToCursor(m_goalX);
    const int stop = line.textStart() + line.textLength();
    // The goal may lie past a wrapped row's end, whose position belongs to the next row; as in
    // rowEdge(), the caret stops one character earlier.
    if (row + 1 < layout->lineCount() && inPiece >= stop) inPiece = std::max(line.textStart(), stop - 1);
    return piece.begin + inPiece;
}

// Keeping the anchor extends the selection, otherwise it collapses at the caret. m_goalX is left
// alone here because vertical moves come through too; callers that end a vertical run reset it.
void PieceTextEdit::moveTo(int position, bool keepAnchor)
{
    m_position = std::clamp(position, 0, int(m_text.size()));
    if (!keepAnchor) m_anchor = m_position;
    ensureVisible(m_position);
    restartBlink();
    viewport()->update();
    emit caretMoved();
}

// ---- keys

bool PieceTextEdit::focusNextPrevChild(bool) { return false; } // Tab is typed, not a focus move

bool PieceTextEdit::event(QEvent *event)
{
    // Accepting this event makes Qt deliver the key as a normal press instead of triggering a
    // shortcut of the window. Keys not listed, undo and redo among them, stay available to
    // shortcuts.
    if (event->type() == QEvent::ShortcutOverride) {
        auto *key = static_cast<QKeyEvent *>(event);
        const bool plain = !(key->modifiers() & (Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier));
        if (key == QKeySequence::Copy || key == QKeySequence::Cut || key == QKeySequence::Paste ||
            key == QKeySequence::SelectAll || zoomStep(key) || (plain && !key->text().isEmpty() && key->text()[0].isPrint())) {
            event->accept();
            return true;
        }
    }
    return QAbstractScrollArea::event(event);
}

bool PieceTextEdit::handleEditingKey(QKeyEvent *event)
{
    if (event == QKeySequence::SelectAll) {
        // The anchor is set first and then kept by moveTo(), which leaves the caret at the end of
        // the text and scrolls there.
        m_anchor = 0;
        moveTo(int(m_text.size()), true);
    } else if (event == QKeySequence::Copy) {
        copy();
    } else if (event == QKeySequence::Cut) {
        copy();
        // Without a selection cut changes neither text nor clipboard, yet the key still counts as
        // handled.
        if (m_anchor != m_position) edit(selectionStart(), selectionEnd(), QString(), true);
    } else if (event == QKeySequence::Paste) {
        paste();
    } else {
        return false;
    }
    return true;
}

void PieceTextEdit::keyPressEvent(QKeyEvent *event)
{
    if (handleEditingKey(event)) return event->accept();
    if (const auto step = zoomStep(event)) {
        zoomBy(*step == 0 ? TextZoom::standard : TextZoom::stepped(m_zoom, *step));
        return event->accept();
    }
    const bool shift = event->modifiers() & Qt::ShiftModifier;
    const bool control = event->modifiers() & Qt::ControlModifier;
    // A page is one row less than fits, so one row stays in view: a height of 400 with 20 per row
    // gives 19. It is at least 1, so the keys also work in a very low viewport.
    const int rows = std::max(1, viewport()->height() / std::max(1, QFontMetrics(textFont()).lineSpacing()) - 1);
    const bool vertical = event->key() == Qt::Key_Up || event->key() == Qt::Key_Down ||
                          event->key() == Qt::Key_PageUp || event->key() == Qt::Key_PageDown;
    if (!vertical) m_goalX = -1;
    // One character, or one word with Ctrl, before or after the caret.
    const auto before = [&] {
        return control ? TextSteps::wordEdge(m_text, m_position, false) : TextSteps::previousPosition(m_text, m_position);
    };
    const auto after = [&] {
        return control ? TextSteps::wordEdge(m_text, m_position, true) : TextSteps::nextPosition(m_text, m_position);
    };
    switch (event->key()) {
    case Qt::Key_Left:
        // Without Shift, an arrow key first collapses the selection to its edge on that side; the
        // caret takes no further step.
        if (!shift && m_anchor != m_position) return moveTo(selectionStart(), false);
        return moveTo(before(), shift);
    case Qt::Key_Right:
        if (!shift && m_anchor != m_position) return moveTo(selectionEnd(), false);
        return moveTo(after(), shift);
    case Qt::Key_Up: return moveTo(rowMove(m_position, -1), shift);
    case Qt::Key_Down: return moveTo(rowMove(m_position, 1), shift);
    case Qt::Key_PageUp:
        // The view moves by the same number of rows as the caret, so the caret roughly keeps its
        // place on screen; moveTo() corrects what is left.
        setTop(rowScroll().stepRows(m_top, -rows));
        return moveTo(rowMove(m_position, -rows), shift);
    case Qt::Key_PageDown:
        setTop(rowScroll().stepRows(m_top, rows));
        return moveTo(rowMove(m_position, rows), shift);
    case Qt::Key_Home: return moveTo(control ? 0 : rowEdge(m_position, false), shift);
    case Qt::Key_End: return moveTo(control ? int(m_text.size()) : rowEdge(m_position, true), shift);
    case Qt::Key_Backspace:
        if (m_anchor != m_position) return edit(selectionStart(), selectionEnd(), QString(), true);
        return edit(before(), m_position, QString(), true);
    case Qt::Key_Delete:
        if (m_anchor != m_position) return edit(selectionStart(), selectionEnd(), QString(), true);
        return edit(m_position, after(), QString(), true);
    case Qt::Key_Return:
    case Qt::Key_Enter: return insertText(QStringLiteral("\r"));
    case Qt::Key_Tab: return insertText(QStringLiteral("\t"));
    default: break;
    }
    const QString typed = event->text();
    // isPrint() keeps out control characters such as Escape; those keys go to the base class.
    if (!typed.isEmpty() && !control && typed[0].isPrint()) return insertText(typed);
    QAbstractScrollArea::keyPressEvent(event);
}

void PieceTextEdit::copy() const
{
    // An empty selection leaves the clipboard as it was.
    if (m_anchor == m_position) return;
    QString copied = selectedText();
    // Other programs expect "\n"; insertText() turns it back into "\r" on pasting.
    copied.replace(QLatin1Char('\r'), QLatin1Char('\n'));
    QGuiApplication::clipboard()->setText(copied);
}

void PieceTextEdit::paste()
{
    const QMimeData *data = QGuiApplication::clipboard()->mimeData();
    if (data && data->hasText()) insertText(data->text());
}

// ---- pointer

void PieceTextEdit::mousePressEvent(QMouseEvent *event)
{
    if (event->button() != Qt::LeftButton) return QAbstractScrollArea::mousePressEvent(event);
    m_goalX = -1;
    // With Shift the anchor stays, so a click extends the selection to that point.
    moveTo(positionAt(event->position().toPoint()), event->modifiers() & Qt::ShiftModifier);
}

void PieceTextEdit::mouseMoveEvent(QMouseEvent *event)
{
    if (!(event->buttons() & Qt::LeftButton)) return;
    const QPoint point = event->position().toPoint();
    // Dragging outside the viewport scrolls one row per move event. The position is looked up
    // afterwards, against the new top.
    if (point.y() < 0) setTop(rowScroll().stepRows(m_top, -1));
    else if (point.y() > viewport()->height()) setTop(rowScroll().stepRows(m_top, 1));
    moveTo(positionAt(point), true);
}

void PieceTextEdit::mouseDoubleClickEvent(QMouseEvent *event)
{
    if (event->button() != Qt::LeftButton) return QAbstractScrollArea::mouseDoubleClickEvent(event);
    const int position = positionAt(event->position().toPoint());
    const auto [begin, end] = TextSteps::wordAround(m_text, position);
    // The anchor goes to the word's start and the caret to its end, so a following Shift move
    // extends from the start.
    m_anchor = begin;
    moveTo(end, true);
}

// ---- input methods

void PieceTextEdit::inputMethodEvent(QInputMethodEvent *event)
{
    int begin = selectionStart();
    int end = selectionEnd();
    // The replacement range counts from the caret and is used only when nothing is selected; a
    // selection is itself the range to replace. For a caret at 10, start -3 and length 3 give [7,
    // 10).
    if (begin == end && (event->replacementStart() || event->replacementLength())) {
        begin = std::clamp(m_position + event->replacementStart(), 0, int(m_text.size()));
        end = std::clamp(begin + event->replacementLength(), begin, int(m_text.size()));
    }
    const QString preedit = event->preeditString();
    const bool preeditChanged = preedit != m_preedit;
    // Stored before edit() runs, because edit() lays out the caret's piece again and that layout
    // includes the preedit.
    m_preedit = preedit;
    // The caret stands after the preedit unless the input method names another place in it.
    m_preeditCursor = int(preedit.size());
    for (const QInputMethodEvent::Attribute &attribute : event->attributes())
        if (attribute.type == QInputMethodEvent::Cursor) m_preeditCursor = attribute.start;
    if (!event->commitString().isEmpty() || begin != end) {
        edit(begin, end, withOwnBreaks(event->commitString()), true);
    } else if (preeditChanged) {
        // The preedit is not part of the text, so no edit is reported. Start and length of the
        // piece are unchanged, so layoutOf() would go on using the layout with the old preedit.
        m_layouts.clear();
        viewport()->update();
    }
    event->accept();
}

QVariant PieceTextEdit::inputMethodQuery(Qt::InputMethodQuery query) const
{
    // Surrounding text, cursor and anchor all refer to the caret's piece and must agree: in a
    // piece starting at 100, a caret at 130 is reported as 30 and an anchor at 90 as 0. The
    // absolute position alone counts from the start of the text.
    const Piece piece = m_lines.pieceOf(m_position);
    switch (query) {
    case Qt::ImEnabled: return true;
    case Qt::ImCursorRectangle: return cursorRect();
    case Qt::ImFont: return textFont();
    case Qt::ImAbsolutePosition: return m_position;
    case Qt::ImCursorPosition: return m_position - piece.begin;
    case Qt::ImAnchorPosition: return std::clamp(m_anchor - piece.begin, 0, piece.end - piece.begin);
    case Qt::ImSurroundingText: return m_text.mid(piece.begin, piece.end - piece.begin);
    case Qt::ImCurrentSelection: return selectedText();
    case Qt::ImHints: return int(Qt::ImhMultiLine | Qt::ImhNoAutoUppercase);
    default: return QAbstractScrollArea::inputMethodQuery(query);
    }
}
