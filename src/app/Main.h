#pragma once
#include "components/MyViewNavigator.h"
#include "extensions/ads/BannerPlacement.h"
#include "platform/ApplicationLifecycle.h"
#include "platform/FadeEffect.h"
#include "platform/SettingsStore.h"
#include "platform/TabHost.h"
#include "platform/state/StateJournal.h"
#include "platform/state/ViewStateStore.h"
#include "skins/ScrollingTabBarSkin.h"
#include "views/EditorHost.h"

#include <QDir>
#include <QWidget>
#include <memory>
#include <optional>

class FolderBrowser;
class UserMessagingPlatform;
struct DocumentEvent;

// Where the application keeps its settings and its saved tabs.
struct MainPaths
{
    QString settings = SettingsStore::defaultPath();
    QString viewState = ViewStateStore::defaultPath();
};

// The application object: the window, the tab host with one navigator per document, the settings
// store, and the state views share. It runs the start-up.
class Main : public QWidget, public EditorHost
{
    Q_OBJECT
public:
    explicit Main(const MainPaths &paths = {});
    ~Main() override;

    // Runs the start-up sequence: pre-initialise, initialise, the first editor view, creation complete.
    void start();

    MyViewNavigator *vn1;
    FadeEffect *fadeEffect;

    ScrollingTabBarSkin *scrollerTabBar;

    double scaleFactor();

    void scrollToSel();
    void onRead(const DocumentEvent &event);
    void onEdit(const DocumentEvent &event);

    // Open-with: a document handed to the program by address.
    void openChem(const QStringList &arguments);
    void openChemSAFCL(const QStringList &arguments);
    ApplicationLifecycle &lifecycle() { return *m_lifecycle; }
    ViewStateStore &viewState() { return m_viewState; }
    // The banner's size on this device's screen.
    QSize bannerSize() const { return m_bannerSize; }

    // EditorHost
    SettingsStore &settings() override { return m_so; }
    TabHost &tabHost() override { return *m_tabHost; }
    UserMessagingPlatform &consent() override;
    void showBanner(bool nonPersonalized = false) override;
    void refitBanner() override;
    void saveTabs() override;
    void openAddress(const QUrl &address) override;
    void registerKeyListener() override;
    EditorView *activeEditor() const override;
    FolderBrowser *activeBrowser() const;
    void addDocumentTab(MyViewNavigator *navigator) override;
    void removeDocumentTab(int index) override;
    void setTabBarShown(bool shown) override;
    void closeAllStep() override;
    void exitProgram() override;
    void quitApplication() override;
    QDir browserStartFolder() override;
    void playFade() override;

    void downHandler(QKeyEvent *event);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void preinitializeHandler();
    void initializeHandler();
    void creationCompleteHandler();
    void onDeactivate();
    void restoreTabs();
    MyViewNavigator *restoreTab(int index, const QString &kind, const QVariantMap &data);
    void onLayoutPass();
    // The journal hears of every change of a tab's record, whichever command made it.
    void listenToRecords();
    // The saved tabs, with the selected tab and the name counter, which travel with them.
    QVariantMap navigatorState(ViewNavigator::ViewData which) const;
    // One per tab, telling the tabs apart from one capture to the next.
    QList<quint64> tabKeys() const;
    std::optional<StateJournal::Write> journalCapture();
    void journalFailed(const QString &reason);
    // Nothing is kept before the user did anything, nor once the program is leaving for good.
    bool tabsWorthKeeping() const;

    SettingsStore m_so;
    ViewStateStore m_viewState;
    JournalTimer m_journalTimer;
    // The thread is made after the journal and so ends first: no answer reaches a journal gone.
    StateJournal m_journal;
    JournalThread m_journalThread;
    // The receiver of the changes the journal is told of. Made last, it goes first, before the
    // views are destroyed with the window: their last signals never reach a journal gone.
    JournalListener m_journalHooks{m_journal};
    TabHost *m_tabHost;
    ApplicationLifecycle *m_lifecycle;
    BannerPlacement m_banner;
    QSize m_bannerSize{320, 50};
    std::unique_ptr<UserMessagingPlatform> m_consent;
    double m_scaleFactor = 0;
};
