#pragma once
#include "views/host/BrowserClipboard.h"
#include "views/host/BrowsersState.h"
#include "views/host/LeavingState.h"
#include "views/host/PaintSettings.h"
#include "views/host/StartUpSteps.h"
#include "views/host/TabsState.h"

#include <QDir>
#include <QUrl>

class EditorView;
class MyViewNavigator;
class SettingsStore;
class TabHost;
class UserMessagingPlatform;

// What an editor view needs of the application object: the state views share (each a small
// object of its own), the settings store, the tab host and a few services.
class EditorHost
{
public:
    virtual ~EditorHost() = default;

    TabsState &tabsState() { return m_tabsState; }
    const TabsState &tabsState() const { return m_tabsState; }
    BrowsersState &browsersState() { return m_browsersState; }
    const BrowsersState &browsersState() const { return m_browsersState; }
    BrowserClipboard &clipboard() { return m_clipboard; }
    PaintSettings &paintSettings() { return m_paintSettings; }
    StartUpSteps &startUpSteps() { return m_startUpSteps; }
    LeavingState &leaving() { return m_leaving; }
    const LeavingState &leaving() const { return m_leaving; }

    virtual SettingsStore &settings() = 0;
    virtual TabHost &tabHost() = 0;
    virtual UserMessagingPlatform &consent() = 0;
    virtual void showBanner(bool nonPersonalized = false) = 0;
    // Puts the banner back in its band after the screen changed size or orientation.
    virtual void refitBanner() = 0;
    // Writes the open tabs for the next start.
    virtual void saveTabs() = 0;
    virtual void openAddress(const QUrl &address) = 0;
    // Routes every key press of the screen to the active view's downHandler.
    virtual void registerKeyListener() = 0;

    // Tabs.
    virtual EditorView *activeEditor() const = 0;
    // Appends a document tab, selects it and plays the fade.
    virtual void addDocumentTab(MyViewNavigator *navigator) = 0;
    // Removes a tab, selects its right neighbour (its left one for the last tab), plays the fade.
    virtual void removeDocumentTab(int index) = 0;
    virtual void setTabBarShown(bool shown) = 0;
    // One step of closing all tabs: the last tab goes, or asks first when it holds unsaved text.
    virtual void closeAllStep() = 0;
    // Leaves the program for good: the saved tabs are cleared first.
    virtual void exitProgram() = 0;
    // Ends the program as closing its window does: the open tabs are saved first.
    virtual void quitApplication() = 0;
    // The folder the browsers start in; also sets the browsers' top folder.
    virtual QDir browserStartFolder() = 0;
    // Fades the tab host in after tabs came or went.
    virtual void playFade() = 0;

protected:
    // Only the application object, or a stand-in for it in tests, is a host.
    EditorHost() = default;

private:
    TabsState m_tabsState;
    BrowsersState m_browsersState;
    BrowserClipboard m_clipboard;
    PaintSettings m_paintSettings;
    StartUpSteps m_startUpSteps;
    LeavingState m_leaving;
};
