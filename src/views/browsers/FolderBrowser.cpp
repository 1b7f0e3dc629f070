/*
 * Shows one folder and moves between folders by pushing or replacing views on its navigator. The
 * constructor builds the widgets that need no navigator; the initialized signal then runs
 * buildParts for the pop-ups and listFolder for the entries, and a later dataChanged lists again.
 * Going up, home or into a row ends in pushFolder, while backToEditor removes the whole browser
 * tab. The depth count and the tab to return to live in the host's browsersState, so pushFolder
 * and handleKey must keep that count in step with the navigator.
 */
#include "FolderBrowser.h"

#include "extensions/ads/BannerPlacement.h"
#include "platform/Metrics.h"
#include "platform/SettingsStore.h"
#include "platform/TabHost.h"
#include "views/DialogPlacement.h"
#include "views/EditorActionBar.h"
#include "views/browsers/BrowserRows.h"

#include <QApplication>
#include <QDir>
#include <QHBoxLayout>

FolderBrowser::FolderBrowser(EditorHost &host, const BrowserStrings &texts)
    : strings(texts), title(new QLabel(texts.title, this)),
      upButton(iconButton(IconFont::ArrowUpward, texts.upButtonName, this)),
      menuButton(iconButton(IconFont::Menu, texts.menuName, this)), currentFolderLabel(new QLabel(this)),
      unreadableNotice(new QLabel(texts.unreadable, this)), fileListing(new RowList(this)),
      errorText(new QLabel(this)), body(new QVBoxLayout(this)), m_host(host)
{
    setAttribute(Qt::WA_StyledBackground);
    setObjectName("FolderBrowser");
    title->setObjectName("title");
    title->setAccessibleName(texts.title);
    QFont bold = title->font();
    bold.setPixelSize(dp(20));
    bold.setBold(true);
    title->setFont(bold);
    title->hide();
    currentFolderLabel->setObjectName("currentDirLabel");
    currentFolderLabel->setWordWrap(true);
    // Without this a folder name that looks like markup would be rendered as rich text.
    currentFolderLabel->setTextFormat(Qt::PlainText);
    currentFolderLabel->setAccessibleDescription(texts.currentFolderDescription);
    unreadableNotice->setObjectName("unreadableNotice");
    unreadableNotice->setAccessibleName(texts.unreadable);
    unreadableNotice->setWordWrap(true);
    unreadableNotice->setContentsMargins(dp(16), dp(12), dp(16), dp(12));
    unreadableNotice->hide();
    fileListing->setObjectName("fileListing");
    fileListing->setAccessibleName(texts.listingName);
    fileListing->setRowHeight(dp(48));
    body->setContentsMargins(0, 0, 0, 0);
    body->setSpacing(0);
    body->addWidget(currentFolderLabel);
    body->addWidget(unreadableNotice);
    body->addWidget(fileListing, 1);
    // The band along the bottom is the banner's.
    const QSize banner = BannerPlacement::bannerSize(Device::current().dpi);
    bannerWidth = quint32(banner.width());
    bannerHeight = quint32(banner.height());
    body->addSpacing(int(bannerHeight));
    setTitleContent({title});

    connect(upButton, &QToolButton::clicked, this, &FolderBrowser::up);
    connect(menuButton, &QToolButton::clicked, this, &FolderBrowser::openMenu);
    // Waits for the signal because buildParts is virtual and the pop-ups need the navigator. The
    // row factory has to be set before listFolder sets a count.
    connect(this, &View::initialized, this, [this] {
        buildParts();
        listFolder();
    });
    connect(this, &View::dataChanged, this, &FolderBrowser::listFolder);
    connect(this, &View::resized, this, &FolderBrowser::fitToSize);
}

// An override calls this first, since menuPopUp and menuList exist only afterwards. One that makes
// more dialogs calls applyOrientation again, as the call here reaches only the messages registered
// so far.
void FolderBrowser::buildParts()
{
    fileListing->setFactory([this] { return makeRow(); });
    menuPopUp = makeMenu(QStringLiteral("myAlert"), menuRows, menuList, [this](int row) { runMenuRow(row); });
    connect(menuPopUp, &PopUp::opened, this, &FolderBrowser::fitMenuList);
    connect(menuPopUp, &PopUp::moved, this, &FolderBrowser::fitMenuList);
    QPushButton *ok = makeButton(strings.ok);
    errorPopUp = makeDialog(QStringLiteral("alertError"), errorText, {ok});
    connect(ok, &QPushButton::clicked, errorPopUp, &PopUp::close);
    applyOrientation();
}

void FolderBrowser::openDialog(PopUp *dialog, const QString &message)
{
    dialog->setAccessibleName(message);
    dialog->open(true);
    centerPopUp(dialog);
}

void FolderBrowser::showError(const QString &text)
{
    errorText->setText(text);
    openDialog(errorPopUp, text);
}

// The disk is asked again because the row is a snapshot from the last listing. isDir follows
// links, so a link to a folder can be entered too.
void FolderBrowser::enter(const ListingRow &row)
{
    const QString folder = row.item.absoluteFilePath();
    if (QFileInfo(folder).isDir()) pushFolder(folder);
    else showError(strings.folderGone);
}

// The new list is stored in the caller's pointer through the reference. The lambdas copy that
// pointer and choose, so they outlive this call.
PopUp *FolderBrowser::makeMenu(const QString &name, const QVector<MenuRow> &rows, MenuRowList *&list,
                               const std::function<void(int)> &choose)
{
    PopUp *menu = makePopUp(name);
    menu->setAccessibleName(strings.menuName);
    menu->contentLayout()->setContentsMargins(0, 0, 0, 0);
    list = new MenuRowList(menu);
    list->setObjectName(name + QLatin1String("List"));
    list->setAccessibleName(strings.menuName);
    list->setRows(rows);
    menu->contentLayout()->addWidget(list);
    connect(list, &RowList::itemClicked, this, [menu, choose](int row) {
        menu->close();
        if (QWidget *focused = QApplication::focusWidget()) focused->clearFocus();
        choose(row);
    });
    // Cleared once closed, so that the same row can be chosen again.
    connect(menu, &PopUp::closed, list, [list] { list->setSelectedIndex(-1); });
    return menu;
}

PopUp *FolderBrowser::makePopUp(const QString &name)
{
    // Shown over the navigator, action bar included, but the view's own: it goes with the view.
    auto *popUp = new PopUp(navigator(), name);
    own(popUp);
    return popUp;
}

void FolderBrowser::setMenuRows(const QVector<MenuRow> &rows)
{
    menuRows = rows;
    if (!menuList) return;
    menuList->setRows(menuRows);
    fitMenuList();
}

// Runs on opening, moving, resizing and a change of rows, so the pop-up is refitted only when the
// list's height changed. With a navigator 800 high, an action bar of 56 and a banner of 50, the
// list is given 694.
void FolderBrowser::fitMenuList()
{
    if (!menuList || !navigator()) return;
    const int height = menuList->height();
    // Within the band above the banner.
    menuList->fit(navigator()->height() - actionBarHeight() - int(bannerHeight));
    if (menuList->height() != height) menuPopUp->fitContent();
}

int FolderBrowser::actionBarHeight() const { return navigator() ? navigator()->actionBar()->height() : 0; }

// listedRows is replaced before the count is set, so that the list's indexes refer to the new
// entries. The old selection is dropped as it would name another entry. Empty folder data leaves
// the previous listing as it is.
void FolderBrowser::listFolder()
{
    topFolder = m_host.browsersState().topFolder();
    const QString folder = data().toString();
    if (folder.isEmpty()) return;
    currentFolder = folder;
    bool readable = true;
    listedRows = FolderListing::list(currentFolder, &readable);
    unreadableNotice->setVisible(!readable);
    fileListing->setSelectedIndex(-1);
    fileListing->setCount(int(listedRows.size()));
    nativePath = QDir::toNativeSeparators(currentFolder);
    currentFolderLabel->setText(nativePath);
    currentFolderLabel->setAccessibleName(nativePath);
    // The action bar shows what the view gives it: the up button is given or left out.
    if (FolderListing::upButtonVisible(nativePath, topFolder)) setActionContent({upButton, menuButton});
    else setActionContent({menuButton});
}

// Points into listedRows, so the pointer holds only until the next listFolder. No selection (-1)
// or an index past the end gives null.
const ListingRow *FolderBrowser::selectedRow() const
{
    const int index = fileListing->selectedIndex();
    return index >= 0 && index < listedRows.size() ? &listedRows[index] : nullptr;
}

void FolderBrowser::pushFolder(const QString &folder)
{
    m_host.browsersState().deeper();
    navigator()->pushView(kind(), folder);
}

// The parent is pushed as a further view, not reached by going back, so this too counts as a step
// deeper.
void FolderBrowser::up() { pushFolder(FolderListing::parentOf(currentFolder)); }

// The new view takes the place of this one, so the depth count is left alone.
void FolderBrowser::refresh() { navigator()->replaceView(kind(), currentFolder); }

void FolderBrowser::goToRoot()
{
    const QString home = QDir::homePath();
    m_host.settings().setValue("dir", QDir::toNativeSeparators(home));
    m_host.settings().flush();
    pushFolder(home);
}

void FolderBrowser::quit() { m_host.quitApplication(); }

int FolderBrowser::returnIndex() const
{
    return m_host.browsersState().returnIndex(m_host.tabHost().indexOf(returnTab()));
}

ViewNavigator *FolderBrowser::returnTab() const
{
    return qobject_cast<ViewNavigator *>(m_host.browsersState().returnTab());
}

void FolderBrowser::closeOwnTab()
{
    TabHost &tabs = m_host.tabHost();
    tabs.removeTab(tabs.indexOf(navigator()));
}

// The editor is selected while the browser tab still stands, as its index is taken with that tab
// in place. The count is read after the removal: two tabs left show the tab bar, one does not.
void FolderBrowser::backToEditor()
{
    TabHost &tabs = m_host.tabHost();
    tabs.setSelectedIndex(returnIndex());
    m_host.tabsState().requestScroll(TabsState::Scroll::ToSelected);
    closeOwnTab();
    m_host.playFade();
    if (tabs.count() > 1) m_host.setTabBarShown(true);
}

void FolderBrowser::openMenu()
{
    if (!menuPopUp) return;
    if (QWidget *focused = QApplication::focusWidget()) focused->clearFocus();
    closeDialogs();
    menuPopUp->open(true);
    placeMenu();
}

void FolderBrowser::placeMenu()
{
    fitMenuList();
    menuPopUp->move(navigator()->width() - menuPopUp->width() - dp(4), actionBarHeight());
}

void FolderBrowser::centerPopUp(PopUp *popUp)
{
    const QSize size = navigator() ? navigator()->size() : this->size();
    popUp->move(centeredDialogPosition(size, actionBarHeight(), int(bannerHeight), 0, popUp->size()));
}

// Works on the messages makeDialog has registered, so it must follow the making of a dialog.
// Upright in a navigator 360 wide, with dp(56) equal to 56, the room is 304 and the message gets
// 304, not 480.
void FolderBrowser::applyOrientation()
{
    dialogWidth = Device::current().isSideways() ? 800 : 480;
    // The message never runs wider than the screen leaves room for.
    const int room = navigator() ? navigator()->width() - dp(56) : int(dialogWidth);
    for (QLabel *message : m_messages) message->setFixedWidth(std::min(int(dialogWidth), room));
}

// The order matters: messages get their new width first, then each open dialog is fitted to its
// content, and only then centred by that size.
void FolderBrowser::fitToSize()
{
    m_host.refitBanner();
    applyOrientation();
    fitMenuList();
    if (menuPopUp && menuPopUp->isOpen()) placeMenu();
    // The menus keep their own places; the dialogs take the size their messages have now.
    const QList<PopUp *> menus = this->menus();
    for (PopUp *popUp : popUps()) {
        if (!popUp || !popUp->isOpen() || menus.contains(popUp)) continue;
        popUp->fitContent();
        centerPopUp(popUp);
    }
}

// Pop-ups come before navigation. With one dialog open, deeper adds one and stepBack takes it off,
// so the depth is unchanged and the key is used up. With nothing open, stepBack tells whether the
// browser is left; otherwise the navigator gets the key.
bool FolderBrowser::handleKey(QKeyEvent *event)
{
    const int key = event->key();
    if (key == Qt::Key_Menu || key == Qt::Key_F10) {
        if (menuPopUp && menuPopUp->isOpen()) menuPopUp->close();
        else openMenu();
        return true;
    }
    if (key != Qt::Key_Escape && key != Qt::Key_Back) return false;
    // A back press closes what is open and nothing else; each closing counts one view back in,
    // which the step below takes off again.
    bool closed = false;
    for (PopUp *popUp : popUps()) {
        if (!popUp || !popUp->isOpen()) continue;
        m_host.browsersState().deeper();
        popUp->close();
        closed = true;
    }
    const bool leaves = m_host.browsersState().stepBack();
    if (closed) return true;
    if (leaves) {
        backToEditor();
        return true;
    }
    return navigator()->handleBackKey();
}

QPushButton *FolderBrowser::makeButton(const QString &text)
{
    auto *button = new QPushButton(text);
    button->setAccessibleName(text);
    button->setMinimumHeight(dp(40));
    return button;
}

// The message is item 0 of the layout and the buttons follow, so a caller can insert a field at 1.
// Registering the message in m_messages is what lets applyOrientation give it a width to wrap at.
PopUp *FolderBrowser::makeDialog(const QString &name, QLabel *message, const QList<QPushButton *> &buttons)
{
    PopUp *popUp = makePopUp(name);
    message->setParent(popUp);
    message->setObjectName("dialogText");
    message->setWordWrap(true);
    m_messages << message;
    popUp->contentLayout()->addWidget(message);
    auto *row = new QHBoxLayout;
    row->addStretch(1);
    for (QPushButton *button : buttons) row->addWidget(button);
    popUp->contentLayout()->addLayout(row);
    // Placed again whenever its size or place changes.
    connect(popUp, &PopUp::resized, this, [this, popUp] { centerPopUp(popUp); });
    return popUp;
}
