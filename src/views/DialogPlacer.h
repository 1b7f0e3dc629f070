#pragma once
#include "views/DialogPlacement.h"
#include "views/EditorDialogs.h"

#include <QObject>

class EditorKeyboard;
class EditorMetrics;
class TabHost;
class View;

// Places an editor view's dialogs and its menu in their band: below the action bar (and the tab
// bar), above the banner, or above the keyboard that types in one of them.
class DialogPlacer : public QObject
{
    Q_OBJECT
public:
    DialogPlacer(View &view, EditorDialogs &dialogs, const EditorKeyboard &keys, const EditorMetrics &metrics,
                 TabHost &tabs);

    // The height of the tab bar above the navigator while it is shown, else 0.
    int tabBarHeight() const { return m_tabBarHeight; }
    void setTabBarHeight(int height) { m_tabBarHeight = height; }
    int navigatorHeight() const;
    int actionBarHeight() const;

    // The height of the band between the action bar and the banner.
    int room() const;
    // The band a dialog is placed in: between the action bar and the banner, or above the
    // keyboard while the keyboard is open for one of the dialog's fields.
    DialogBand band(const PopUp *popUp) const;
    // Places a dialog in its band.
    void centre(PopUp *popUp);
    // Fits a dialog to its band (its controls scroll when they must) and places it there.
    void place(PopUp *popUp);
    // Opens a dialog with its own modality and places it.
    void openCentred(Dialog dialog);
    void openMenu();
    // Fits and places again every open dialog and the menu, in the band they have now.
    void placeOpen();

signals:
    // The band of the dialogs changed: the view turned or was resized, or a keyboard opened or closed.
    void bandChanged();

private:
    void placeMenu();
    void fitMenuList();
    void recentreOpen();

    View &m_view;
    EditorDialogs &m_dialogs;
    const EditorKeyboard &m_keys;
    const EditorMetrics &m_metrics;
    TabHost &m_tabs;
    int m_tabBarHeight = 0;
};
