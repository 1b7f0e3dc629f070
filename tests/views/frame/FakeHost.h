#pragma once
#include "ScriptedHalf.h"
#include "components/MyViewNavigator.h"
#include "extensions/ump/UserMessagingPlatform.h"
#include "platform/SettingsStore.h"
#include "platform/TabHost.h"
#include "views/EditorHost.h"
#include "views/Main_mobile.h"
#include "views/browsers/FolderListing.h"

#include <QCoreApplication>
#include <QTemporaryDir>
#include <memory>

// An application object for editor view tests: a real tab host and store, a scripted consent
// service, and records of what the view asked of the application.
class FakeHost : public EditorHost
{
public:
    QTemporaryDir dir;
    SettingsStore store{dir.filePath("memoPositions.ini")};
    TabHost tabs;
    ScriptedHalf **umpHalf = ScriptedHalf::install("com.ump");
    std::unique_ptr<UserMessagingPlatform> ump;
    int bannerShows = 0;
    int resizes = 0;
    int saves = 0;
    QList<QUrl> openedAddresses;

    FakeHost()
    {
        ViewNavigator::registerViewKind(Main_mobile::viewKind, [this] { return new Main_mobile(*this); });
        tabs.resize(480, 854);
    }

    // A new application on the default device, in English, its window shown.
    static std::unique_ptr<FakeHost> start()
    {
        Device::setCurrent(Device{});
        installTranslator("en");
        auto host = std::make_unique<FakeHost>();
        host->tabs.show();
        return host;
    }

    SettingsStore &settings() override { return store; }
    TabHost &tabHost() override { return tabs; }
    UserMessagingPlatform &consent() override
    {
        if (!ump) ump = std::make_unique<UserMessagingPlatform>();
        return *ump;
    }
    void showBanner(bool) override { ++bannerShows; }
    void refitBanner() override { ++resizes; }
    void saveTabs() override { ++saves; }
    void openAddress(const QUrl &address) override { openedAddresses << address; }
    void registerKeyListener() override {}
    Main_mobile *activeEditor() const override
    {
        ViewNavigator *navigator = tabs.selectedNavigator();
        return navigator ? qobject_cast<Main_mobile *>(navigator->activeView()) : nullptr;
    }
    void addDocumentTab(MyViewNavigator *navigator) override
    {
        tabs.addTab(navigator);
        tabs.setSelectedIndex(tabs.count() - 1);
    }
    void removeDocumentTab(int index) override { tabs.removeTab(index); }
    void setTabBarShown(bool shown) override { tabsState().setTabBarShown(shown); }
    void closeAllStep() override { ++closeAllSteps; }
    void exitProgram() override { exited = true; }
    void quitApplication() override { quit = true; }
    QDir browserStartFolder() override
    {
        QString top;
        const QDir start(FolderListing::startFolder(store.text("dir"), &top));
        browsersState().setTopFolder(top);
        return start;
    }
    void playFade() override { ++fades; }
    bool quit = false;
    int fades = 0;
    int closeAllSteps = 0;
    bool exited = false;

    // A host of its own for each test: the default device, the texts of language, the tab host on
    // screen.
    static std::unique_ptr<FakeHost> shown(const QString &language = QStringLiteral("en"))
    {
        Device::setCurrent(Device{});
        installTranslator(language);
        auto host = std::make_unique<FakeHost>();
        host->tabs.show();
        return host;
    }

    // Adds a tab with an editor view, selects it and lets its creation complete.
    Main_mobile *addEditorTab(const QString &label = {})
    {
        auto *navigator = new MyViewNavigator;
        navigator->changeRecord([&label](DocumentRecord &record) { record.fileName = label; });
        navigator->pushView(Main_mobile::viewKind);
        tabs.addTab(navigator);
        tabs.setActive(true);
        tabs.setSelectedIndex(tabs.count() - 1);
        QCoreApplication::processEvents();
        QCoreApplication::processEvents();
        return qobject_cast<Main_mobile *>(navigator->activeView());
    }
};
