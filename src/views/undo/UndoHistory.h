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
    SharedText txt;
    int deb = 0; // selection anchor
    int fin = 0; // selection active end, where the caret is
    friend bool operator==(const UndoEntry &, const UndoEntry &) = default;
};

// What the view does after an operation, in this order:
//   1. show: assign show->txt to the text area by code (no change event), take the focus and
//      select from show->deb to show->fin;
//   2. colour: send a colouring request and clear the search-highlight flag;
//   3. enable the undo and redo buttons as btPrev and btNext say;
//   4. setInitial: set the application's initial flag;
//   5. mark: copy the new save and pos into the tab's document record.
struct UndoResult
{
    std::optional<UndoEntry> show;
    bool colour = false;
    bool btPrev = false;
    bool btNext = false;
    bool setInitial = false;
    std::optional<SavedMark> mark; // only when the mark changed
};

// The linear history of an editor view's text area. Each entry is a whole version of the text
// (a SharedText: versions share all but the chunks their edits touched) with its selection. It knows
// nothing of the widget: operations take the text area's state as values and say what the
// view must do.
class UndoHistory
{
public:
    static constexpr int UNDO_ARRAY_LENGTH = 100; // the largest undoPos: at most 101 entries

    // End of a press on the text area: the state becomes the pending snapshot.
    void undoClick(const UndoEntry &state);
    // The user changed the text area: records the pending snapshot if it is new.
    UndoResult undoChange(const SavedMark &mark);
    // The text area lost the focus: records its state if it differs from the current entry.
    UndoResult undoFocusOut(const UndoEntry &state);
    // Undo and redo one step.
    UndoResult prev(const SavedMark &mark);
    UndoResult next(const SavedMark &mark);

    // Whole-text operations of other features record their texts (with a caret at 0); the caller
    // sets the text area itself and sends its own colouring request.
    // The user accepted to reload the stored text: the mark becomes saved at the reloaded text.
    UndoResult recordReopen(const SharedText &current, const SharedText &reloaded);
    // Replace all turned previous into replaced: both end the history, each unless it is last already.
    UndoResult recordReplaceAll(const SharedText &previous, const SharedText &replaced, const SavedMark &mark);
    // A completion was inserted.
    UndoResult recordCompletion(const SharedText &completed);
    // Go to line selected a range: the pending snapshot takes its selection.
    void setPendingSelection(int deb, int fin);

    // The mark to keep after the document holding text was written.
    SavedMark markSaved(const SharedText &text) const;

    int undoPos() const { return m_undoPos; }
    const QList<UndoEntry> &undoArray() const { return m_undoArray; }
    const UndoEntry &undoBuff() const { return m_undoBuff; }
    bool undoNav() const { return m_undoNav; }
    bool btPrev() const { return m_btPrev; }
    bool btNext() const { return m_btNext; }

    // The keys "undoPos", "undoArray", "btPrev" and "btNext" of the view's snapshot.
    void writeSnapshot(QVariantMap &snapshot) const;
    // Takes back each of the four that is present and well formed; the others stay as they are.
    void readSnapshot(const QVariantMap &snapshot);

private:
    qsizetype lastIndex() const { return m_undoArray.size() - 1; }
    const UndoEntry &current() const { return m_undoArray.at(m_undoPos); }
    void dropRedoBranch();
    void appendEntry(const UndoEntry &entry);
    void append(const UndoEntry &entry);
    UndoResult buttons() const;
    UndoResult showCurrent();
    std::optional<SavedMark> markAfterWalk(const SavedMark &mark, bool moved) const;

    QList<UndoEntry> m_undoArray;
    int m_undoPos = -1;
    UndoEntry m_undoBuff;
    bool m_undoNav = false;
    bool m_btPrev = false;
    bool m_btNext = false;
};
