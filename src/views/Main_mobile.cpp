#include "Main_mobile.h"

#include "components/MyViewNavigator.h"
#include "extensions/ump/PrivacyPage.h"
#include "extensions/ump/UserMessagingPlatform.h"
#include "platform/EventServices.h"
#include "platform/Metrics.h"
#include "platform/SettingsStore.h"
#include "platform/TabHost.h"
#include "views/DialogParts.h"
#include "views/DialogPlacement.h"
#include "threadTF/ThreadTF.h"
#include "views/EditorColours.h"
#include "views/browsers/FolderListView.h"
#include "views/browsers/FolderListViewSave.h"
#include "views/browsers/OpenBrowser.h"
#include "views/completion/AutoCompletion.h"
#include "views/display/TextAreaDisplay.h"
#include "views/editing/EditingKeys.h"
#include "views/editing/EditingOptionsDialog.h"
#include "views/editing/SyntaxMarks.h"
#include "views/lines/LineOutline.h"
#include "views/settings/ColoursDialog.h"
#include "views/settings/SettingsDialogs.h"

#include <QApplication>
#include <QPointer>
#include <QScrollBar>
#include <QScroller>

Main_mobile::Main_mobile(EditorHost &host)
    : are(new TextArea(this)), strings(EditorStrings::load()), metrics(EditorMetrics::forDevice(Device::current())),
      dpcol(strings.menuLabels, strings.langPrivacy, strings.langTFerm), bar(new EditorActionBar(this, strings)),
      dialogs(new EditorDialogs(this, &host.tabHost(), strings)), documents(new DocumentCommands(*this)),
      search(new SearchCommands(*this)), lines(new LineCommands(*this)),
      langFerm(strings.langApp), langNoResult(strings.langNoResult), m_host(host)
{
    keys = new EditorKeyboard(this, *dialogs,
                              {[this](const QString &name) { closeDialogByKey(name); }, [this] { openMenu(); }},
                              skbIsOpen, skbIsOpenFirst);
    display = new TextAreaDisplay(*are, host.so(), this);
    setObjectName("Main_mobile");
    setAttribute(Qt::WA_StyledBackground);
    connect(this, &View::initialized, this, &Main_mobile::comp);
    connect(this, &View::addedToScreen, this, &Main_mobile::ats);
    connect(this, &View::creationCompleted, this, &Main_mobile::creationCompleteHandler);
    connect(this, &View::activated, this, &Main_mobile::activ);
    connect(this, &View::deactivated, this, &Main_mobile::deactiv);
    connect(this, &View::resized, this, &Main_mobile::resizeHandler);
    connect(this, &View::layoutPassComplete, this, &Main_mobile::ucAc);
    connect(dialogs->alertRechWindows1252, &QPushButton::clicked, this, [this] {
        const auto open = std::move(m_openAsWindows1252);
        dialogs->dialog("alertRech")->close();
        if (open) open();
    });
}

MyViewNavigator *Main_mobile::record() const { return qobject_cast<MyViewNavigator *>(navigator()); }

int Main_mobile::actionBarHeight() const { return navigator() ? navigator()->actionBar()->height() : 0; }

void Main_mobile::comp()
{
    highlightFormat.setForeground(QColor(0xFFFF00));
    if (!m_host.hasEventKeyDown) {
        m_host.hasEventKeyDown = true;
        m_host.registerKeyListener();
    }
    bar->setTitleLines(metrics.titleOnOneLine, strings.langTitre);
    bar->setSearchFieldWidth(int(metrics.langSearchSize));
    setCurrentState(m_state);
    dialogs->layOutTexts(int(metrics.vpopLab), int(metrics.gap), m_host.tabHost().width());

    // Tab types a tab in the text area; in the other fields it moves the focus.
    are->setTabChangesFocus(false);
    keys->listen(are->keyboard());
    keys->listen(bar->txtRech->keyboard());
    connect(keys, &EditorKeyboard::layoutChanged, this, [this] {
        layoutTextArea();
        placeOpenDialogs();
    });
    are->setFrameShape(QFrame::NoFrame);
    are->setAccessibleName(strings.accDocument);
    QScroller::grabGesture(are->viewport(), QScroller::TouchGesture);
    refreshMenuList();

    wireHistory();
    completion = new AutoCompletion(*this);
    // After the history's handler: the offers follow the change and its colouring request.
    connect(are, &TextArea::userChanged, completion, &AutoCompletion::update);
    connect(keys, &EditorKeyboard::keyboardClosed, completion, &AutoCompletion::placeAgain);
    connect(are, &PieceTextEdit::zoomed, completion, &AutoCompletion::placeAgain);
    settings = new SettingsDialogs(*this);
    editingOptions = new EditingOptionsDialog(*this);
    connect(editingOptions, &EditingOptionsDialog::changed, this, &Main_mobile::applyEditingOptions);
    editingKeys = new EditingKeys(*this);
    connect(this, &Main_mobile::editingOptionsChanged, editingKeys, [this] { editingKeys->follow(editing); });
    editingKeys->follow(editing);
    syntax = new SyntaxMarks(*this);
    connect(this, &Main_mobile::editingOptionsChanged, syntax, [this] { syntax->follow(editing); });
    syntax->follow(editing);
    lines->outline = new LineOutline(*this);
    are->setMarks([this] {
        std::vector<PieceTextEdit::Mark> marks = editingKeys->marks();
        for (PieceTextEdit::Mark &mark : syntax->marks()) marks.push_back(std::move(mark));
        return marks;
    });
    keys->listen(search->termField->keyboard());
    keys->listen(search->replacementField->keyboard());
    keys->listen(lines->lineEntry->keyboard());
    keys->listen(settings->countField->keyboard());
    // The colour field too: the colours dialog goes above the keyboard that types in it.
    keys->listen(settings->colours->hexField->keyboard());
    wireDocumentCommands();
    connect(bar->menuButton, &QToolButton::clicked, this, &Main_mobile::openMenu);
    // A tap, or Enter on a row chosen with the arrow keys; a style may report both for one tap.
    const auto choose = [this](QListWidgetItem *item) {
        if (dialogs->myAlert()->isOpen()) listChange(dialogs->list->row(item));
    };
    connect(dialogs->list, &QListWidget::itemClicked, this, choose);
    connect(dialogs->list, &QListWidget::itemActivated, this, choose);
    // Held down, Open and Save as... open the folder browsers instead; the menu closes first,
    // so the release that follows runs no command.
    connect(new RowLongPress(dialogs->list, 1500), &RowLongPress::held, this, [this](int row) {
        if (row != MenuRows::Open && row != MenuRows::SaveAs) return;
        dialogs->myAlert()->close();
        openBrowser(m_host, row == MenuRows::Open ? FolderListView::viewKind : FolderListViewSave::viewKind, are->text().toString());
    });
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
}

void Main_mobile::setCurrentState(const QString &state)
{
    m_state = state;
    setTitleContent(bar->titleContent(state));
    setActionContent(bar->actionContent(state));
}

void Main_mobile::refreshMenuList()
{
    QListWidget *list = dialogs->list;
    // As wide as the longest label, so that no row is cut short.
    const QFontMetrics metrics(list->font());
    int width = dp(200);
    for (const MenuRow &row : dpcol.rows()) width = std::max(width, metrics.horizontalAdvance(row.label) + dp(56));
    width = std::min(width, int(m_host.tabHost().width() * 0.9));
    // Rows are changed where they stand, never rebuilt: a screen reader keeps the rows it has
    // seen, and a list cleared under it would report stale rows at the wrong places.
    const int count = dpcol.count();
    while (list->count() > count) delete list->takeItem(list->count() - 1);
    while (list->count() < count) list->addItem(new QListWidgetItem);
    for (int index = 0; index < count; ++index) {
        QListWidgetItem *item = list->item(index);
        const QString &label = dpcol.rows()[index].label;
        item->setText(label);
        item->setData(Qt::AccessibleTextRole, label);
        item->setSizeHint(QSize(width, dp(48)));
    }
    list->setFixedWidth(width + list->verticalScrollBar()->sizeHint().width());
}

void Main_mobile::openMenu()
{
    PopUp *menu = dialogs->myAlert();
    menu->setShownWhenOpen(true);
    menu->open(true);
    placeMenu();
}

void Main_mobile::placeMenu()
{
    // At the right edge under the action bar, no taller than the band above the banner.
    PopUp *menu = dialogs->myAlert();
    fitMenuList();
    menu->move(m_host.tabHost().width() - menu->width() - dp(4), actionBarHeight() + tabBarHeight);
}

void Main_mobile::fitMenuList()
{
    QListWidget *list = dialogs->list;
    const int content = list->sizeHintForRow(0) * list->count() + 2 * list->frameWidth();
    const int room = dialogRoom();
    const int height = std::max(0, std::min(content, room));
    if (list->height() != height) {
        list->setFixedHeight(height);
        dialogs->myAlert()->fitContent();
    }
}

void Main_mobile::listChange(int row)
{
    dialogs->myAlert()->close();
    if (QWidget *focused = QApplication::focusWidget()) focused->clearFocus();
    if (row == MenuRows::New) {
        documents->newDocument();
    } else if (row == MenuRows::Open) {
        documents->openDocument();
    } else if (row == MenuRows::Save) {
        documents->saveDocument();
    } else if (row == MenuRows::SaveAs) {
        documents->saveAs();
    } else if (row == MenuRows::Close) {
        documents->closeDocument();
    } else if (dpcol.isCloseAllRow(row)) {
        documents->closeAll();
    } else if (row == MenuRows::Replace) {
        search->toggleReplaceMode();
    } else if (row == MenuRows::Lines) {
        lines->openDialog();
    } else if (row == MenuRows::TextColour) {
        settings->openColours();
    } else if (row == MenuRows::Background) {
        settings->openBackground();
    } else if (row == MenuRows::Completion) {
        completion->openOnOffDialog();
    } else if (row == MenuRows::Performance) {
        settings->openPerformance();
    } else if (row == MenuRows::Keyboard) {
        settings->openKeyboardChoice();
    } else if (dpcol.isPrivacyRow(row)) {
        m_host.consent().showPrivacyOptionsForm();
    }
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
    dialogs->setAccessibleName("myAlertFerm", langFerm);
    if (changed) refreshMenuList();
}

DialogBand Main_mobile::dialogBand(const PopUp *popUp) const
{
    const int navigatorHeight = navigator() ? navigator()->height() : height() + actionBarHeight();
    const QWidget *focused = QApplication::focusWidget();
    const bool typedIn = focused && popUp && popUp->isAncestorOf(focused);
    const int keyboard = typedIn ? KeyboardRules::keyboardCover(keys->keyboard(), navigatorHeight,
                                                                keys->keyboardHeight(), devicePixelRatioF())
                                 : 0;
    return ::dialogBand(navigatorHeight, actionBarHeight(), int(metrics.adHeight), tabBarHeight, keyboard);
}

void Main_mobile::centerPopUp(PopUp *popUp)
{
    const int navigatorWidth = navigator() ? navigator()->width() : width();
    popUp->move(placeInBand(navigatorWidth, dialogBand(popUp), popUp->size()));
}

void Main_mobile::placeDialog(PopUp *popUp)
{
    fitToRoom(popUp, dialogBand(popUp).height);
    centerPopUp(popUp);
}

void Main_mobile::resPop()
{
    for (PopUp *popUp : dialogs->openRecentred()) centerPopUp(popUp);
}

void Main_mobile::placeOpenDialogs()
{
    for (PopUp *popUp : dialogs->openRecentred()) placeDialog(popUp);
    if (dialogs->myAlert()->isOpen()) placeMenu();
    emit dialogBandChanged();
}

void Main_mobile::showMessage(const QString &text, std::function<void()> openAsWindows1252)
{
    langNoResult = text;
    dialogs->alertRechText->setText(text);
    dialogs->setAccessibleName("alertRech", text);
    dialogs->alertRechWindows1252->setVisible(bool(openAsWindows1252));
    m_openAsWindows1252 = std::move(openAsWindows1252);
    openCentred("alertRech");
}

void Main_mobile::popupFerm() { openCentred("myAlertFerm"); }

int Main_mobile::dialogRoom() const
{
    return m_host.tabHost().height() - tabBarHeight - actionBarHeight() - int(metrics.adHeight);
}

void Main_mobile::openCentred(const QString &name)
{
    dialogs->open(name);
    placeDialog(dialogs->dialog(name));
}

UndoEntry Main_mobile::textAreaState() const
{
    return {are->text(), are->selectionAnchorPosition(), are->selectionActivePosition()};
}

SavedMark Main_mobile::savedMark() const
{
    const MyViewNavigator *tab = record();
    return tab ? SavedMark{tab->save, tab->pos} : SavedMark{};
}

void Main_mobile::wireHistory()
{
    // Texts set by code come with a history step or a command; the selection moves by input,
    // which the application watches itself.
    connect(are, &TextArea::userChanged, this, &Main_mobile::snapshotChanged);
    connect(are, &TextArea::pressEnded, this, [this] { history.undoClick(textAreaState()); });
    connect(are, &TextArea::userChanged, this, [this] { applyUndoResult(history.undoChange(savedMark())); });
    connect(are, &TextArea::focusLost, this, [this] { applyUndoResult(history.undoFocusOut(textAreaState())); });
    connect(bar->btPrev, &QToolButton::clicked, this, [this] { applyUndoResult(history.prev(savedMark())); });
    connect(bar->btNext, &QToolButton::clicked, this, [this] { applyUndoResult(history.next(savedMark())); });
}

void Main_mobile::applyUndoResult(const UndoResult &result)
{
    if (result.show) {
        are->setText(result.show->txt);
        are->setFocus();
        are->selectRange(result.show->deb, result.show->fin);
    }
    if (result.colour) XMLCodeH();
    bar->btPrev->setEnabled(result.btPrev);
    bar->btNext->setEnabled(result.btNext);
    if (result.setInitial) m_host.initial = true;
    if (result.mark) {
        if (MyViewNavigator *tab = record()) {
            tab->save = result.mark->save;
            tab->pos = result.mark->pos;
        }
    }
    emit snapshotChanged();
}

void Main_mobile::wireDocumentCommands()
{
    connect(dialogs->fermYes, &QPushButton::clicked, documents, &DocumentCommands::closeAfterSaving);
    connect(dialogs->fermNo, &QPushButton::clicked, documents, [this] { documents->closeWithoutSaving(); });
    connect(dialogs->fermCancel, &QPushButton::clicked, documents, &DocumentCommands::cancelClose);
    PopUp *ferm = dialogs->dialog("myAlertFerm");
    ferm->setClosesOnOutsidePress(false);
    connect(ferm, &PopUp::outsidePress, documents, &DocumentCommands::cancelClose);
    connect(dialogs->reopenYes, &QPushButton::clicked, documents, &DocumentCommands::takeReopened);
    connect(dialogs->changedOverwrite, &QPushButton::clicked, documents, &DocumentCommands::overwriteChanged);
    connect(dialogs->changedKeepBoth, &QPushButton::clicked, documents, &DocumentCommands::keepBothChanged);
}

void Main_mobile::layoutTextArea()
{
    const int navigatorHeight = navigator() ? navigator()->height() : height() + actionBarHeight();
    are->setGeometry(0, 0, width(),
                     KeyboardRules::textAreaHeight(keys->keyboard(), navigatorHeight, actionBarHeight(),
                                                   int(metrics.adHeight), keys->keyboardHeight(), devicePixelRatioF()));
}

void Main_mobile::resizeEvent(QResizeEvent *event)
{
    View::resizeEvent(event);
    layoutTextArea();
}

void Main_mobile::resizeHandler()
{
    keys->resized();
    const Device &device = Device::current();
    metrics.applyOrientation(device);
    bar->setTitleLines(metrics.titleOnOneLine, strings.langTitre);
    bar->setSearchFieldWidth(int(metrics.langSearchSize));
    if (settings) settings->resized();
    dialogs->layOutTexts(int(metrics.vpopLab), int(metrics.gap), m_host.tabHost().width());
    // The menu's rows may be as wide as the new width allows.
    refreshMenuList();
    placeOpenDialogs();
    // Again once the layouts that the turn changed are done: only then do the dialogs' controls
    // report the sizes they take in the new orientation.
    callLater(this, [this] { placeOpenDialogs(); });
    m_host.resizeHandler();
    if (completion) callLater(completion, [this] { completion->placeAgain(); });
}

void Main_mobile::applyColourScheme()
{
    const quint32 coloBGC = m_host.so().colour("coloBGC").value_or(0);
    const EditorColours::Scheme scheme = EditorColours::scheme(coloBGC);
    display->applyScheme(coloBGC);
    // The engine's default colour is always the text colour of the area.
    if (xmlCodeHinting) xmlCodeHinting->setDefaultFormat(QColor::fromRgb(scheme.text));
    // Style sheets rather than palettes: the application's style sheet would override a palette.
    const QString background = QColor::fromRgb(scheme.background).name();
    const QString text = QColor::fromRgb(scheme.text).name();
    setStyleSheet(QStringLiteral("#Main_mobile { background: %1; }"
                                 "TextArea { background: %1; color: %2; border: none;"
                                 " font-family: 'DejaVu Sans Mono'; font-size: %3px; }")
                      .arg(background, text)
                      .arg(dp(15)));
}

void Main_mobile::creationCompleteHandler()
{
    EditorHost *host = &m_host;
    xmlCodeHinting = std::make_unique<XMLCodeHinting>([host] { return PaintBudget{host->loopMax, host->loopMaxBool}; });
    colourField = &are->colours();
    EditorColours::writeMissingDefaults(m_host.so());
    statColo();
    applyColourScheme();
    display->apply();

    SharedText startText = m_host.txt;
    tabBarHeight = m_host.tabHost().isTabBarVisible() && m_host.showTB ? m_host.tabBarHeight : 0;
    const QVariantMap snapshot = data().toMap();
    if (snapshot.contains("are")) startText = SharedText::fromVariant(snapshot.value("are")).value_or(SharedText());
    // A file opened from the open browser into a new tab.
    if (const QString file = snapshot.value("file").toString(); !file.isEmpty())
        startText = documents->openByPath(file).value_or(QString());
    history.readSnapshot(snapshot);
    bar->btPrev->setEnabled(history.btPrev());
    bar->btNext->setEnabled(history.btNext());
    are->setText(startText);
    if (snapshot.contains("deb") && snapshot.contains("fin"))
        are->selectRange(snapshot.value("deb").toInt(), snapshot.value("fin").toInt());
    rechDeb = -1;
    XMLCodeH();
    layoutTextArea();
}

void Main_mobile::XMLCodeH()
{
    // The numbers are counted across all views: the tokenizer answers whoever asked last, and a
    // late answer meant for another tab must never pass this view's check.
    static quint32 lastRequest = 0;
    rechDeb = -1;
    m_num = ++lastRequest;
    ThreadTF::open()->url(are->text(), this, m_num);
}

void Main_mobile::extNativText(const QString &payload)
{
    if (xmlCodeHinting) xmlCodeHinting->colorize(colourField, payload, this);
}

void Main_mobile::enterHandlerRet()
{
    if (rechDeb != -1 && colourField) colourField->applyFormat(rechDeb, rechFin, highlightFormat);
}

void Main_mobile::screenColoured()
{
    // The match shown stays yellow while the rest of the text is painted.
    enterHandlerRet();
}

void Main_mobile::statColo()
{
    if (!xmlCodeHinting) return;
    SettingsStore &store = m_host.so();
    const auto colour = [&store](const char *key, quint32 fallback) {
        return QColor::fromRgb(store.colour(key).value_or(fallback));
    };
    const QColor colo1 = colour("colo1", 0x5C77C8);
    for (auto slot : {XMLCodeHinting::Acc, XMLCodeHinting::Flow, XMLCodeHinting::Error, XMLCodeHinting::Pack,
                      XMLCodeHinting::Return, XMLCodeHinting::Nam, XMLCodeHinting::Lit, XMLCodeHinting::Prim,
                      XMLCodeHinting::Funct})
        xmlCodeHinting->setFormat(slot, colo1);
    xmlCodeHinting->setClassFormat(colour("colo2", 0x45A173));
    xmlCodeHinting->setStrFormat(colour("colo3", 0xA82929));
    xmlCodeHinting->setCommFormat(colour("colo4", 0x0E9E0F));
    xmlCodeHinting->setVarFormat(colour("colo5", 0x5D7DFC));
    xmlCodeHinting->setNumFormat(colour("colo6", 0xFFA400));
}

void Main_mobile::activ()
{
    m_host.nomSauve.clear();
    m_host.hasSoSave = false;
    ucAc();
    applySettingsChangedElsewhere();
    applyEditingOptions();
}

void Main_mobile::applyEditingOptions()
{
    editing = EditingOptions::read(m_host.so());
    display->apply();
    emit editingOptionsChanged();
}

void Main_mobile::applySettingsChangedElsewhere()
{
    // A view shown before its creation completes has no engine yet: nothing to check.
    SettingsStore &store = m_host.so();
    const auto background = store.colour("coloBGC");
    if (!background || !xmlCodeHinting) return;
    bool schemeChanged = false;
    if (QColor::fromRgb(*background) == xmlCodeHinting->defaultFormat().foreground().color()) {
        applyColourScheme();
        schemeChanged = true;
    }
    const std::array<std::pair<const char *, XMLCodeHinting::Slot>, 6> checks{{{"colo1", XMLCodeHinting::Acc},
        {"colo2", XMLCodeHinting::Class}, {"colo3", XMLCodeHinting::Str}, {"colo4", XMLCodeHinting::Comm},
        {"colo5", XMLCodeHinting::Var}, {"colo6", XMLCodeHinting::Num}}};
    bool coloursChanged = false;
    for (const auto &[key, slot] : checks) {
        const auto stored = store.colour(key);
        if (stored && QColor::fromRgb(*stored) != xmlCodeHinting->format(slot).foreground().color()) coloursChanged = true;
    }
    if (coloursChanged || schemeChanged) {
        statColo();
        rechDeb = -1;
        XMLCodeH();
    }
}

void Main_mobile::deactiv()
{
    // Leaving the screen ends the text area's focus: the last typing is recorded before the
    // snapshot, whatever order the window system reports the two in.
    applyUndoResult(history.undoFocusOut(textAreaState()));
    dataDeac = snapshot(history);
    setData(dataDeac);
    if (m_host.hasSoSave) m_host.onDeactiv();
    m_host.hasSoSave = true;
}

QVariantMap Main_mobile::snapshot(const UndoHistory &history) const
{
    const MyViewNavigator *navigatorRecord = record();
    QVariantMap snapshot = navigatorRecord ? recordData(*navigatorRecord) : QVariantMap{};
    snapshot["are"] = QVariant::fromValue(are->text());
    // The selection too, so that a restart puts the caret back where the user left it.
    snapshot["deb"] = are->selectionAnchorPosition();
    snapshot["fin"] = are->selectionActivePosition();
    history.writeSnapshot(snapshot);
    return snapshot;
}

QVariant Main_mobile::liveData() const
{
    // Before its creation completes the view has not taken its data in yet.
    if (!isCreationComplete()) return data();
    UndoHistory recorded = history; // the entries' texts are shared, not copied
    recorded.undoFocusOut(textAreaState());
    return snapshot(recorded);
}

QVariantMap Main_mobile::recordData(const MyViewNavigator &record)
{
    QVariantMap data{{"fileEnr", record.fileEnr}, {"save", record.save}, {"uri", record.uri},
                     {"lineBreak", record.lineBreak}, {"encoding", TextEncoding::name(record.encoding)},
                     {"diskStamp", record.diskStamp}};
    if (record.pos) data["pos"] = *record.pos;
    if (record.dir) data["dir"] = QUrl::fromLocalFile(record.dir->path()).toString();
    return data;
}

QVariantMap Main_mobile::startData(const MyViewNavigator &record, const QString &text)
{
    QVariantMap data = recordData(record);
    data["are"] = text;
    return data;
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
    // On the desktop, Ctrl+Shift+O and Ctrl+Shift+S open the folder browsers.
    if (event->modifiers() == (Qt::ControlModifier | Qt::ShiftModifier)
        && (event->key() == Qt::Key_O || event->key() == Qt::Key_S)) {
        dialogs->closeAll();
        openBrowser(m_host, event->key() == Qt::Key_O ? FolderListView::viewKind : FolderListViewSave::viewKind, are->text().toString());
        return true;
    }
    if (runCommand(KeyboardRules::command(event->key(), event->modifiers()))) return true;
    return keys->downHandler(event);
}

bool Main_mobile::runCommand(KeyboardRules::Command command)
{
    using KeyboardRules::Command;
    // A modal dialog holds every tap on the bar and the menu: it keeps these keys too.
    if (command == Command::None || keys->modalDialogShown()) return false;
    const QPointer<QWidget> focused = QApplication::focusWidget();
    const bool inOtherField = focused && focused != are
                              && (qobject_cast<QLineEdit *>(focused) || qobject_cast<PieceTextEdit *>(focused));
    // Another field keeps undo and redo for its own text.
    if ((command == Command::Undo || command == Command::Redo) && inOtherField) return false;
    // A tap on a button or the menu is a press outside the completion offers, which closes them.
    dialogs->dialog("myAlertAC")->close();
    switch (command) {
    case Command::Undo:
    case Command::Redo: {
        // The button takes the focus when pressed, which records the typing since the last
        // entry; the key records it alike and leaves the focus where it is.
        applyUndoResult(history.undoFocusOut(textAreaState()));
        (command == Command::Undo ? bar->btPrev : bar->btNext)->click();
        return true;
    }
    case Command::Search: {
        // The search button of the bar shown: in replace mode, the one of the search term,
        // which takes the focus when pressed to see whether a selection becomes the term.
        QToolButton *button = currentState() == QLatin1String("replState") ? bar->btRech2 : bar->btRech;
        if (button->focusPolicy() & Qt::ClickFocus) button->setFocus(Qt::MouseFocusReason);
        button->click();
        return true;
    }
    case Command::Save:
    case Command::GetLines:
        listChange(command == Command::Save ? MenuRows::Save : MenuRows::Lines);
        // A menu row takes the focus away, as the soft keyboard goes; typing on a hardware
        // keyboard goes on where it was, unless the command opened a dialog.
        if (focused && !QApplication::focusWidget() && keys->openDialogs().isEmpty()) focused->setFocus();
        return true;
    case Command::None:
        break;
    }
    return false;
}

void Main_mobile::closeDialogByKey(const QString &name)
{
    // Back on the close prompt is its Cancel: a close-all stops there too.
    if (name == QLatin1String("myAlertFerm")) documents->cancelClose();
    else if (PopUp *popUp = dialogs->dialog(name)) popUp->close();
}
