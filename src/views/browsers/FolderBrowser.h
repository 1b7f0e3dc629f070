#pragma once
#include "platform/PopUp.h"
#include "platform/RowList.h"
#include "platform/View.h"
#include "views/EditorHost.h"
#include "views/MenuRows.h"
#include "views/browsers/BrowserRows.h"
#include "views/browsers/BrowserStrings.h"
#include "views/browsers/FolderListing.h"

#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>
#include <QToolButton>
#include <QVBoxLayout>
#include <functional>

// What the open browser and the save-as browser share: a view of one folder in the browser tab,
// with the current-folder label, the listing, the up button, the menu and the back-key count.
// Every folder entered is a new view pushed on the browser tab's navigator, its folder as data.
class FolderBrowser : public View
{
    Q_OBJECT
public:
    FolderBrowser(EditorHost &host, const BrowserStrings &strings);

    EditorHost &host() const { return m_host; }

    BrowserStrings strings;
    QString currentFolder;
    QString topFolder; // the browsers' start folder: no up button there
    QString nativePath;
    QVector<ListingRow> listedRows;
    quint32 bannerWidth = 320;
    quint32 bannerHeight = 50;
    // Width of the dialogs' messages: 800 sideways, 480 upright.
    quint32 dialogWidth = 480;

    QLabel *title;
    QToolButton *upButton;
    QToolButton *menuButton;
    QLabel *currentFolderLabel;
    // Shown in place of the entries of a folder that cannot be read.
    QLabel *unreadableNotice;
    RowList *fileListing;
    PopUp *menuPopUp = nullptr; // made once the view is in its navigator
    PopUp *errorPopUp = nullptr;
    QLabel *errorText;
    MenuRowList *menuList = nullptr;
    QVector<MenuRow> menuRows;

    // The row tapped in the listing (its selected row): a folder is entered, a file handled.
    virtual void openSelectedRow() = 0;
    // Enters the folder of a row, unless it went away since the listing was made.
    void enter(const ListingRow &row);
    void up();
    virtual void backToEditor();
    // Where the editor tab the browser came from is now.
    int returnIndex() const;
    // That editor tab, while it is open.
    ViewNavigator *returnTab() const;
    void refresh();
    void goToRoot();
    void quit();
    // The menu button: the other pop-ups close and the menu opens below the action bar.
    void openMenu();
    // A key press of the screen; true when the view consumed it.
    virtual bool handleKey(QKeyEvent *event);
    // Every pop-up of the view, in the order the back key closes them.
    virtual QList<PopUp *> popUps() const { return {menuPopUp, errorPopUp}; }
    // The pop-ups among them that are menus, placed by their openers rather than centred.
    virtual QList<PopUp *> menus() const { return {menuPopUp}; }
    // Every failure ends in the error dialog.
    void showError(const QString &text);
    // Opens a dialog named by its message, modal and centred.
    void openDialog(PopUp *dialog, const QString &message);
    // Places a dialog in the band between the action bar and the banner.
    void centerPopUp(PopUp *popUp);
    int actionBarHeight() const;
    // The selected row of the listing, when there is one.
    const ListingRow *selectedRow() const;

protected:
    // The rows of the listing and what a menu row does.
    virtual ItemRenderer *makeRow() = 0;
    virtual void runMenuRow(int row) = 0;
    // Made when the view enters its navigator; the pop-ups open over the navigator.
    virtual void buildParts();
    // The browser's own tab goes, wherever tabs added since put it.
    void closeOwnTab();
    // Pushes a view of the same kind on the folder, counting it for the back key.
    void pushFolder(const QString &folder);
    void setMenuRows(const QVector<MenuRow> &rows);
    // A menu pop-up of label rows; choose runs the row chosen once the menu has closed.
    PopUp *makeMenu(const QString &name, const QVector<MenuRow> &rows, MenuRowList *&list,
                    const std::function<void(int)> &choose);
    PopUp *makePopUp(const QString &name);
    PopUp *makeDialog(const QString &name, QLabel *message, const QList<QPushButton *> &buttons);
    QPushButton *makeButton(const QString &text);
    // Closes every pop-up but the menu.
    virtual void closeDialogs() {}
    // The view was resized: the menu and the dialogs fit the new size.
    virtual void fitToSize();
    // Follows the orientation: the width of every dialog's message.
    void applyOrientation();

    QVBoxLayout *body;

private:
    void listFolder();
    void placeMenu();
    void fitMenuList();

    EditorHost &m_host;
    QList<QLabel *> m_messages;
};
