#pragma once
#include <QDir>
#include <QPointer>
#include <QString>
#include <QUrl>
#include <optional>

class Main_mobile;
class MyViewNavigator;
class SettingsStore;
class TabHost;
class UserMessagingPlatform;
class ViewNavigator;

// What an editor view needs of the application object: the hand-over fields through which views
// pass values to each other, the settings store, the tab host and a few services.
class EditorHost
{
public:
    virtual ~EditorHost() = default;

    QString txt;                 // the text a new editor view starts with
    bool hasEventKeyDown = false;
    bool hasSoSave = false;
    bool hasExit = false;
    bool hasAlert = false;
    bool initial = false;
    quint32 numFich = 1;
    QString nomSauve;
    static constexpr quint32 loopMaxDef = 100;
    static constexpr bool loopMaxBoolDef = false;
    quint32 loopMax = loopMaxDef;
    bool loopMaxBool = loopMaxBoolDef;
    quint32 adWidth = 320;
    quint32 adHeight = 50;
    bool showTB = false;
    int scrollVal = 0;
    int tabBarHeight = 0;
    int selInd = 0;
    // The editor tab a browser returns to and saves (selInd was its index then): tabs may come
    // and go around it while the browser is open.
    QPointer<ViewNavigator> returnTab;
    bool selFermMulti = false;

    // The browsers: the top folder, the depth of browser views, the proposed file name and the
    // clipboard of the file management (a path; kept in memory only).
    QString initialDir;
    quint32 popViews = 0;
    QString nom = QStringLiteral("monFichier1.js");
    std::optional<QString> couperCopier;
    bool couperCopierIsDir = false;
    bool copier = false;

    virtual SettingsStore &so() = 0;
    virtual TabHost &tabHost() = 0;
    virtual UserMessagingPlatform &consent() = 0;
    virtual void bannerShow(bool nonPersonalized = false) = 0;
    virtual void resizeHandler() = 0;
    virtual void onDeactiv() = 0;
    virtual void openAddress(const QUrl &address) = 0;
    // Routes every key press of the screen to the active view's downHandler.
    virtual void registerKeyListener() = 0;

    // Tabs.
    virtual Main_mobile *activeEditor() const = 0;
    // Appends a document tab, selects it and plays the fade.
    virtual void addDocumentTab(MyViewNavigator *navigator) = 0;
    // Removes a tab, selects its right neighbour (its left one for the last tab), plays the fade.
    virtual void removeDocumentTab(int index) = 0;
    virtual void setShowTB(bool shown) = 0;
    // One step of closing all tabs.
    virtual void ferme() = 0;
    // Leaves the program for good: the saved tabs are cleared first.
    virtual void exitProgram() = 0;
    // Ends the program as closing its window does: the open tabs are saved first.
    virtual void quitApplication() = 0;
    // The start folder of the browsers; also sets initialDir.
    virtual QDir getRootDir() = 0;
    // Fades the tab host in after tabs came or went.
    virtual void playFade() = 0;
};
