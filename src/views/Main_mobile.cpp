#include "Main_mobile.h"

#include "components/MyViewNavigator.h"
#include "extensions/ump/PrivacyPage.h"
#include "extensions/ump/UserMessagingPlatform.h"
#include "platform/EventServices.h"
#include "platform/Metrics.h"
#include "platform/SettingsStore.h"
#include "platform/TabHost.h"
#include "views/DialogPlacement.h"
#include "views/EditorColours.h"

#include <QApplication>
#include <QFontDatabase>
#include <QScroller>

Main_mobile::Main_mobile(EditorHost &host)
    : are(new TextArea(this)), strings(EditorStrings::load()), metrics(EditorMetrics::forDevice(Device::current())),
      dpcol(strings.menuLabels, strings.langPrivacy, strings.langTFerm), bar(new EditorActionBar(this, strings)),
      dialogs(new EditorDialogs(&host.tabHost(), strings)), langFerm(strings.langApp),
      langNoResult(strings.langNoResult), m_host(host)
{
    setObjectName("Main_mobile");
    connect(this, &View::initialized, this, &Main_mobile::comp);
    connect(this, &View::addedToScreen, this, &Main_mobile::ats);
    connect(this, &View::creationCompleted, this, &Main_mobile::creationCompleteHandler);
    connect(this, &View::activated, this, &Main_mobile::activ);
    connect(this, &View::deactivated, this, &Main_mobile::deactiv);
    connect(this, &View::resized, this, &Main_mobile::resizeHandler);
    connect(this, &View::layoutPassComplete, this, &Main_mobile::ucAc);
}

MyViewNavigator *Main_mobile::record() const { return qobject_cast<MyViewNavigator *>(navigator()); }

int Main_mobile::actionBarHeight() const { return navigator() ? navigator()->actionBar()->height() : 0; }

void Main_mobile::comp()
{
    const Device &device = Device::current();
    if (!m_host.hasEventKeyDown) {
        m_host.hasEventKeyDown = true;
        m_host.registerKeyListener();
    }
    bar->setTitleLines(metrics.titleOnOneLine, strings.langTitre);
    bar->setSearchFieldWidth(int(metrics.langSearchSize));
    setCurrentState(m_state);

    QFont font = QFontDatabase::systemFont(QFontDatabase::FixedFont);
    font.setPixelSize(dp(15));
    are->setFont(font);
    are->setFrameShape(QFrame::NoFrame);
    are->setLineWrapMode(QPlainTextEdit::WidgetWidth);
    QScroller::grabGesture(are->viewport(), QScroller::TouchGesture);
    refreshMenuList();

    connect(bar->menuButton, &QToolButton::clicked, this, &Main_mobile::openMenu);
    connect(bar->searchToggle, &QToolButton::clicked, this, [this] {
        setCurrentState(m_state == QLatin1String("explorState") ? "initialState" : "explorState");
    });
    connect(dialogs->list, &QListWidget::itemClicked, this,
            [this](QListWidgetItem *item) { listChange(dialogs->list->row(item)); });
    PopUp *menu = dialogs->myAlert();
    connect(menu, &PopUp::opened, this, &Main_mobile::fitMenuList);
    connect(menu, &PopUp::moved, this, &Main_mobile::fitMenuList);
    for (PopUp *popUp : dialogs->all()) {
        if (!dialogs->isRecentred(popUp->objectName())) continue;
        connect(popUp, &PopUp::moved, this, &Main_mobile::resPop);
        connect(popUp, &PopUp::resized, this, &Main_mobile::resPop);
    }

    // The first view of the run holds its menu open, unseen, until the consent request closes it.
    if (!m_host.hasAlert) {
        menu->setShownWhenOpen(false);
        menu->open(true);
    }
    Q_UNUSED(device);
}

void Main_mobile::setCurrentState(const QString &state)
{
    m_state = state;
    setTitleContent(bar->titleContent(state));
    setActionContent(bar->actionContent(state));
}

void Main_mobile::refreshMenuList()
{
    dialogs->list->clear();
    for (const MenuRow &row : dpcol.rows()) {
        auto *item = new QListWidgetItem(row.label, dialogs->list);
        item->setSizeHint(QSize(dp(240), dp(48)));
    }
}

void Main_mobile::openMenu()
{
    PopUp *menu = dialogs->myAlert();
    menu->setShownWhenOpen(true);
    menu->open(true);
    const int top = actionBarHeight() + tabBarHeight;
    menu->move(m_host.tabHost().width() - menu->width() - dp(4), top);
}

void Main_mobile::fitMenuList()
{
    QListWidget *list = dialogs->list;
    const int content = list->sizeHintForRow(0) * list->count() + 2 * list->frameWidth();
    const int room = m_host.tabHost().height() - tabBarHeight - actionBarHeight() - int(metrics.adHeight);
    const int height = std::max(0, std::min(content, room - dp(16)));
    if (list->height() != height) {
        list->setFixedHeight(height);
        dialogs->myAlert()->fitContent();
    }
}

void Main_mobile::listChange(int row)
{
    dialogs->myAlert()->close();
    if (QWidget *focused = QApplication::focusWidget()) focused->clearFocus();
    if (row == MenuRows::Replace) {
        const bool entering = m_state != QLatin1String("replState");
        setCurrentState(entering ? "replState" : "initialState");
        dpcol.setReplaceLabel(entering ? strings.langReplEx : strings.langRepl);
        refreshMenuList();
    } else if (dpcol.isPrivacyRow(row)) {
        m_host.consent().showPrivacyOptionsForm();
    }
    emit menuRowChosen(row);
}

void Main_mobile::ucAc()
{
    TabHost &tabs = m_host.tabHost();
    const bool changed = dpcol.followTabBar(m_host.showTB);
    if (!m_host.showTB) {
        tabs.setTabBarVisible(false);
        tabBarHeight = 0;
        langFerm = strings.langApp;
    } else {
        tabs.setTabBarVisible(true);
        tabBarHeight = m_host.tabBarHeight;
        langFerm = strings.langTab;
    }
    dialogs->fermText->setText(langFerm);
    if (changed) refreshMenuList();
}

void Main_mobile::centerPopUp(PopUp *popUp)
{
    const QSize navigatorSize = navigator() ? navigator()->size() : size();
    popUp->move(centeredDialogPosition(navigatorSize, actionBarHeight(), int(metrics.adHeight), tabBarHeight,
                                       popUp->size()));
}

void Main_mobile::resPop()
{
    for (PopUp *popUp : dialogs->openRecentred()) centerPopUp(popUp);
}

void Main_mobile::showMessage(const QString &text)
{
    langNoResult = text;
    dialogs->alertRechText->setText(text);
    dialogs->open("alertRech");
    centerPopUp(dialogs->dialog("alertRech"));
}

void Main_mobile::layoutTextArea()
{
    const int navigatorHeight = navigator() ? navigator()->height() : height() + actionBarHeight();
    are->setGeometry(0, 0, width(), std::max(0, navigatorHeight - actionBarHeight() - int(metrics.adHeight) - 4));
}

void Main_mobile::resizeEvent(QResizeEvent *event)
{
    View::resizeEvent(event);
    layoutTextArea();
}

void Main_mobile::resizeHandler()
{
    layoutTextArea();
    const Device &device = Device::current();
    metrics.applyOrientation(device);
    bar->setTitleLines(metrics.titleOnOneLine, strings.langTitre);
    bar->setSearchFieldWidth(int(metrics.langSearchSize));
    resPop();
    m_host.resizeHandler();
}

void Main_mobile::applyColourScheme()
{
    const EditorColours::Scheme scheme = EditorColours::scheme(m_host.so().colour("coloBGC").value_or(0));
    QPalette palette = are->palette();
    palette.setColor(QPalette::Base, QColor::fromRgb(scheme.background));
    palette.setColor(QPalette::Window, QColor::fromRgb(scheme.background));
    palette.setColor(QPalette::Text, QColor::fromRgb(scheme.text));
    are->setPalette(palette);
}

void Main_mobile::creationCompleteHandler()
{
    EditorColours::writeMissingDefaults(m_host.so());
    applyColourScheme();

    QString startText = m_host.txt;
    tabBarHeight = m_host.tabHost().isTabBarVisible() && m_host.showTB ? m_host.tabBarHeight : 0;
    const QVariantMap snapshot = data().toMap();
    if (snapshot.contains("are")) startText = snapshot.value("are").toString();
    if (snapshot.contains("btPrev")) bar->btPrev->setEnabled(snapshot.value("btPrev").toBool());
    if (snapshot.contains("btNext")) bar->btNext->setEnabled(snapshot.value("btNext").toBool());
    are->setText(startText);
    layoutTextArea();
}

void Main_mobile::activ()
{
    m_host.nomSauve.clear();
    m_host.hasSoSave = false;
    ucAc();
}

void Main_mobile::deactiv()
{
    MyViewNavigator *navigatorRecord = record();
    dataDeac = {{"are", are->text()}, {"btPrev", bar->btPrev->isEnabled()}, {"btNext", bar->btNext->isEnabled()}};
    if (navigatorRecord) {
        dataDeac["fileEnr"] = navigatorRecord->fileEnr;
        dataDeac["save"] = navigatorRecord->save;
        if (navigatorRecord->pos) dataDeac["pos"] = *navigatorRecord->pos;
        if (navigatorRecord->dir) dataDeac["dir"] = QUrl::fromLocalFile(navigatorRecord->dir->path()).toString();
        dataDeac["uri"] = navigatorRecord->uri;
    }
    setData(dataDeac);
    if (m_host.hasSoSave) m_host.onDeactiv();
    m_host.hasSoSave = true;
}

void Main_mobile::ats()
{
    if (m_host.hasAlert) return;
    m_host.hasAlert = true;
    dialogs->myAlert()->close();
    dialogs->myAlert()->setShownWhenOpen(true);
    // The handlers live with the shared consent object, not with this view: the privacy row of
    // any tab relies on them, even after this tab is closed.
    UserMessagingPlatform &consent = m_host.consent();
    EditorHost *host = &m_host;
    connect(&consent, &UserMessagingPlatform::umpEvent, &consent, [host](const UserMessagingPlatformEvent &event) {
        if (event.type == UserMessagingPlatformEvent::SUCCESS) host->bannerShow();
    });
    connect(&consent, &UserMessagingPlatform::ioError, &consent, [host](const QString &error) {
        if (opensPrivacyPage(error)) host->openAddress(privacyPageUrl(Device::current().isFrench()));
    });
    consent.requestConsent();
}

bool Main_mobile::downHandler(QKeyEvent *event)
{
    PopUp *menu = dialogs->myAlert();
    if (event->key() == Qt::Key_Menu || event->key() == Qt::Key_F10) {
        if (menu->isOpen() && menu->isShownWhenOpen()) menu->close();
        else openMenu();
        return true;
    }
    if (event->key() == Qt::Key_Escape || event->key() == Qt::Key_Back) {
        for (PopUp *popUp : dialogs->all()) {
            if (popUp->isOpen() && popUp->isVisible()) {
                popUp->close();
                return true;
            }
        }
    }
    return false;
}
