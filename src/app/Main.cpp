#include "Main.h"

#include "app/SourceClass.h"
#include "components/keyboard/Input.h"
#include "extensions/saf/DocumentLegacy.h"
#include "extensions/ump/UserMessagingPlatform.h"
#include "platform/Device.h"
#include "platform/EventServices.h"
#include "views/EditorView.h"
#include "views/files/DocumentCommands.h"
#include "views/files/DocumentSaving.h"
#include "views/browsers/FolderListView.h"
#include "views/browsers/FolderListViewSave.h"
#include "views/browsers/FolderListing.h"
#include "views/files/DocumentOpening.h"
#include "views/files/DocumentText.h"

#include <QApplication>
#include <QKeyEvent>
#include <QPointer>
#include <QVBoxLayout>

namespace {
// The tab bar's scroll, in the skin's words.
int tabBarScrollRequest(TabsState::Scroll scroll)
{
    switch (scroll) {
    case TabsState::Scroll::ToEnd: return ScrollingTabBarSkin::ToEnd;
    case TabsState::Scroll::ToSelected: return ScrollingTabBarSkin::ToSelected;
    case TabsState::Scroll::None: break;
    }
    return ScrollingTabBarSkin::None;
}
} // namespace

Main::Main(const MainPaths &paths)
    : vn1(new MyViewNavigator), fadeEffect(new FadeEffect(this)), m_so(paths.settings),
      m_viewState(paths.viewState),
      m_journal([this] { return journalCapture(); }, m_journalTimer, m_journalThread,
                [this](const QString &reason) { journalFailed(reason); }),
      m_tabHost(new TabHost(this)),
      m_lifecycle(new ApplicationLifecycle(this, QStringLiteral("kordaneuri")))
{
    if (!m_so.refusal().isEmpty())
        qWarning("kordane: the settings are not used: %s. This run starts from the defaults and keeps its "
                 "settings in memory only.",
                 qPrintable(m_so.refusal()));
    scrollerTabBar = new ScrollingTabBarSkin(*m_tabHost, [this] { onLayoutPass(); });
    connect(m_tabHost, &TabHost::tabBarHeightMeasured, this,
            [this](int height) { tabsState().setTabBarHeight(height); });
    setWindowTitle(QStringLiteral("Kordane"));
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(m_tabHost);
    ViewNavigator::registerViewKind(EditorView::viewKind, [this] {
        auto *view = EditorView::create(*this);
        connect(view, &EditorView::snapshotChanged, &m_journalHooks, &JournalListener::changed);
        return view;
    });
    connect(m_tabHost, &TabHost::tabsChanged, this, &Main::listenToRecords);
    connect(m_tabHost, &TabHost::tabsChanged, &m_journalHooks, &JournalListener::changed);
    connect(m_tabHost, &TabHost::selectedIndexChanged, &m_journalHooks, &JournalListener::changed);
    ViewNavigator::registerViewKind(FolderListView::viewKind, [this] { return new FolderListView(*this); });
    ViewNavigator::registerViewKind(FolderListViewSave::viewKind, [this] { return new FolderListViewSave(*this); });
    vn1->changeRecord([this](DocumentRecord &record) { record.fileName = BrowsersState::defaultFileName(); });
    vn1->pushView(EditorView::viewKind);
    m_tabHost->addTab(vn1);
}

Main::~Main() = default;

void Main::start()
{
    preinitializeHandler();
    initializeHandler();
    m_lifecycle->setActive(true);
    m_tabHost->setActive(true);
    // Runs after the first view's own creation complete, which is queued before it.
    QMetaObject::invokeMethod(this, &Main::creationCompleteHandler, Qt::QueuedConnection);
}

void Main::preinitializeHandler() { m_bannerSize = BannerPlacement::bannerSize(Device::current().dpi); }

void Main::initializeHandler()
{
    connect(m_lifecycle, &ApplicationLifecycle::deactivated, this, &Main::onDeactivate);
    connect(m_lifecycle, &ApplicationLifecycle::activated, this, [this] { m_tabHost->setActive(true); });
    restoreTabs();
    if (const auto kb = m_so.boolean("KB")) Input::isNative = *kb;
}

QList<quint64> Main::tabKeys() const
{
    QList<quint64> keys;
    for (int i = 0; i < m_tabHost->count(); ++i) keys << quint64(quintptr(m_tabHost->navigator(i)));
    return keys;
}

void Main::restoreTabs()
{
    m_viewState.load();
    const QVariantMap state = m_viewState.property("navigatorState").toMap();
    const QVariantList stacks = state.value("tabs").toList();
    const int existing = m_tabHost->count();
    int visited = 0;
    std::vector<std::pair<MyViewNavigator *, QVariantMap>> restored;
    QList<quint64> loadedKeys; // a stack not brought back matches no tab: it is logged as closed
    for (const QVariant &stack : stacks) {
        const SourceClass saved(stack.toMap());
        MyViewNavigator *record = nullptr;
        if (saved.isValid())
            record = restoreTab(visited++ < existing ? visited - 1 : -1, saved.viewKind(), saved.viewData());
        if (record && saved.viewKind() == QLatin1String(EditorView::viewKind)) restored.emplace_back(record, stack.toMap());
        loadedKeys << quint64(quintptr(record));
    }
    m_viewState.setLoadedTabKeys(loadedKeys);
    if (visited == 0) return;
    tabsState().markTouched();
    tabsState().requestScroll(TabsState::Scroll::ToSelected);
    // Written with the tabs when the journal wrote them; the settings keep those of the last
    // trip to the background, which may be older.
    const int selected = state.contains("selectedIndex") ? state.value("selectedIndex").toInt()
                                                         : m_so.integer("selectedIndex").value_or(0);
    m_tabHost->setSelectedIndex(selected >= 0 && selected < m_tabHost->count() ? selected : 0);
    const qlonglong counter = state.contains("numFich") ? state.value("numFich").toLongLong()
                                                        : m_so.unsignedValue("numFich").value_or(1);
    tabsState().restoreLastDocumentNumber(counter);
    if (m_tabHost->count() > 1) tabsState().setTabBarShown(true);
    // Each editor tab takes back its saved stack: its views are rebuilt with their saved data.
    for (const auto &[record, stack] : restored) record->rebuild(stack);
}

MyViewNavigator *Main::restoreTab(int index, const QString &kind, const QVariantMap &data)
{
    MyViewNavigator *record = qobject_cast<MyViewNavigator *>(m_tabHost->navigator(index));
    if (!record) {
        // Browser tabs are not brought back.
        if (kind != QLatin1String(EditorView::viewKind)) return nullptr;
        record = new MyViewNavigator;
        m_tabHost->addTab(record);
    }
    record->setRecord(DocumentRecord::fromState(data));
    return record;
}

void Main::creationCompleteHandler()
{
    DocumentEventSource *documents = DocumentLegacy::extension();
    connect(documents, &DocumentEventSource::documentEvent, this, [this](const DocumentEvent &event) {
        if (event.type == DocumentEvent::READ) onRead(event);
        else if (event.type == DocumentEvent::EDIT) onEdit(event);
    });
    // A failed read or write is told in the active editor's message box, so that a save that
    // did not happen is never taken for one that did.
    connect(documents, &DocumentEventSource::ioError, this, [this](const QString &message) {
        if (EditorView *editor = activeEditor()) editor->showMessage(message);
    });
    // A document that is not UTF-8 text may be taken as Windows-1252 if the person says so; it
    // then opens as a document picked would, and is saved back in that encoding.
    connect(documents, &DocumentEventSource::windows1252Offered, this, [this](const QString &message, const QString &uri) {
        EditorView *editor = activeEditor();
        if (!editor) return;
        editor->showMessage(message, [this, uri] {
            QString encoding;
            const auto read = DocumentLegacy::readFromUri(uri, &encoding, true);
            if (!read.failed()) // a failure is told by the storage's own error
                onRead(DocumentEvent{.type = DocumentEvent::READ, .uri = uri, .content = read.value, .encoding = encoding});
        });
    });
    paintSettings().restore(m_so.unsignedValue("loopMax"), m_so.boolean("loopMaxBool"));
    connect(m_lifecycle, &ApplicationLifecycle::invokeRequested, this, &Main::openChem);
    m_lifecycle->startDeliveringInvokes();
    fadeEffect->setTarget(m_tabHost);
    fadeEffect->setDuration(500);
    fadeEffect->setOpacity(0.5, 1);
    if (!tabsState().tabBarShown()) m_tabHost->setTabBarVisible(false);
    if (const auto &problem = m_viewState.replayProblem()) {
        if (EditorView *editor = activeEditor())
            editor->whenCreated([editor, keptAs = problem->keptAs] {
                editor->showMessage(QCoreApplication::translate("Main", "Some of the last changes to your tabs could not "
                                                                        "be brought back; they are kept in %1.")
                                        .arg(keptAs.isEmpty() ? QStringLiteral("-") : keptAs));
            });
    }
}

QDir Main::browserStartFolder()
{
    QString top;
    const QDir start(FolderListing::startFolder(m_so.text("dir"), &top));
    browsersState().setTopFolder(top);
    return start;
}

double Main::scaleFactor()
{
    if (m_scaleFactor == 0) m_scaleFactor = Device::current().scaleFactor();
    return m_scaleFactor;
}

UserMessagingPlatform &Main::consent()
{
    if (!m_consent) m_consent = std::make_unique<UserMessagingPlatform>();
    return *m_consent;
}

void Main::showBanner(bool nonPersonalized)
{
    m_banner.show(m_tabHost->height(), m_bannerSize.height(), nonPersonalized);
}

void Main::refitBanner()
{
    m_banner.moveIfChanged(Device::current().isSideways(), m_tabHost->height(), m_bannerSize.height());
}

void Main::onDeactivate()
{
    m_tabHost->setActive(false);
    if (leaving().deactivated()) saveTabs();
}

bool Main::tabsWorthKeeping() const { return !leaving().leavingForGood() && !tabsState().firstTabUntouched(); }

void Main::saveTabs()
{
    if (!tabsWorthKeeping()) return;
    // The saved tabs carry their own selected tab and counter, which a restart prefers to the
    // settings: whenever the program is killed after going to the background, the two agree.
    const QVariantMap state = navigatorState(ViewNavigator::ViewData::Kept);
    m_viewState.setProperty("navigatorState", state);
    // The settings first: their sync would wait here for the whole state's, which the file system
    // may take in one commit with it.
    m_so.setValue("selectedIndex", state.value("selectedIndex"));
    m_so.setValue("numFich", tabsState().lastDocumentNumber());
    m_so.flush();
    // Newer than anything the journal still holds. The log is made durable first, in a few
    // milliseconds; the whole state, the long part, follows on the same thread.
    m_journal.writeNow([capture = m_viewState.capture(tabKeys())] {
        if (auto failure = capture.log()) return failure;
        return capture.write();
    });
}

QVariantMap Main::navigatorState(ViewNavigator::ViewData which) const
{
    QVariantMap state = m_tabHost->exportState(which);
    // While a browser shows, the tab it returns to; counted as the restored tabs will stand, without
    // the browser's tab, which may lie before it.
    const FolderBrowser *browser = activeBrowser();
    const int selected = activeEditor() ? m_tabHost->selectedIndex()
                         : browser      ? browser->returnIndex()
                                        : browsersState().openedFromIndex();
    int browsersBefore = 0;
    for (int i = 0; i < selected; ++i)
        browsersBefore += !qobject_cast<MyViewNavigator *>(m_tabHost->navigator(i));
    state["selectedIndex"] = selected - browsersBefore;
    state["numFich"] = tabsState().lastDocumentNumber();
    return state;
}

std::optional<StateJournal::Write> Main::journalCapture()
{
    // As for a trip to the background: nothing before the user did anything, nothing once leaving.
    if (!tabsWorthKeeping()) return std::nullopt;
    m_viewState.setProperty("navigatorState", navigatorState(ViewNavigator::ViewData::Live));
    return [capture = m_viewState.capture(tabKeys())] { return capture.log(); };
}

void Main::journalFailed(const QString &reason)
{
    if (EditorView *editor = activeEditor())
        editor->showMessage(QCoreApplication::translate("Main", "Your tabs cannot be kept for the next start (%1).")
                                .arg(reason));
}

EditorView *Main::activeEditor() const
{
    ViewNavigator *navigator = m_tabHost->selectedNavigator();
    return navigator ? qobject_cast<EditorView *>(navigator->activeView()) : nullptr;
}

FolderBrowser *Main::activeBrowser() const
{
    ViewNavigator *navigator = m_tabHost->selectedNavigator();
    return navigator ? qobject_cast<FolderBrowser *>(navigator->activeView()) : nullptr;
}

void Main::onLayoutPass() { scrollToSel(); }

void Main::listenToRecords()
{
    for (int i = 0; i < m_tabHost->count(); ++i)
        if (auto *tab = qobject_cast<MyViewNavigator *>(m_tabHost->navigator(i)))
            connect(tab, &MyViewNavigator::recordChanged, &m_journalHooks, &JournalListener::changed, Qt::UniqueConnection);
}

void Main::openChem(const QStringList &arguments)
{
    callLater(this, [this, arguments] { openChemSAFCL(arguments); });
}

void Main::openChemSAFCL(const QStringList &arguments)
{
    static const QString ownScheme = QStringLiteral("kordaneuri://");
    if (arguments.isEmpty() || arguments.first().startsWith(ownScheme)) return;
    const QString address = arguments.first();
    if (address.isEmpty()) return;
    // The request closes the close prompt: a close-all going on would take the tab it opens.
    tabsState().stopCloseAll();
    if (EditorView *editor = activeEditor()) editor->closeDialogs();
    if (FolderBrowser *browser = activeBrowser()) {
        for (PopUp *popUp : browser->popUps())
            if (popUp) popUp->close();
        ViewNavigator *browserTab = browser->navigator();
        m_tabHost->setSelectedIndex(0);
        m_tabHost->removeTab(m_tabHost->indexOf(browserTab));
    }

    QString encoding;
    auto read = DocumentLegacy::readFromUri(address, &encoding);
    if (read.failed()) {
        // Told, and nothing more: the request was not handled.
        if (EditorView *editor = activeEditor()) editor->showMessage(read.error);
        return;
    }
    const auto document = DocumentPlacement::Document::byAddress(address, DocumentCommands::documentName(address), std::move(read.value),
                                                                 encoding, DocumentCommands::stampOf(address));
    if (openDocumentRead(*this, document) == DocumentPlacement::Receiver::HoldingTab) scrollToSel();
    m_lifecycle->openAddress(QUrl(ownScheme));
}

void Main::onRead(const DocumentEvent &event)
{
    if (EditorView *editor = activeEditor()) editor->documents().onRead(event);
}

void Main::onEdit(const DocumentEvent &event)
{
    if (EditorView *editor = activeEditor()) editor->documents().saving->onEdit(event);
}

void Main::scrollToSel()
{
    int request = tabBarScrollRequest(tabsState().takeScrollRequest());
    scrollerTabBar->scrollTo(request);
    if (tabsState().closingAll() && activeEditor()) closeAllStep();
}

void Main::closeAllStep()
{
    const int count = m_tabHost->count();
    if (count == 0) return;
    m_tabHost->setSelectedIndex(count - 1);
    auto *record = qobject_cast<MyViewNavigator *>(m_tabHost->navigator(count - 1));
    // A browser tab holds no document: it goes without a question.
    if (!record || record->record().mark.isSaved) {
        tabsState().requestScroll(TabsState::Scroll::ToSelected);
        m_tabHost->removeTab(count - 1);
        if (m_tabHost->count() == 1) setTabBarShown(false);
        if (m_tabHost->count() == 0) exitProgram();
        return;
    }
    // The last tab may not have been shown before: its prompt waits for its text.
    if (EditorView *editor = activeEditor()) editor->whenCreated([editor] { editor->openClosePrompt(); });
}

void Main::setTabBarShown(bool shown)
{
    tabsState().setTabBarShown(shown);
    m_tabHost->setTabBarVisible(shown);
}

void Main::addDocumentTab(MyViewNavigator *navigator)
{
    m_tabHost->addTab(navigator);
    fadeEffect->play();
    m_tabHost->setSelectedIndex(m_tabHost->count() - 1);
}

void Main::removeDocumentTab(int index)
{
    const int last = m_tabHost->count() - 1;
    tabsState().requestScroll(TabsState::Scroll::ToSelected);
    m_tabHost->removeTab(index);
    fadeEffect->play();
    if (m_tabHost->count() > 0) m_tabHost->setSelectedIndex(DocumentText::selectionAfterRemoval(index, last));
    if (m_tabHost->count() == 1) setTabBarShown(false);
}

void Main::exitProgram()
{
    leaving().leaveForGood();
    m_journal.drop();
    m_viewState.clear();
    m_lifecycle->exit();
}

void Main::quitApplication() { close(); }

void Main::playFade() { fadeEffect->play(); }

void Main::openAddress(const QUrl &address) { m_lifecycle->openAddress(address); }

void Main::registerKeyListener() { qApp->installEventFilter(this); }

void Main::downHandler(QKeyEvent *event)
{
    EditorView *editor = activeEditor();
    if (editor && editor->handleKey(event)) event->accept();
    FolderBrowser *browser = activeBrowser();
    if (browser && browser->handleKey(event)) event->accept();
}

bool Main::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() == QEvent::KeyPress && watched->isWidgetType()
        && static_cast<QWidget *>(watched)->window() == this) {
        auto *key = static_cast<QKeyEvent *>(event);
        // Ignored, a key would climb to every parent of its widget once the widget has handled
        // it: one Tab would move the focus once per level.
        const bool accepted = key->isAccepted();
        key->ignore();
        downHandler(key);
        if (key->isAccepted()) return true;
        key->setAccepted(accepted);
    }
    return QWidget::eventFilter(watched, event);
}
