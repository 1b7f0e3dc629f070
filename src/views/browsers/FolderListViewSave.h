#pragma once
#include "views/browsers/FolderBrowser.h"

#include "components/keyboard/TextInput.h"
#include "views/browsers/FileOperations.h"

#include <QPointer>

class FolderListViewSaveRow;

// The save-as browser: the open browser's walking, a file-name field and Save, and the file and
// folder management (new folder, cut, copy, paste, delete, rename) with its dialogs.
class FolderListViewSave : public FolderBrowser
{
    Q_OBJECT
public:
    static constexpr char viewKind[] = "FolderListViewSave";
    enum MenuRow { Editor, Save, NewFolder, Paste, Refresh, Root };
    enum LongPressRow { Cut, Copy, Remove, Rename };

    explicit FolderListViewSave(EditorHost &host);
    QString kind() const override { return viewKind; }

    TextInput *fileNameField;
    QLabel *fileNameLabel;
    QString promptName, promptKind;
    quint32 nameRowGap = 12;
    QPointer<FolderListViewSaveRow> heldRow;
    PopUp *longPressMenu = nullptr;
    MenuRowList *longPressList = nullptr;
    PopUp *removePrompt = nullptr, *overwritePrompt = nullptr, *renamePrompt = nullptr, *newFolderPrompt = nullptr,
          *movePrompt = nullptr, *replacePrompt = nullptr;
    TextInput *folderNameField;
    TextInput *newNameField;
    // The code keyboard is open over one of the view's fields.
    bool keyboardOpen = false;

    void openSelectedRow() override;
    QList<PopUp *> popUps() const override;
    QList<PopUp *> menus() const override { return {menuPopUp, longPressMenu}; }
    bool handleKey(QKeyEvent *event) override;
    // Returns without saving: a pending close of all tabs ends here.
    void backToEditor() override;

    void saveDocument();
    void confirmOverwrite();
    void askNewFolder();
    void createFolder();
    void cutEntry();
    void copyEntry();
    void pasteChosen();
    void confirmMove();
    void pasteEntry();
    void confirmReplace();
    void askRemove();
    void confirmRemove();
    void askRename();
    void confirmRename();
    // Places the long-press menu for a row.
    void placeLongPressMenu(FolderListViewSaveRow *row);
    void openLongPressMenu(FolderListViewSaveRow *row);

protected:
    ItemRenderer *makeRow() override;
    void runMenuRow(int row) override;
    void buildParts() override;
    void closeDialogs() override;
    void fitToSize() override;

private:
    void write();
    void takeIntoClipboard(bool copy);
    void pasteRow(bool enabled);
    PopUp *prompt(const QString &name, QLabel *&message, void (FolderListViewSave::*confirm)(), TextInput *field = nullptr);
    void followKeyboard(TextInput *field);
    // The message of a new folder or a rename that did not happen.
    QString failureText(FileOperations::Outcome outcome) const;
    QString kindWord(bool folder) const { return folder ? strings.folderWord : strings.fileWord; }

    QVector<::MenuRow> m_longPressRows;
    QLabel *m_removeText = nullptr, *m_overwriteText = nullptr, *m_renameText = nullptr, *m_newFolderText = nullptr,
           *m_moveText = nullptr, *m_replaceText = nullptr;
};
