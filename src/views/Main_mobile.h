#pragma once
#include "views/EditorParts.h"
#include "views/EditorStrings.h"
#include "views/EditorMetrics.h"
#include "views/EditorView.h"
#include "views/editing/EditingOptions.h"
#include "views/keyboard/EditorShortcuts.h"

#include <QVariantMap>
#include <memory>

class AutoCompletion;
class EditingKeys;
class EditingOptionsDialog;
class LineCommands;
class LineOutline;
class SearchCommands;
class SettingsDialogs;
class SyntaxMarks;
class TextAreaDisplay;

// The editor view shown in each document tab: the text area, the action bar in its three states,
// the menu and the dialogs. Each editing feature is its own unit; this class is the frame that
// makes the parts and wires the features to them.
class Main_mobile : public EditorView
{
    Q_OBJECT
public:
    explicit Main_mobile(EditorHost &host);
    ~Main_mobile() override;

    MyViewNavigator *documentTab() const override;
    DocumentCommands &documents() override { return *m_documents; }
    SharedText text() const override;
    void showText(const QString &text) override;
    SavedMark markSaved(const SharedText &text) const override;
    void showMessage(const QString &text, std::function<void()> openAsWindows1252 = {}) override;
    void openClosePrompt() override;
    void closeDialogs() override;
    bool handleKey(QKeyEvent *event) override;

    // Runs the action of a menu row.
    void runMenuRow(int row);
    // The adjustments to the tab bar after every layout pass.
    void followTabBar();
    // Reads the editing options again and has the features follow them.
    void applyEditingOptions();
    const EditingOptions &editing() const { return m_editing; }
    const EditorMetrics &metrics() const { return m_metrics; }

    // The snapshot a deactivation would keep now, with the typing since the last history entry
    // recorded in it but not in the view's own history: nothing the user sees changes.
    QVariant liveData() const override;

signals:
    // The editing options were read again (on activation, or a choice of the dialog).
    void editingOptionsChanged();

protected:
    void resizeEvent(QResizeEvent *event) override;

private:
    void initialise();
    void completeCreation();
    void activate();
    void deactivate();
    void followResize();
    void askConsent();
    void showState();
    void makeFeatures();
    void applyColourScheme();
    void layoutTextArea();
    void closeDialogByKey(const QString &name);
    void wireDocumentCommands();
    QVariantMap snapshot(const UndoHistory &history) const;

    EditorHost &m_host;
    EditorStrings m_strings;
    EditorMetrics m_metrics;
    TextArea *m_textArea;
    EditorActionBar *m_bar;
    EditorDialogs *m_dialogs;
    EditorKeyboard *m_keys;
    TextAreaDisplay *m_display;
    DialogPlacer *m_placer;
    EditorMessages *m_messages;
    EditorMenu *m_menu;
    EditorColouring *m_colouring;
    EditorHistory *m_history;
    EditorShortcuts m_shortcuts;
    const EditorParts m_parts; // built once every part above exists
    DocumentCommands *m_documents;
    SearchCommands *m_search;
    LineCommands *m_lines;
    // Made when the view initialises.
    AutoCompletion *m_completion = nullptr;
    SettingsDialogs *m_settings = nullptr;
    EditingOptionsDialog *m_editingOptions = nullptr;
    EditingKeys *m_editingKeys = nullptr;
    SyntaxMarks *m_syntax = nullptr;
    LineOutline *m_outline = nullptr;
    // The editing options this view follows: read again when it is activated and when the
    // dialog stores a choice.
    EditingOptions m_editing;
};
