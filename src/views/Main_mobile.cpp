/*
 * Assembles the editor view of a tab from its parts and passes events between them. The
 * constructor builds the parts, initialise adds the features that work on them through m_parts,
 * and completeCreation fills in the text, selection and history from the view's data. From then on
 * menu rows, shortcuts and keys are handed to the feature concerned. When the view is deactivated,
 * its state goes back into the same data under the same keys, so a view made later from it can
 * carry on.
 */
#include "Main_mobile.h"

#include "components/MyViewNavigator.h"
#include "components/textedit/TextArea.h"
#include "extensions/ump/PrivacyPage.h"
#include "extensions/ump/UserMessagingPlatform.h"
#include "platform/EventServices.h"
#include "platform/Metrics.h"
#include "platform/SettingsStore.h"
#include "platform/TabHost.h"
#include "views/DialogPlacer.h"
#include "views/EditorActionBar.h"
#include "views/EditorColours.h"
#include "views/EditorColouring.h"
#include "views/EditorDialogs.h"
#include "views/EditorHistory.h"
#include "views/EditorHost.h"
#include "views/EditorMenu.h"
#include "views/EditorMessages.h"
#include "views/browsers/FolderListView.h"
#include "views/browsers/FolderListViewSave.h"
#include "views/browsers/OpenBrowser.h"
#include "views/completion/AutoCompletion.h"
#include "views/completion/CompletionSettingDialog.h"
#include "views/display/TextAreaDisplay.h"
#include "views/editing/EditingKeys.h"
#include "views/editing/EditingOptionsDialog.h"
#include "views/editing/SyntaxMarks.h"
#include "views/files/DocumentCommands.h"
#include "views/files/DocumentSaving.h"
#include "views/files/ReopenCheck.h"
#include "views/keyboard/EditorKeyboard.h"
#include "views/lines/LineCommands.h"
#include "views/lines/LineOutline.h"
#include "views/search/SearchCommands.h"
#include "views/search/SearchPopUps.h"
#include "views/settings/ColoursDialog.h"
#include "views/settings/SettingsDialogs.h"

#include <QApplication>
#include <QScroller>

EditorView *EditorView::create(EditorHost &host) { return new Main_mobile(host); }

// Members are initialised in the order the class declares them, whatever the order written here,
// so a part has to be declared after those it dereferences. The two key callbacks capture only
// this and look up m_placer when they run, because the placer needs the keys and is made after
// them.
Main_mobile::Main_mobile(EditorHost &host)
    : m_host(host), m_strings(EditorStrings::load()), m_metrics(EditorMetrics::forDevice(Device::current())),
      m_textArea(new TextArea(this)), m_bar(new EditorActionBar(this, m_strings)),
      m_dialogs(new EditorDialogs(this, &host.tabHost(), m_strings)),
      m_keys(new EditorKeyboard(this, *m_dialogs,
                                {[this](const QString &name) { closeDialogByKey(name); }, [this] { m_placer->openMenu(); }})),
      m_display(new TextAreaDisplay(*m_textArea, host.settings(), this)),
      m_placer(new DialogPlacer(*this, *m_dialogs, *m_keys, m_metrics, host.tabHost())),
      m_messages(new EditorMessages(this, *m_dialogs, *m_placer)),
      m_menu(new EditorMenu(this, *m_dialogs, host.tabHost(), m_strings)),
      m_colouring(new EditorColouring(*m_textArea, host)),
      m_history(new EditorHistory(*this, *m_textArea, *m_bar, *m_colouring, host)),
      m_shortcuts(*m_textArea, *m_bar, *m_dialogs, *m_history, *m_keys, [this](int row) { runMenuRow(row); }),
      m_parts{*this,     *m_textArea, *m_bar,       *m_dialogs, *m_placer, *m_messages, *m_menu,
              *m_history, *m_colouring, *m_keys, host,      m_strings,  m_metrics},
      m_documents(new DocumentCommands(m_parts)), m_search(new SearchCommands(m_parts)),
      m_lines(new LineCommands(m_parts))
{
    // Its constructor is given no owner, so the view becomes its parent here; the destructor still
    // deletes it ahead of the other children.
    m_colouring->setParent(this);
    // The style sheet set in applyColourScheme finds the view by this name, and a QWidget subclass
    // paints a style sheet's background only with WA_StyledBackground.
    setObjectName("Main_mobile");
    setAttribute(Qt::WA_StyledBackground);
    connect(this, &View::initialized, this, &Main_mobile::initialise);
    connect(this, &View::addedToScreen, this, &Main_mobile::askConsent);
    connect(this, &View::creationCompleted, this, &Main_mobile::completeCreation);
    connect(this, &View::activated, this, &Main_mobile::activate);
    connect(this, &View::deactivated, this, &Main_mobile::deactivate);
    connect(this, &View::resized, this, &Main_mobile::followResize);
    connect(this, &View::layoutPassComplete, this, &Main_mobile::followTabBar);
    connect(m_history, &EditorHistory::changed, this, &EditorView::snapshotChanged);
    connect(m_bar, &EditorActionBar::stateChanged, this, &Main_mobile::showState);
    connect(m_colouring, &EditorColouring::schemeOutdated, this, &Main_mobile::applyColourScheme);
    connect(m_menu, &EditorMenu::chosen, this, &Main_mobile::runMenuRow);
    // EditorMenu sends this only for Open and Save as..., so any row but Open means the save
    // browser. The current text goes along to either.
    connect(m_menu, &EditorMenu::browserAsked, this, [this](int row) {
        openBrowser(m_host, row == MenuRows::Open ? FolderListView::viewKind : FolderListViewSave::viewKind,
                    m_textArea->text().toString());
    });
}

// The engine paints into the text area's field: it goes first, while the field is still there.
Main_mobile::~Main_mobile() { delete m_colouring; }

MyViewNavigator *Main_mobile::documentTab() const { return qobject_cast<MyViewNavigator *>(navigator()); }

SharedText Main_mobile::text() const { return m_textArea->text(); }

void Main_mobile::showText(const QString &text)
{
    m_textArea->setText(text);
    m_colouring->request();
}

SavedMark Main_mobile::markSaved(const SharedText &text) const { return m_history->steps().markSaved(text); }

void Main_mobile::showMessage(const QString &text, std::function<void()> openAsWindows1252)
{
    m_messages->show(text, std::move(openAsWindows1252));
}

void Main_mobile::openClosePrompt() { m_placer->openCentred(Dialog::ClosePrompt); }

void Main_mobile::closeDialogs() { m_dialogs->closeAll(); }

void Main_mobile::initialise()
{
    // The start-up state is shared through the host, so only a view whose claim succeeds registers
    // the listener.
    if (m_host.startUpSteps().claimKeyListener()) m_host.registerKeyListener();
    m_bar->setTitleLines(m_metrics.titleOnOneLine, m_strings.title);
    m_bar->setSearchFieldWidth(int(m_metrics.searchFieldWidth));
    showState();
    m_dialogs->layOutTexts(int(m_metrics.dialogWidth), int(m_metrics.gap), m_host.tabHost().width());

    // Tab types a tab in the text area; in the other fields it moves the focus.
    m_textArea->setTabChangesFocus(false);
    m_keys->listen(m_textArea->keyboard());
    m_keys->listen(m_bar->searchField->keyboard());
    // Another keyboard layout leaves another height for the text, so the text area is laid out
    // first and the open dialogs are placed after it.
    connect(m_keys, &EditorKeyboard::layoutChanged, this, [this] {
        layoutTextArea();
        m_placer->placeOpen();
    });
    m_textArea->setFrameShape(QFrame::NoFrame);
    m_textArea->setAccessibleName(m_strings.accDocument);
    QScroller::grabGesture(m_textArea->viewport(), QScroller::TouchGesture);
    m_menu->refreshList();
    makeFeatures();
    wireDocumentCommands();
    connect(m_bar->menuButton, &QToolButton::clicked, m_placer, &DialogPlacer::openMenu);

    // The first view of the run holds its menu open, unseen, until the consent request closes it.
    if (!m_host.startUpSteps().consentStepTaken()) {
        // Set before open, so that the menu does not appear at all; askConsent reverses both once
        // it takes the consent step.
        m_dialogs->menu()->setShownWhenOpen(false);
        m_dialogs->menu()->open(true);
    }
}

// The order follows what the features need of each other: the completion goes into the editing
// options dialog, and the syntax marks go into the outline, so each is made before its user.
void Main_mobile::makeFeatures()
{
    m_completion = new AutoCompletion(m_parts);
    // After the history's handler: the offers follow the change and its colouring request.
    connect(m_textArea, &TextArea::userChanged, m_completion, &AutoCompletion::update);
    connect(m_keys, &EditorKeyboard::keyboardClosed, m_completion, &AutoCompletion::placeAgain);
    connect(m_textArea, &PieceTextEdit::zoomed, m_completion, &AutoCompletion::placeAgain);
    m_settings = new SettingsDialogs(m_parts, [this] { applyColourScheme(); });
    m_editingOptions = new EditingOptionsDialog(m_parts, *m_completion);
    connect(m_editingOptions, &EditingOptionsDialog::changed, this, &Main_mobile::applyEditingOptions);
    m_editingKeys = new EditingKeys(m_parts);
    connect(this, &Main_mobile::editingOptionsChanged, m_editingKeys, [this] { m_editingKeys->follow(m_editing); });
    // The signal reports only later changes, so the present options are handed over directly as
    // well; the same holds for the syntax marks below.
    m_editingKeys->follow(m_editing);
    m_syntax = new SyntaxMarks(m_parts);
    connect(this, &Main_mobile::editingOptionsChanged, m_syntax, [this] { m_syntax->follow(m_editing); });
    m_syntax->follow(m_editing);
    // The outline needs the line commands, which already exist from the constructor, so it is
    // handed back to them through their field instead of at their creation.
    m_lines->outline = m_outline = new LineOutline(m_parts, *m_lines, *m_syntax);
    // One callback supplies the marks of both features. It asks them afresh at each call and puts
    // the editing keys' marks first.
    m_textArea->setMarks([this] {
        std::vector<PieceTextEdit::Mark> marks = m_editingKeys->marks();
        for (PieceTextEdit::Mark &mark : m_syntax->marks()) marks.push_back(std::move(mark));
        return marks;
    });
    m_keys->listen(m_search->popUps->termField->keyboard());
    m_keys->listen(m_search->popUps->replacementField->keyboard());
    m_keys->listen(m_lines->lineEntry->keyboard());
    m_keys->listen(m_settings->countField->keyboard());
    // The colour field too: the colours dialog goes above the keyboard that types in it.
    m_keys->listen(m_settings->colours->hexField->keyboard());
}

void Main_mobile::showState()
{
    setTitleContent(m_bar->titleContent(m_bar->state()));
    setActionContent(m_bar->actionContent(m_bar->state()));
}

void Main_mobile::runMenuRow(int row)
{
    // Shortcuts run rows through here too, so the menu may not be open at this point.
    m_dialogs->menu()->close();
    // If the text area had the focus, losing it makes the history record the pending typing before
    // the command runs.
    if (QWidget *focused = QApplication::focusWidget()) focused->clearFocus();
    // The close-all and privacy rows are asked of the rows instead of compared with a constant,
    // because the close-all row comes and goes with the tab bar. A row that matches nothing runs
    // no command.
    const MenuRows &rows = m_menu->rows();
    if (row == MenuRows::New) {
        m_documents->newDocument();
    } else if (row == MenuRows::Open) {
        m_documents->openDocument();
    } else if (row == MenuRows::Save) {
        m_documents->saving->saveDocument();
    } else if (row == MenuRows::SaveAs) {
        m_documents->saving->saveAs();
    } else if (row == MenuRows::Close) {
        m_documents->closeDocument();
    } else if (rows.isCloseAllRow(row)) {
        m_documents->closeAll();
    } else if (row == MenuRows::Replace) {
        m_search->replaceMode.toggle();
    } else if (row == MenuRows::Lines) {
        m_lines->openDialog();
    } else if (row == MenuRows::TextColour) {
        m_settings->openColours();
    } else if (row == MenuRows::Background) {
        m_settings->openBackground();
    } else if (row == MenuRows::Completion) {
        m_completion->setting->open();
    } else if (row == MenuRows::Performance) {
        m_settings->openPerformance();
    } else if (row == MenuRows::Keyboard) {
        m_settings->openKeyboardChoice();
    } else if (rows.isPrivacyRow(row)) {
        m_host.consent().showPrivacyOptionsForm();
    }
}

// Runs after layout passes as well as on activation, so it must bear repeating: the menu refreshes
// its list only when its rows report a change.
void Main_mobile::followTabBar()
{
    TabHost &tabs = m_host.tabHost();
    m_menu->followTabBar(m_host.tabsState().tabBarShown());
    tabs.setTabBarVisible(m_host.tabsState().tabBarShown());
    m_placer->setTabBarHeight(m_host.tabsState().tabBarRoom());
    // With the tab bar hidden, the prompt speaks of closing the application instead of a tab. The
    // accessible name is set along with the label, so that a screen reader gives the same question
    // as the screen.
    const QString &closeText =
        m_host.tabsState().tabBarShown() ? m_strings.saveBeforeClosingTab : m_strings.saveBeforeQuitting;
    m_dialogs->closeText->setText(closeText);
    m_dialogs->setAccessibleName(Dialog::ClosePrompt, closeText);
}

void Main_mobile::wireDocumentCommands()
{
    connect(m_dialogs->closeYes, &QPushButton::clicked, m_documents, &DocumentCommands::closeAfterSaving);
    connect(m_dialogs->closeNo, &QPushButton::clicked, m_documents, [this] { m_documents->closeWithoutSaving(); });
    connect(m_dialogs->closeCancel, &QPushButton::clicked, m_documents, &DocumentCommands::cancelClose);
    PopUp *closePrompt = m_dialogs->dialog(Dialog::ClosePrompt);
    // A press outside counts as Cancel. It goes through cancelClose instead of just closing the
    // box, so that a close-all under way stops as well.
    closePrompt->setClosesOnOutsidePress(false);
    connect(closePrompt, &PopUp::outsidePress, m_documents, &DocumentCommands::cancelClose);
    connect(m_dialogs->reopenYes, &QPushButton::clicked, m_documents->reopenCheck, &ReopenCheck::takeReopened);
    connect(m_dialogs->changedOverwrite, &QPushButton::clicked, m_documents->saving, &DocumentSaving::overwriteChanged);
    connect(m_dialogs->changedKeepBoth, &QPushButton::clicked, m_documents->saving, &DocumentSaving::keepBothChanged);
}

// Keeps nothing from the last call: the height comes from the keyboard, navigator, action bar and
// banner as they stand now, so a resize, a keyboard change and the end of creation can all simply
// call it.
void Main_mobile::layoutTextArea()
{
    m_textArea->setGeometry(0, 0, width(),
                            KeyboardRules::textAreaHeight(m_keys->keyboard(), m_placer->navigatorHeight(),
                                                          m_placer->actionBarHeight(), int(m_metrics.adHeight),
                                                          m_keys->keyboardHeight(), devicePixelRatioF()));
}

void Main_mobile::resizeEvent(QResizeEvent *event)
{
    View::resizeEvent(event);
    layoutTextArea();
}

void Main_mobile::followResize()
{
    m_keys->resized();
    // Changed in place: m_parts refers to this same object, so the features read the new sizes
    // through it. It has to come before the bar and the dialogs are given their widths below.
    m_metrics.applyOrientation(Device::current());
    m_bar->setTitleLines(m_metrics.titleOnOneLine, m_strings.title);
    m_bar->setSearchFieldWidth(int(m_metrics.searchFieldWidth));
    // A resize can arrive before initialise has made the features, hence the checks on m_settings
    // and m_completion; the other parts used here exist from the constructor on.
    if (m_settings) m_settings->resized();
    m_dialogs->layOutTexts(int(m_metrics.dialogWidth), int(m_metrics.gap), m_host.tabHost().width());
    // The menu's rows may be as wide as the new width allows.
    m_menu->refreshList();
    m_placer->placeOpen();
    // Again once the layouts that the turn changed are done: only then do the dialogs' controls
    // report the sizes they take in the new orientation.
    callLater(this, [this] { m_placer->placeOpen(); });
    m_host.refitBanner();
    if (m_completion) callLater(m_completion, [this] { m_completion->placeAgain(); });
}

void Main_mobile::applyColourScheme()
{
    // A background colour that was never stored counts as 0. The scheme then gives both the
    // background and the text colour for that number, so the two are chosen together.
    const quint32 coloBGC = m_host.settings().colour("coloBGC").value_or(0);
    const EditorColours::Scheme scheme = EditorColours::scheme(coloBGC);
    m_display->applyScheme(coloBGC);
    // The engine's default colour is always the text colour of the area.
    m_colouring->setTextColour(QColor::fromRgb(scheme.text));
    // Style sheets rather than palettes: the application's style sheet would override a palette.
    const QString background = QColor::fromRgb(scheme.background).name();
    const QString text = QColor::fromRgb(scheme.text).name();
    setStyleSheet(QStringLiteral("#Main_mobile { background: %1; }"
                                 "TextArea { background: %1; color: %2; border: none;"
                                 " font-family: 'DejaVu Sans Mono'; font-size: %3px; }")
                      .arg(background, text)
                      .arg(dp(15)));
}

void Main_mobile::completeCreation()
{
    m_colouring->start();
    applyColourScheme();
    m_display->apply();

    // Three sources in rising priority: the host's start text, the snapshot's "are", then the file
    // named under "file". An "are" that cannot be read gives an empty text instead of falling back
    // to the start text, and a file that yields no text does the same.
    SharedText startText = m_host.tabsState().takeStartText();
    m_placer->setTabBarHeight(m_host.tabHost().isTabBarVisible() ? m_host.tabsState().tabBarRoom() : 0);
    const QVariantMap snapshot = data().toMap();
    if (snapshot.contains("are")) startText = SharedText::fromVariant(snapshot.value("are")).value_or(SharedText());
    // A file opened from the open browser into a new tab.
    if (const QString file = snapshot.value("file").toString(); !file.isEmpty())
        startText = m_documents->openByPath(file).value_or(QString());
    m_history->readSnapshot(snapshot);
    // The text goes in before the selection, whose positions count in it. The selection is
    // restored only when both ends were stored; otherwise the caret stays where setText leaves it.
    m_textArea->setText(startText);
    if (snapshot.contains("deb") && snapshot.contains("fin"))
        m_textArea->selectRange(snapshot.value("deb").toInt(), snapshot.value("fin").toInt());
    m_colouring->request();
    layoutTextArea();
}

void Main_mobile::activate()
{
    m_host.browsersState().forgetSaveName();
    m_host.leaving().viewActivated();
    // The settings and the tab bar are shared by the views, so another tab may have changed them
    // while this one was off the screen. They are taken over again at each activation.
    followTabBar();
    m_colouring->followStoredColours();
    applyEditingOptions();
}

void Main_mobile::applyEditingOptions()
{
    // Replaced before the signal goes out, because the handlers connected in makeFeatures read
    // m_editing and get no argument.
    m_editing = EditingOptions::read(m_host.settings());
    m_display->apply();
    emit editingOptionsChanged();
}

void Main_mobile::deactivate()
{
    // Leaving the screen ends the text area's focus: the last typing is recorded before the
    // snapshot, whatever order the window system reports the two in.
    m_history->recordTyping();
    // Stored before saveTabs, so that the tabs are written with this view's latest state already
    // in its data.
    setData(snapshot(m_history->steps()));
    if (m_host.leaving().deactivated()) m_host.saveTabs();
}

// Takes the history as an argument so that deactivate can pass the real one and liveData a copy
// with the pending typing added.
QVariantMap Main_mobile::snapshot(const UndoHistory &history) const
{
    const MyViewNavigator *tab = documentTab();
    // Outside a tab there is no record, so the map starts empty and holds just the text, the
    // selection and the history.
    QVariantMap snapshot = tab ? tab->record().toState() : QVariantMap{};
    snapshot["are"] = QVariant::fromValue(m_textArea->text());
    // The selection too, so that a restart puts the caret back where the user left it.
    snapshot["deb"] = m_textArea->selectionAnchorPosition();
    snapshot["fin"] = m_textArea->selectionActivePosition();
    history.writeSnapshot(snapshot);
    return snapshot;
}

QVariant Main_mobile::liveData() const
{
    // Before its creation completes the view has not taken its data in yet.
    if (!isCreationComplete()) return data();
    UndoHistory recorded = m_history->steps(); // the entries' texts are shared, not copied
    // Recorded in the copy only: asking for the data must not end the user's current typing step.
    // The result is dropped, so the buttons and the tab's mark stay as they are.
    recorded.recordFocusLoss(m_history->textAreaState());
    return snapshot(recorded);
}

void Main_mobile::askConsent()
{
    // A view that does not get the step leaves at once, which also keeps it from connecting the
    // shared handlers a second time.
    if (!m_host.startUpSteps().takeConsentStep()) return;
    m_dialogs->menu()->close();
    m_dialogs->menu()->setShownWhenOpen(true);
    // The handlers live with the shared consent object, not with this view: the privacy row of
    // any tab relies on them, even after this tab is closed.
    UserMessagingPlatform &consent = m_host.consent();
    // The handlers capture this pointer and not the view, so they hold nothing that goes away with
    // the tab.
    EditorHost *host = &m_host;
    connect(&consent, &UserMessagingPlatform::umpEvent, &consent, [host](const UserMessagingPlatformEvent &event) {
        if (event.type == UserMessagingPlatformEvent::SUCCESS) host->showBanner();
    });
    connect(&consent, &UserMessagingPlatform::ioError, &consent, [host](const QString &error) {
        if (opensPrivacyPage(error)) host->openAddress(privacyPageUrl(Device::current().isFrench()));
    });
    // Asked only after both handlers are connected, so that an answer that comes at once is not
    // missed.
    consent.requestConsent();
}

// The first stage that handles the key wins: the browser keys, whose modifiers must be exactly
// Ctrl and Shift, then the command shortcuts, then the keyboard's own rules, whose answer is
// returned. With Alt held as well, Ctrl+Shift+O therefore goes on to the shortcuts.
bool Main_mobile::handleKey(QKeyEvent *event)
{
    // On the desktop, Ctrl+Shift+O and Ctrl+Shift+S open the folder browsers.
    if (event->modifiers() == (Qt::ControlModifier | Qt::ShiftModifier)
        && (event->key() == Qt::Key_O || event->key() == Qt::Key_S)) {
        // Closed first, so that no dialog of this view stays open while the browser takes over.
        m_dialogs->closeAll();
        openBrowser(m_host, event->key() == Qt::Key_O ? FolderListView::viewKind : FolderListViewSave::viewKind,
                    m_textArea->text().toString());
        return true;
    }
    if (m_shortcuts.run(KeyboardRules::command(event->key(), event->modifiers()))) return true;
    return m_keys->handleKey(event);
}

void Main_mobile::closeDialogByKey(const QString &name)
{
    // Back on the close prompt is its Cancel: a close-all stops there too.
    const std::optional<Dialog> dialog = EditorDialogs::named(name);
    // An empty optional compares unequal to any dialog, so a name that belongs to none passes both
    // branches and nothing closes.
    if (dialog == Dialog::ClosePrompt) m_documents->cancelClose();
    else if (dialog) m_dialogs->dialog(*dialog)->close();
}
