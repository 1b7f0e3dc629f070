#pragma once
#include "views/undo/UndoHistory.h"

#include <QObject>

class EditorActionBar;
class EditorColouring;
class EditorHost;
class MyViewNavigator;
class TextArea;
class View;

// The history of an editor view's text area, wired to the text area and to the undo and redo
// buttons: it does what the history asks after each of its operations, and tells each change of
// the text, the history and the tab's saved mark.
class EditorHistory : public QObject
{
    Q_OBJECT
public:
    EditorHistory(View &view, TextArea &textArea, EditorActionBar &bar, EditorColouring &colouring,
                  EditorHost &host);

    const UndoHistory &steps() const { return m_steps; }
    UndoHistory &steps() { return m_steps; }

    // Does what the history asks after one of its operations.
    void apply(const UndoResult &result);
    // Records the typing since the last entry, as the text area's losing the focus does.
    void recordTyping();
    // Takes back the history of the view's snapshot and enables the buttons as it says.
    void readSnapshot(const QVariantMap &snapshot);

    SavedMark savedMark() const;
    UndoEntry textAreaState() const;

signals:
    // The text, the selection, the history or the tab's saved mark may have changed.
    void changed();

private:
    MyViewNavigator *documentTab() const;

    View &m_view;
    TextArea &m_textArea;
    EditorActionBar &m_bar;
    EditorColouring &m_colouring;
    EditorHost &m_host;
    UndoHistory m_steps;
};
