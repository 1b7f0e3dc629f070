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
    enum MenuRow { Editeur, Enr, Doss, Coller, Actu, RootDir };
    enum LongPressRow { Couper, Copier, Suppr, Renom };

    explicit FolderListViewSave(EditorHost &host);
    QString kind() const override { return viewKind; }

    TextInput *inp;
    QLabel *fileNameLabel;
    QString alertMess, alertMess2;
    quint32 gap = 12;
    QPointer<FolderListViewSaveRow> itemSel;
    PopUp *myAlertLongPress = nullptr;
    MenuRowList *listLongPress = nullptr;
    PopUp *alertSuppr = nullptr, *alertEnr = nullptr, *alertRenom = nullptr, *alertDoss = nullptr,
          *alertCouper = nullptr, *alertRepl = nullptr;
    TextInput *inpDoss;
    TextInput *inpRenom;
    // The code keyboard is open over one of the view's fields.
    bool skbIsOpen = false;

    void changeDir() override;
    QList<PopUp *> popUps() const override;
    QList<PopUp *> menus() const override { return {myAlert, myAlertLongPress}; }
    bool downHandler(QKeyEvent *event) override;
    // Returns without saving: a pending close of all tabs ends here.
    void editeur() override;

    void enr();
    void okEnr();
    void doss();
    void okDoss();
    void fcouper();
    void fcopier();
    void couperColler();
    void okCouper();
    void coller();
    void okRepl();
    void suppr();
    void okSuppr();
    void renom();
    void okRenom();
    // Places the long-press menu for a row.
    void dimens(FolderListViewSaveRow *row);
    void openLongPressMenu(FolderListViewSaveRow *row);

protected:
    ItemRenderer *makeRow() override;
    void listChange(int row) override;
    void comp() override;
    void closeDialogs() override;
    void resizeHandler() override;

private:
    void write();
    void takeIntoClipboard(bool copy);
    void pasteRow(bool enabled);
    PopUp *prompt(const QString &name, QLabel *&message, void (FolderListViewSave::*confirm)(), TextInput *field = nullptr);
    void followKeyboard(TextInput *field);
    // The message of a new folder or a rename that did not happen.
    QString failureText(FileOperations::Outcome outcome) const;
    QString kindWord(bool folder) const { return folder ? strings.langDossier : strings.langFichier; }

    QVector<::MenuRow> m_longPressRows;
    QLabel *m_supprText = nullptr, *m_enrText = nullptr, *m_renomText = nullptr, *m_dossText = nullptr,
           *m_couperText = nullptr, *m_replText = nullptr;
};
