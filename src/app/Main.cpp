#include "Main.h"

#include "app/SourceClass.h"
#include "components/keyboard/Input.h"
#include "extensions/saf/DocumentLegacy.h"
#include "extensions/ump/UserMessagingPlatform.h"
#include "platform/EventServices.h"
#include "views/Main_mobile.h"
#include "views/browsers/FolderListView.h"
#include "views/browsers/FolderListViewSave.h"
#include "views/browsers/FolderListing.h"
#include "views/files/DocumentText.h"

#include <QApplication>
#include <QKeyEvent>
#include <QPointer>
#include <QVBoxLayout>

#include <algorithm>
#include <limits>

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
    scrollerTabBar = new ScrollingTabBarSkin(*m_tabHost, [this] { onElementAdd(); });
    connect(m_tabHost, &TabHost::tabBarHeightMeasured, this, [this](int height) { tabBarHeight = height; });
    setWindowTitle(QStringLiteral("Kordane"));
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(m_tabHost);
    ViewNavigator::registerViewKind(Main_mobile::viewKind, [this] {
        auto *view = new Main_mobile(*this);
        reportChanges(view);
        return view;
    });
    connect(m_tabHost, &TabHost::tabsChanged, &m_journalHooks, [this] { m_journal.changed(); });
    connect(m_tabHost, &TabHost::selectedIndexChanged, &m_journalHooks, [this] { m_journal.changed(); });
    ViewNavigator::registerViewKind(FolderListView::viewKind, [this] { return new FolderListView(*this); });
    ViewNavigator::registerViewKind(FolderListViewSave::viewKind, [this] { return new FolderListViewSave(*this); });
    vn1->setFileEnr(nom);
    vn1->pushView(Main_mobile::viewKind);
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

void Main::preinitializeHandler()
{
    const QSize banner = BannerPlacement::bannerSize(Device::current().dpi);
    adWidth = quint32(banner.width());
    adHeight = quint32(banner.height());
}

void Main::initializeHandler()
{
    connect(m_lifecycle, &ApplicationLifecycle::deactivated, this, &Main::onDeactivate);
    connect(m_lifecycle, &ApplicationLifecycle::activated, this, [this] { m_tabHost->setActive(true); });
    restoreTabs();
    if (const auto kb = m_so.boolean("KB")) Input::isNative = *kb;
}

void Main::reportChanges(Main_mobile *view)
{
    // The journal works out what changed itself: it only needs to hear that something may have.
    // Besides what the views report, commands change the document records (a save sets the saved
    // mark) without telling anyone: input is watched too (eventFilter).
    connect(view, &Main_mobile::snapshotChanged, &m_journalHooks, [this] { m_journal.changed(); });
    connect(view->are, &PieceTextEdit::aboutToReplace, &m_journalHooks, [this] { m_journal.changed(); });
    connect(view->are, &PieceTextEdit::textReset, &m_journalHooks, [this] { m_journal.changed(); });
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
        if (record && saved.viewKind() == QLatin1String(Main_mobile::viewKind)) restored.emplace_back(record, stack.toMap());
        loadedKeys << quint64(quintptr(record));
    }
    m_viewState.setLoadedTabKeys(loadedKeys);
    if (visited == 0) return;
    initial = true;
    scrollVal = ScrollingTabBarSkin::ToSelected;
    // Written with the tabs when the journal wrote them; the settings keep those of the last
    // trip to the background, which may be older.
    const int selected = state.contains("selectedIndex") ? state.value("selectedIndex").toInt()
                                                         : m_so.integer("selectedIndex").value_or(0);
    m_tabHost->setSelectedIndex(selected >= 0 && selected < m_tabHost->count() ? selected : 0);
    const qlonglong counter = state.contains("numFich") ? state.value("numFich").toLongLong()
                                                        : m_so.unsignedValue("numFich").value_or(1);
    numFich = quint32(std::clamp<qlonglong>(counter, 1, std::numeric_limits<quint32>::max()));
    if (m_tabHost->count() > 1) showTB = true;
    // Each editor tab takes back its saved stack: its views are rebuilt with their saved data.
    for (const auto &[record, stack] : restored) record->rebuild(stack);
}

MyViewNavigator *Main::restoreTab(int index, const QString &kind, const QVariantMap &data)
{
    MyViewNavigator *record = qobject_cast<MyViewNavigator *>(m_tabHost->navigator(index));
    if (!record) {
        // Browser tabs are not brought back.
        if (kind != QLatin1String(Main_mobile::viewKind)) return nullptr;
        record = new MyViewNavigator;
        m_tabHost->addTab(record);
    }
    record->setFileEnr(data.value("fileEnr").toString());
    if (data.contains("save")) record->save = data.value("save").toBool();
    if (data.contains("pos")) record->pos = data.value("pos").toDouble();
    if (data.contains("dir")) record->dir = QDir(QUrl(data.value("dir").toString()).toLocalFile());
    record->uri = data.value("uri").toString();
    // Saved before documents kept their style: such a tab reads as "\n".
    record->lineBreak = DocumentText::validLineBreak(data.value("lineBreak").toString());
    // Likewise saved before documents kept their encoding: such a tab is UTF-8.
    record->encoding = TextEncoding::fromName(data.value("encoding").toString());
    // And before they kept what their file was: such a tab is saved without that check.
    record->diskStamp = data.value("diskStamp").toString();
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
        if (Main_mobile *editor = activeEditor()) editor->showMessage(message);
    });
    // A document that is not UTF-8 text may be taken as Windows-1252 if the person says so; it
    // then opens as a document picked would, and is saved back in that encoding.
    connect(documents, &DocumentEventSource::windows1252Offered, this, [this](const QString &message, const QString &uri) {
        Main_mobile *editor = activeEditor();
        if (!editor) return;
        editor->showMessage(message, [this, uri] {
            QString encoding;
            const auto read = DocumentLegacy::readFromUri(uri, &encoding, true);
            if (!read.failed()) // a failure is told by the storage's own error
                onRead(DocumentEvent{.type = DocumentEvent::READ, .uri = uri, .content = read.value, .encoding = encoding});
        });
    });
    const auto storedLoopMax = m_so.unsignedValue("loopMax");
    loopMax = storedLoopMax && *storedLoopMax > 0 ? *storedLoopMax : loopMaxDef;
    loopMaxBool = m_so.boolean("loopMaxBool").value_or(loopMaxBoolDef);
    connect(m_lifecycle, &ApplicationLifecycle::invokeRequested, this, &Main::openChem);
    m_lifecycle->startDeliveringInvokes();
    fadeEffect->setTarget(m_tabHost);
    fadeEffect->setDuration(500);
    fadeEffect->setOpacity(0.5, 1);
    if (!showTB) m_tabHost->setTabBarVisible(false);
    if (const auto &problem = m_viewState.replayProblem()) {
        if (Main_mobile *editor = activeEditor())
            editor->whenCreated([editor, keptAs = problem->keptAs] {
                editor->showMessage(QCoreApplication::translate("Main", "Some of the last changes to your tabs could not "
                                                                        "be brought back; they are kept in %1.")
                                        .arg(keptAs.isEmpty() ? QStringLiteral("-") : keptAs));
            });
    }
}

QDir Main::getRootDir() { return QDir(FolderListing::startFolder(m_so.text("dir"), &initialDir)); }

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

void Main::bannerShow(bool nonPersonalized) { m_banner.show(m_tabHost->height(), int(adHeight), nonPersonalized); }

void Main::resizeHandler()
{
    m_banner.resizeHandler(Device::current().isSideways(), m_tabHost->height(), int(adHeight));
}

void Main::onDeactivate()
{
    m_tabHost->setActive(false);
    if (hasSoSave) onDeactiv();
    hasSoSave = true;
}

void Main::onDeactiv()
{
    if (hasExit || !initial) return;
    // The saved tabs carry their own selected tab and counter, which a restart prefers to the
    // settings: whenever the program is killed after going to the background, the two agree.
    const QVariantMap state = navigatorState(ViewNavigator::ViewData::Kept);
    m_viewState.setProperty("navigatorState", state);
    // Newer than anything the journal still holds. The log is made durable first, in a few
    // milliseconds; the whole state, the long part, follows on the same thread.
    m_journal.writeNow([capture = m_viewState.capture(tabKeys())] {
        if (auto failure = capture.log()) return failure;
        return capture.write();
    });
    m_so.setValue("selectedIndex", state.value("selectedIndex"));
    m_so.setValue("numFich", numFich);
    m_so.flush();
}

QVariantMap Main::navigatorState(ViewNavigator::ViewData which) const
{
    QVariantMap state = m_tabHost->exportState(which);
    // While a browser shows, the tab it returns to; counted as the restored tabs will stand, without
    // the browser's tab, which may lie before it.
    const FolderBrowser *browser = activeBrowser();
    const int selected = activeEditor() ? m_tabHost->selectedIndex() : browser ? browser->returnIndex() : selInd;
    int browsersBefore = 0;
    for (int i = 0; i < selected; ++i)
        browsersBefore += !qobject_cast<MyViewNavigator *>(m_tabHost->navigator(i));
    state["selectedIndex"] = selected - browsersBefore;
    state["numFich"] = numFich;
    return state;
}

std::optional<StateJournal::Write> Main::journalCapture()
{
    // As for a trip to the background: nothing before the user did anything, nothing once leaving.
    if (hasExit || !initial) return std::nullopt;
    m_viewState.setProperty("navigatorState", navigatorState(ViewNavigator::ViewData::Live));
    return [capture = m_viewState.capture(tabKeys())] { return capture.log(); };
}

void Main::journalFailed(const QString &reason)
{
    if (Main_mobile *editor = activeEditor())
        editor->showMessage(QCoreApplication::translate("Main", "Your tabs cannot be kept for the next start (%1).")
                                .arg(reason));
}

Main_mobile *Main::activeEditor() const
{
    ViewNavigator *navigator = m_tabHost->selectedNavigator();
    return navigator ? qobject_cast<Main_mobile *>(navigator->activeView()) : nullptr;
}

FolderBrowser *Main::activeBrowser() const
{
    ViewNavigator *navigator = m_tabHost->selectedNavigator();
    return navigator ? qobject_cast<FolderBrowser *>(navigator->activeView()) : nullptr;
}

void Main::onElementAdd() { scrollToSel(); }

void Main::openChem(const QStringList &arguments)
{
    callLater(this, [this, arguments] { openChemSAFCL(arguments); });
}

void Main::openChemSAFCL(const QStringList &arguments)
{
    static const QString ownScheme = QStringLiteral("kordaneuri://");
    if (arguments.isEmpty() || arguments.first().startsWith(ownScheme)) return;
    QString address = arguments.first();
    if (address.isEmpty()) return;
    // The request closes the close prompt: a close-all going on would take the tab it opens.
    selFermMulti = false;
    if (Main_mobile *editor = activeEditor()) editor->dialogs->closeAll();
    if (FolderBrowser *browser = activeBrowser()) {
        for (PopUp *popUp : browser->popUps())
            if (popUp) popUp->close();
        ViewNavigator *browserTab = browser->navigator();
        m_tabHost->setSelectedIndex(0);
        m_tabHost->removeTab(m_tabHost->indexOf(browserTab));
    }

    for (int i = 0; i < m_tabHost->count(); ++i) {
        auto *tab = qobject_cast<MyViewNavigator *>(m_tabHost->navigator(i));
        if (!tab || tab->uri.isEmpty() || tab->uri != address) continue;
        m_tabHost->setSelectedIndex(i);
        scrollVal = ScrollingTabBarSkin::ToSelected;
        scrollToSel();
        if (m_tabHost->count() > 1) setShowTB(true);
        // Once the tab is selected, its view compares the stored text with its own; the tab,
        // not whichever is selected then, since later requests may select others meanwhile.
        callLater(this, [this, tab = QPointer<MyViewNavigator>(tab), address] {
            if (tab) reOpenFileSAF(*tab, address);
        });
        address.clear();
        break;
    }
    if (!address.isEmpty()) {
        QString encoding;
        const auto read = DocumentLegacy::readFromUri(address, &encoding);
        if (read.failed()) {
            // Told, and nothing more: the request was not handled.
            if (Main_mobile *editor = activeEditor()) editor->showMessage(read.error);
            return;
        }
        // While the program is in the background, a tab just added has no view yet: the
        // requests after it open their tabs all the same.
        Main_mobile *editor = activeEditor();
        if (!initial && editor) {
            initial = true;
            editor->record()->setLabel(DocumentCommands::documentName(address));
            const QString text = editor->documents->openByAddress(address, read.value, encoding);
            editor->whenCreated([editor, text] {
                editor->are->setText(text);
                editor->XMLCodeH();
            });
        } else {
            initial = true;
            MyViewNavigator *tab = DocumentCommands::newDocumentTab(*this, address, DocumentCommands::documentName(address),
                                                                    read.value, encoding);
            scrollVal = ScrollingTabBarSkin::ToEnd;
            addDocumentTab(tab);
            setShowTB(true);
        }
    }
    m_lifecycle->openAddress(QUrl(ownScheme));
}

void Main::reOpenFileSAF(MyViewNavigator &tab, const QString &address)
{
    const auto check = [address](Main_mobile *editor) {
        editor->whenCreated([editor, address] {
            QString encoding;
            const auto read = DocumentLegacy::readFromUri(address, &encoding);
            if (read.failed()) editor->showMessage(read.error);
            else editor->documents->reopenByAddress(address, read.value, encoding);
        });
    };
    if (auto *editor = qobject_cast<Main_mobile *>(tab.activeView())) return check(editor);
    // In the background a tab not shown before gets its view only when the program comes back.
    connect(&tab, &ViewNavigator::activeViewChanged, this, [check](View *view) {
        if (auto *editor = qobject_cast<Main_mobile *>(view)) check(editor);
    }, Qt::SingleShotConnection);
}

void Main::onRead(const DocumentEvent &event)
{
    if (Main_mobile *editor = activeEditor()) editor->documents->onRead(event);
    m_journal.changed();
}

void Main::onEdit(const DocumentEvent &event)
{
    if (Main_mobile *editor = activeEditor()) editor->documents->onEdit(event);
    m_journal.changed(); // the document record took the new address and the saved mark
}

void Main::scrollToSel()
{
    scrollerTabBar->scrollTo(scrollVal);
    if (selFermMulti && activeEditor()) ferme();
}

void Main::ferme()
{
    const int count = m_tabHost->count();
    if (count == 0) return;
    m_tabHost->setSelectedIndex(count - 1);
    auto *record = qobject_cast<MyViewNavigator *>(m_tabHost->navigator(count - 1));
    // A browser tab holds no document: it goes without a question.
    if (!record || record->save) {
        scrollVal = ScrollingTabBarSkin::ToSelected;
        m_tabHost->removeTab(count - 1);
        if (m_tabHost->count() == 1) setShowTB(false);
        if (m_tabHost->count() == 0) exitProgram();
        return;
    }
    // The last tab may not have been shown before: its prompt waits for its text.
    if (Main_mobile *editor = activeEditor()) editor->whenCreated([editor] { editor->popupFerm(); });
}

void Main::setShowTB(bool shown)
{
    showTB = shown;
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
    scrollVal = ScrollingTabBarSkin::ToSelected;
    m_tabHost->removeTab(index);
    fadeEffect->play();
    if (m_tabHost->count() > 0) m_tabHost->setSelectedIndex(DocumentText::selectionAfterRemoval(index, last));
    if (m_tabHost->count() == 1) setShowTB(false);
}

void Main::exitProgram()
{
    hasExit = true;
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
    Main_mobile *editor = activeEditor();
    if (editor && editor->downHandler(event)) event->accept();
    FolderBrowser *browser = activeBrowser();
    if (browser && browser->downHandler(event)) event->accept();
}

bool Main::eventFilter(QObject *watched, QEvent *event)
{
    const bool input = event->type() == QEvent::KeyPress || event->type() == QEvent::MouseButtonRelease;
    // Commands change the document records (a save sets the saved mark) without telling anyone.
    if (input && watched->isWidgetType()) m_journal.changed();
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
