#pragma once
#include "views/EditorParts.h"
#include "components/textedit/PieceTextEdit.h"
#include "platform/OneShotTimer.h"
#include "text/syntax/SyntaxWorker.h"
#include "views/editing/EditingOptions.h"

#include <QObject>
#include <optional>

class PopUp;
class QLabel;

// The first syntax error of an editor view's document, marked while the user types. When typing
// pauses the document is read on a worker; its first error is underlined with a red wavy line,
// and with the caret on it a bubble above the line (`myAlertSyntax`) says what is wrong, for
// screen readers too. A tap elsewhere or Back hides the bubble. The latest report also gives the
// go-to-line dialog its outline, whether or not the marks are shown.
class SyntaxMarks : public QObject
{
    Q_OBJECT
public:
    static constexpr int pause = 300; // ms without a change before the document is read

    explicit SyntaxMarks(const EditorParts &parts);

    void follow(const EditingOptions &options);
    // Reads the document at once (the go-to-line dialog opening), unless its report is current.
    void checkNow();
    // The underline of the error: none when the option is off or the document reads well.
    std::vector<PieceTextEdit::Mark> marks() const;
    // The latest report, its positions moved along with the edits made since; nothing before
    // the first reading or once an edit touched the error.
    const std::optional<SyntaxReport> &report() const { return m_report; }
    // The error's span [begin, end) in the text as it is now.
    std::pair<int, int> errorSpan() const;

    // Where the bubble goes: above the line of the character, within the area (all in the
    // coordinates of the widget the bubble lies on), or below the line when there is no room.
    static QPoint bubblePosition(const QRect &area, const QRect &character, const QSize &bubble, int gap);

    PopUp *bubble;
    QLabel *bubbleText;

signals:
    // A new report came, or the current one was dropped.
    void reportChanged();

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void textChanging(int begin, int end, const QString &inserted);
    void request();
    void take(quint64 sequence, const SyntaxReport &report);
    void updateBubble();
    void hideBubble();

    const EditorParts m_parts;
    SyntaxWorker m_worker;
    OneShotTimer m_pause;
    quint64 m_sequence = 0;        // of the version of the text the next answer must be about
    bool m_current = false;        // the report is of the text as it is
    std::optional<SyntaxReport> m_report;
    bool m_shown = true;           // the option is on
    bool m_dismissed = false;      // Back hid the bubble: it stays hidden while the caret is on the error
    bool m_hiding = false;
};
