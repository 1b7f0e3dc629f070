#pragma once
#include "components/textedit/TextArea.h"
#include "platform/View.h"
#include "views/EditorActionBar.h"
#include "views/DialogPlacement.h"
#include "views/EditorDialogs.h"
#include "views/EditorHost.h"
#include "views/EditorMetrics.h"
#include "views/EditorStrings.h"
#include "views/MenuRows.h"
#include "views/files/DocumentCommands.h"
#include "views/keyboard/EditorKeyboard.h"
#include "views/lines/LineCommands.h"
#include "views/search/SearchCommands.h"
#include "views/editing/EditingOptions.h"
#include "views/undo/UndoHistory.h"
#include "text/code/TextColours.h"
#include "text/code/XMLCodeHinting.h"
#include "threadTF/ColourClient.h"

#include <QKeyEvent>
#include <QVariantMap>
#include <functional>
#include <memory>

class AutoCompletion;
class EditingKeys;
class EditingOptionsDialog;
class MyViewNavigator;
class SettingsDialogs;
class SyntaxMarks;
class TextAreaDisplay;

// The editor view shown in each document tab: the text area, the action bar in its three states,
// the menu and the dialogs. Each editing feature is its own unit; this class is the frame that
// wires them to the text area and the dialogs.
class Main_mobile : public View, public ColourClient
{
    Q_OBJECT
public:
    static constexpr char viewKind[] = "Main_mobile";
    explicit Main_mobile(EditorHost &host);
    QString kind() const override { return viewKind; }

    EditorHost &host() const { return m_host; }
    MyViewNavigator *record() const;

    TextArea *are;
    EditorStrings strings;
    EditorMetrics metrics;
    MenuRows dpcol;
    EditorActionBar *bar;
    EditorDialogs *dialogs;
    QString langFerm;
    QString langNoResult;
    int tabBarHeight = 0;
    QVariantMap dataDeac;
    UndoHistory history;
    DocumentCommands *documents;
    SearchCommands *search;
    LineCommands *lines;
    // The engine paints into the field, which belongs to the text area: a child widget, deleted
    // after the members, so the field outlives the engine.
    TextColours *colourField = nullptr; // the text area's, once the view's creation completes
    std::unique_ptr<XMLCodeHinting> xmlCodeHinting; // made when the view's creation completes
    // The search match painted again when a colouring ends; -1: none.
    int rechDeb = -1;
    int rechFin = -1;
    QTextCharFormat highlightFormat;
    // A search highlight may be painted: every colouring request drops it.
    bool tfBool() const { return rechDeb != -1; }
    AutoCompletion *completion = nullptr; // made when the view initialises
    SettingsDialogs *settings = nullptr;  // made when the view initialises
    EditingOptionsDialog *editingOptions = nullptr; // made when the view initialises
    // The editing options this view follows: read again when it is activated and when the
    // dialog stores a choice.
    EditingOptions editing;
    EditingKeys *editingKeys = nullptr; // made when the view initialises
    SyntaxMarks *syntax = nullptr;      // made when the view initialises
    void applyEditingOptions();
    // A keyboard is open for one of the view's controls; the system keyboard was opened once.
    bool skbIsOpen = false;
    bool skbIsOpenFirst = false;
    // Back, Menu and the keyboards of the view's text controls.
    EditorKeyboard *keys;
    // The text area's line numbers and zoom.
    TextAreaDisplay *display;

    // Colouring: a request for the whole text, the tokenizer's answer, the end of a painting, and
    // the stored colours copied into the engine.
    void XMLCodeH();
    void extNativText(const QString &payload) override;
    quint32 num() const override { return m_num; }
    void enterHandlerRet() override;
    void screenColoured() override;
    void statColo();

    QString currentState() const { return m_state; }
    void setCurrentState(const QString &state);

    // The height of the band between the action bar and the banner, where dialogs are placed.
    int dialogRoom() const;
    // The band a dialog is placed in: between the action bar and the banner, or above the
    // keyboard while the keyboard is open for one of the dialog's fields.
    DialogBand dialogBand(const PopUp *popUp) const;
    // Places a dialog in its band.
    void centerPopUp(PopUp *popUp);
    // Fits a dialog to its band (its controls scroll when they must) and places it there.
    void placeDialog(PopUp *popUp);
    // Runs the action of a menu row.
    void listChange(int row);
    // The adjustments to the tab bar after every layout pass.
    void ucAc();
    // A key press of the screen; returns true when the view handled it.
    bool downHandler(QKeyEvent *event);
    // A shortcut of a hardware keyboard does what its button or menu row does; false when the
    // key is left to whatever holds the focus.
    bool runCommand(KeyboardRules::Command command);
    // Closes a dialog for the Back or Menu key.
    void closeDialogByKey(const QString &name);
    // Shows the message box with a text; with openAsWindows1252, it also offers to open the
    // document it refused as Windows-1252, which that does.
    void showMessage(const QString &text, std::function<void()> openAsWindows1252 = {});
    void openMenu();
    // Opens the close prompt, modal and centred (close-all asks it of each unsaved tab).
    void popupFerm();
    // Opens a dialog with its own modality and centres it.
    void openCentred(const QString &name);
    // Does what the history asks after one of its operations.
    void applyUndoResult(const UndoResult &result);
    SavedMark savedMark() const;
    // The document record as the view's data keeps it (the snapshot's record fields).
    static QVariantMap recordData(const MyViewNavigator &record);
    // The data of a new tab's first view that starts with a text: the record and the text travel
    // with the tab, so that a tab whose view is made later cannot take another document's text.
    static QVariantMap startData(const MyViewNavigator &record, const QString &text);
    void applyColourScheme();
    // Fills the menu list from its rows.
    void refreshMenuList();

    // The snapshot a deactivation would keep now, with the typing since the last history entry
    // recorded in it but not in the view's own history: nothing the user sees changes.
    QVariant liveData() const override;

signals:
    // Something the snapshot holds may have changed: the text, the selection, the history.
    void snapshotChanged();
    // editing holds the options just read (on activation, or a choice of the dialog).
    void editingOptionsChanged();
    // The band of the dialogs changed: the view turned or was resized, or a keyboard opened or closed.
    void dialogBandChanged();

protected:
    void resizeEvent(QResizeEvent *event) override;

private:
    void comp();
    void creationCompleteHandler();
    void activ();
    void deactiv();
    void resizeHandler();
    void ats();
    void resPop();
    // Fits and places again every open dialog and the menu, in the band they have now.
    void placeOpenDialogs();
    void placeMenu();
    void fitMenuList();
    void layoutTextArea();
    void wireHistory();
    void wireDocumentCommands();
    UndoEntry textAreaState() const;
    QVariantMap snapshot(const UndoHistory &history) const;
    int actionBarHeight() const;

    void applySettingsChangedElsewhere();

    EditorHost &m_host;
    std::function<void()> m_openAsWindows1252; // the offer of the message box shown last
    QString m_state = QStringLiteral("initialState");
    quint32 m_num = 0;
};
