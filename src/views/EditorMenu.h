#pragma once
#include "views/MenuRows.h"

#include <QObject>

class EditorDialogs;
class TabHost;
struct EditorStrings;

// The rows of an editor view's menu in its list, and the choice of one.
class EditorMenu : public QObject
{
    Q_OBJECT
public:
    EditorMenu(QObject *owner, EditorDialogs &dialogs, const TabHost &tabs, const EditorStrings &strings);

    const MenuRows &rows() const { return m_rows; }
    // Fills the list from the rows.
    void refreshList();
    // Follows the tab bar shown or hidden (the close-all row).
    void followTabBar(bool shown);
    // The replace row's label follows the replace state.
    void setReplaceLabel(const QString &label);

signals:
    // A row tapped, or chosen with Enter, while the menu is open.
    void chosen(int row);
    // Open or Save as... held down: the menu has closed, and the folder browser is asked for.
    void browserAsked(int row);

private:
    EditorDialogs &m_dialogs;
    const TabHost &m_tabs;
    MenuRows m_rows;
};
