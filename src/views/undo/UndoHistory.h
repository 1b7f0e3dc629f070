#pragma once
#include "components/DocumentRecord.h"
#include "platform/SharedText.h"

#include <QList>
#include <QString>
#include <QVariantMap>
#include <optional>

// One state of the text area: its whole text and its selection.
struct UndoEntry
{
    SharedText text;
    int anchor = 0; // where the selection starts
    int caret = 0;  // the selection's active end
    friend bool operator==(const UndoEntry &, const UndoEntry &) = default;
};

// What the view does after an operation, in this order:
//   1. show: assign show->text to the text area by code (no change event), take the focus and
//      select from show->anchor to show->caret;
//   2. colour: send a colouring request and clear the search-highlight flag;
//   3. enable the undo and redo buttons as canUndo and canRedo say;
//   4. markTouched: the tabs are touched: the first tab no longer takes the next document;
//   5. mark: copy the new saved mark into the tab's document record.
struct UndoResult
{
    std::optional<UndoEntry> show;
    bool colour = false;
    bool canUndo = false;
    bool canRedo = false;
    bool markTouched = false;
    std::optional<SavedMark> mark; // only when the mark changed
};

// The linear history of an editor view's text area. Each entry is a whole version of the text
// (a SharedText: versions share all but the chunks their edits touched) with its selection. It knows
// nothing of the widget: operations take the text area's state as values and say what the
// view must do.
class UndoHistory
{
public:
    static constexpr int maxPosition = 100; // the largest position: at most 101 entries

    // End of a press on the text area: the state becomes the pending snapshot.
    void pressEnded(const UndoEntry &state);
    // The user is about to change the text area. A history with no entry and no pending snapshot
    // takes this state as the snapshot a press would have left: the first change made without a
    // press before it (typing right after a document opened) can be undone.
    void userAboutToChange(const UndoEntry &state);
    // The user changed the text area: records the pending snapshot if it is new.
    UndoResult recordChange(const SavedMark &mark);
    // The text area lost the focus: records its state if it differs from the current entry.
    UndoResult recordFocusLoss(const UndoEntry &state);
    // Undo and redo one step.
    UndoResult undo(const SavedMark &mark);
    UndoResult redo(const SavedMark &mark);

    // Whole-text operations of other features record their texts (with a caret at 0); the caller
    // sets the text area itself and sends its own colouring request.
    // The user accepted to reload the stored text: the mark becomes saved at the reloaded text.
    UndoResult recordReopen(const SharedText &current, const SharedText &reloaded);
    // Replace all turned previous into replaced: both end the history, each unless it is last already.
    UndoResult recordReplaceAll(const SharedText &previous, const SharedText &replaced, const SavedMark &mark);
    // A completion was inserted.
    UndoResult recordCompletion(const SharedText &completed);
    // Go to line selected a range: the pending snapshot takes its selection.
    void setPendingSelection(int anchor, int caret);

    // The mark to keep after the document holding text was written.
    SavedMark markSaved(const SharedText &text) const;

    int position() const { return m_position; }
    const QList<UndoEntry> &entries() const { return m_entries; }
    const UndoEntry &pending() const { return m_pending; }
    bool hasPending() const { return m_hasPending; }
    bool canUndo() const { return m_canUndo; }
    bool canRedo() const { return m_canRedo; }

    // The keys "undoPos", "undoArray", "btPrev" and "btNext" of the view's snapshot.
    void writeSnapshot(QVariantMap &snapshot) const;
    // Takes back each of the four that is present and well formed; the others stay as they are.
    void readSnapshot(const QVariantMap &snapshot);

private:
    qsizetype lastIndex() const { return m_entries.size() - 1; }
    const UndoEntry &current() const { return m_entries.at(m_position); }
    void dropRedoBranch();
    void appendEntry(const UndoEntry &entry);
    void append(const UndoEntry &entry);
    UndoResult buttons() const;
    UndoResult showCurrent();
    std::optional<SavedMark> markAfterWalk(const SavedMark &mark, bool moved) const;

    QList<UndoEntry> m_entries;
    int m_position = -1;
    UndoEntry m_pending;
    bool m_hasPending = false;
    bool m_canUndo = false;
    bool m_canRedo = false;
};
