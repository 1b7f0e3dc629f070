#pragma once
#include "components/textedit/LineGutter.h"
#include "components/textedit/RowScroll.h"
#include "components/textedit/TextLines.h"
#include "platform/SharedText.h"
#include "text/code/TextColours.h"

#include <QAbstractScrollArea>
#include <QBasicTimer>
#include <QTextLayout>
#include <functional>
#include <memory>
#include <unordered_map>

// The plain text editor under TextArea. Its text holds each line break as a single "\r"; every
// position is a UTF-16 code unit of that text. Lines wrap at the control's width.
//
// Huge texts and very long lines never stall it: the text is a SharedText, kept by whoever reads
// it without a copy, and only what is on screen is laid out. A line is cut into display pieces of
// at most 2 * TextLines::pieceLength characters, each laid out on its own, so drawing or editing costs
// what is shown, never the length of the line or of the text. The vertical scroll bar counts
// pieces; the view itself scrolls by rows within them.
class PieceTextEdit : public QAbstractScrollArea
{
    Q_OBJECT
public:
    explicit PieceTextEdit(QWidget *parent = nullptr);
    ~PieceTextEdit() override;

    // Keep a copy as long as needed: an edit later copies only the chunk it touches.
    const SharedText &text() const { return m_text; }
    // Replaces the whole text by code: not a user edit. The caret goes to the start. The text is
    // taken as it is: only "\r" breaks a line there.
    void setText(const SharedText &text);
    int lineCount() const { return m_lines.lineCount(); }

    int selectionAnchorPosition() const { return m_anchor; }
    int selectionActivePosition() const { return m_position; }
    // Selects [anchor, active] (clamped to the text), the caret at active, and shows the caret.
    void selectRange(int anchor, int active);
    QString selectedText() const;

    // Replaces [begin, end) by text by code (not a user edit); the caret goes after the new text.
    void replaceRange(int begin, int end, const QString &text);
    // Replaces the selection by text as typing does: a user edit.
    void insertText(const QString &text);
    // Replaces [begin, end) (clamped to the text) by text as a paste there does: a user edit.
    void insertText(int begin, int end, const QString &text);

    bool isReadOnly() const { return false; }
    QChar characterAt(int position) const { return m_text.at(position); }

    // Scrolls as little as needed to show [begin, end), its start first.
    void ensureRangeVisible(int begin, int end);
    // The box of the character at position, in viewport coordinates; an empty rectangle when it
    // is not on screen. At the end of a line, the box of the caret there.
    QRect characterRect(int position) const;
    // The caret's rectangle if it stood at position, in viewport coordinates; empty off screen.
    QRect cursorRect(int position) const;
    QRect cursorRect() const { return cursorRect(m_position); }
    // Goes up each time the view scrolls: what is shown has moved when it changed.
    int scrollCount() const { return m_scrollCount; }
    // The position nearest to a point of the viewport.
    int positionAt(const QPoint &point) const;
    // The row that shows position as the text is laid out now, [begin, end): a wrapped row ends
    // after the blank where it wraps, the last row of a line before its line break.
    std::pair<int, int> rowAt(int position) const;

    // The per-character formats shown over the text (colouring, search highlight).
    TextColours &colours() { return m_colours; }

    // Boxes or backgrounds drawn under the text and the selection, leaving the text's own
    // colours alone (the bracket mark). Asked for at every paint.
    struct Mark
    {
        int begin;
        int end;
        QTextCharFormat format; // its background and outline pen are drawn
    };
    void setMarks(std::function<std::vector<Mark>()> marks);

    // The numbers of the lines in a column at the left; hidden by default.
    void setLineNumbers(bool shown);
    bool lineNumbers() const { return m_lineNumbers; }
    void setGutterColours(const LineGutter::Colours &colours);
    int gutterWidth() const { return m_gutterWidth; }

    // The size of the text as a factor of the font's (see TextZoom). The caret's row stays where
    // it is on screen; when the caret is off screen, the top row does.
    void setZoom(double zoom);
    double zoom() const { return m_zoom; }

    QVariant inputMethodQuery(Qt::InputMethodQuery query) const override;

signals:
    // The user changed the text (typing, pasting, deleting); assignments by code do not count.
    void edited();
    // The user is about to change the text: edited follows once the change is in place.
    void aboutToEdit();
    // Every change of the text, by the user or by code, just before it happens: [begin, end)
    // becomes inserted. setText tells textReset instead, once the new text is in place.
    void aboutToReplace(int begin, int end, const QString &inserted);
    void textReset();
    // After every change of the text: at begin, removed characters were replaced by added ones.
    void replaced(int begin, int removed, int added);
    // The caret or the selection may have moved (after every edit, move and selection).
    void caretMoved();
    // The user changed the zoom: a pinch, Ctrl with the wheel, Ctrl++, Ctrl+- or Ctrl+0. A pinch
    // reports its steps unsettled and its end settled; the other ways are settled at once.
    void zoomed(double zoom, bool settled);

protected:
    bool event(QEvent *event) override;
    bool viewportEvent(QEvent *event) override;
    void paintEvent(QPaintEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;
    void changeEvent(QEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;
    void mouseDoubleClickEvent(QMouseEvent *event) override;
    void wheelEvent(QWheelEvent *event) override;
    void focusInEvent(QFocusEvent *event) override;
    void focusOutEvent(QFocusEvent *event) override;
    void inputMethodEvent(QInputMethodEvent *event) override;
    void timerEvent(QTimerEvent *event) override;
    void scrollContentsBy(int dx, int dy) override;
    bool focusNextPrevChild(bool next) override;

private:
    using Piece = TextLines::Piece;
    using Top = RowScroll::Top;
    struct Placed // a piece on screen and the y of its first row
    {
        Piece piece;
        int y;
    };

    const QTextLayout &layoutOf(const Piece &piece) const;
    int rowCount(const Piece &piece) const { return layoutOf(piece).lineCount(); }
    std::vector<Placed> onScreen() const;
    std::optional<Placed> placedOf(int position) const;
    // The rows of the pieces as laid out now, on a screen of the viewport's height.
    RowScroll rowScroll() const;
    void setTop(Top top);
    // The top that puts the row of position y pixels below the top of the screen, or as near as rows allow.
    Top topShowing(int position, int y) const;
    void updateScrollRange();
    void ensureVisible(int position);
    void dropLayouts(int begin, int end);
    void keepLayouts(int begin, int end, int shift);

    void edit(int begin, int end, const QString &inserted, bool byUser);
    void moveTo(int position, bool keepAnchor);
    int rowMove(int position, int rows);
    int rowEdge(int position, bool end) const;
    bool handleEditingKey(QKeyEvent *event);
    void copy() const;
    void paste();
    void restartBlink();

    int selectionStart() const { return std::min(m_anchor, m_position); }
    int selectionEnd() const { return std::max(m_anchor, m_position); }
    qreal lineWidth() const;
    int textLeft() const;
    QFont textFont() const;
    bool updateGutterWidth();
    void paintGutter(QPainter &painter, const std::vector<Placed> &placed);
    void zoomBy(double zoom, bool settled = true);
    // Lays the text out again after change, keeping the caret's row (or the top row) in place.
    void relayout(const std::function<void()> &change);

    SharedText m_text;
    TextLines m_lines;
    TextColours m_colours;
    int m_anchor = 0;
    int m_position = 0;
    qreal m_goalX = -1; // the x kept by moves up and down
    Top m_top;
    int m_scrollCount = 0;
    bool m_settingScrollBar = false;
    bool m_caretShown = true;
    QBasicTimer m_blink;
    QString m_preedit;
    int m_preeditCursor = 0;
    bool m_lineNumbers = false;
    int m_gutterWidth = 0;
    LineGutter::Colours m_gutterColours;
    double m_zoom = 1;
    mutable std::unordered_map<int, std::unique_ptr<QTextLayout>> m_layouts; // by piece start
    std::function<std::vector<Mark>()> m_marks;
};
