/*
 * Creates the pop-ups of an editor view from one table and fills the menu and the plain question
 * and message boxes. The table's rows drive the rest: the object name a pop-up is found by,
 * whether it opens modal, and whether openRecentred reports it to DialogPlacer. The pop-ups must
 * exist before any content is added, because the content is parented to them. Opening here sets
 * the modality but not the position, which is left to DialogPlacer.
 */
#include "EditorDialogs.h"

#include "platform/Metrics.h"
#include "views/DialogParts.h"

#include <QCoreApplication>
#include <QHBoxLayout>
#include <QScroller>
#include <QVBoxLayout>

// Each row gives the dialog, its object name, whether it opens modal, and whether it is centred
// again while open. The menu and the dialogs with false in the last column are left out of
// openRecentred, so whoever opens them has to place them.
const std::array<EditorDialogs::Frame, EditorDialogs::count> &EditorDialogs::frames()
{
    // In the order of the enum: a frame is found by its dialog's value.
    static const std::array<Frame, count> table{{
        {Dialog::Menu, "myAlert", true, false},
        {Dialog::Message, "alertRech", true, true},
        {Dialog::ClosePrompt, "myAlertFerm", true, true},
        {Dialog::ReopenPrompt, "myAlertReopen", true, true},
        {Dialog::Colours, "myAlertColo", true, true},
        {Dialog::Background, "myAlertBGC", true, true},
        {Dialog::CompletionSetting, "myAlertACP", true, true},
        {Dialog::Performance, "myAlertPerf", true, true},
        {Dialog::KeyboardSetting, "myAlertKB", true, true},
        {Dialog::GoToLine, "myAlertLign", false, true},
        {Dialog::Completions, "myAlertAC", false, false},
        {Dialog::Search, "myAlertRech", false, false},
        {Dialog::Replace, "myAlertRepl", false, false},
        {Dialog::SearchOptions, "myAlertOpts", false, false},
        {Dialog::EditingOptions, "myAlertEdit", false, true},
        {Dialog::ChangedOnDisk, "myAlertChanged", true, true},
        {Dialog::Syntax, "myAlertSyntax", false, false},
    }};
    return table;
}

// The match is exact and case-sensitive: "myAlertLign" gives Dialog::GoToLine, while an unknown or
// empty name gives nullopt.
std::optional<Dialog> EditorDialogs::named(const QString &name)
{
    for (const Frame &frame : frames())
        if (name == QLatin1String(frame.name)) return frame.dialog;
    return std::nullopt;
}

EditorDialogs::EditorDialogs(QObject *owner, QWidget *host, const EditorStrings &strings) : QObject(owner)
{
    // All pop-ups are made before the rest of the constructor runs, since menu() and dialog() are
    // used from the next statement on. The enum's value is the index, so a new dialog needs both
    // its enum value and its row in the table.
    for (const Frame &frame : frames()) m_dialogs[std::size_t(frame.dialog)] = new PopUp(host, frame.name);

    menuList = new QListWidget(menu());
    menuList->setObjectName("list");
    menuList->setAccessibleName(strings.accMenu);
    menuList->setFrameShape(QFrame::NoFrame);
    menuList->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    menuList->setVerticalScrollMode(QAbstractItemView::ScrollPerPixel);
    QScroller::grabGesture(menuList->viewport(), QScroller::LeftMouseButtonGesture);
    // The list fills the menu: its height alone is capped to the room above the banner.
    menu()->contentLayout()->setContentsMargins(0, 0, 0, 0);
    menu()->contentLayout()->addWidget(menuList);
    // Clearing on close keeps the row chosen last from showing as selected at the next opening.
    // With the list as context, Qt drops the connection when the list is destroyed.
    connect(menu(), &PopUp::closed, menuList, [this] { menuList->clearSelection(); });

    PopUp *box = dialog(Dialog::Message);
    messageText = dialogText(strings.noResult, box);
    messageButton = dialogButton(strings.ok, box);
    reopenAsWindows1252 = dialogButton(QCoreApplication::translate("Encodings", "Open as Windows-1252"), box);
    reopenAsWindows1252->setObjectName("alertRechWindows1252");
    // A hidden widget takes no room in a Qt layout, so the row shows the OK button alone until
    // this one is shown.
    reopenAsWindows1252->hide();
    box->contentLayout()->addWidget(messageText);
    box->contentLayout()->addLayout(buttonRow({reopenAsWindows1252, messageButton}));
    // The user's answer to the message, told before the box closes; any other close (Back, Menu)
    // is no answer.
    connect(messageButton, &QPushButton::clicked, this, [this, box] {
        emit messageAnswered();
        box->close();
    });
    // A press outside the box counts as the same answer as the OK button.
    connect(box, &PopUp::outsidePress, this, &EditorDialogs::messageAnswered);

    PopUp *closePrompt = dialog(Dialog::ClosePrompt);
    closeText = dialogText(strings.saveBeforeQuitting, closePrompt);
    closeYes = dialogButton(strings.yes, closePrompt);
    closeNo = dialogButton(strings.no, closePrompt);
    closeCancel = dialogButton(strings.cancel, closePrompt);
    closePrompt->contentLayout()->addWidget(closeText);
    closePrompt->contentLayout()->addLayout(buttonRow({closeYes, closeNo, closeCancel}));

    PopUp *reopen = dialog(Dialog::ReopenPrompt);
    reopenYes = dialogButton(strings.yes, reopen);
    reopenNo = dialogButton(strings.no, reopen);
    reopenText = dialogText(strings.reopenQuestion, reopen);
    reopen->contentLayout()->addWidget(reopenText);
    reopen->contentLayout()->addLayout(buttonRow({reopenYes, reopenNo}));
    connect(reopenNo, &QPushButton::clicked, reopen, &PopUp::close);

    PopUp *changed = dialog(Dialog::ChangedOnDisk);
    changedText = dialogText(strings.changedOnDisk, changed);
    changedOverwrite = dialogButton(strings.overwrite, changed);
    changedKeepBoth = dialogButton(strings.keepBoth, changed);
    changedCancel = dialogButton(strings.cancel, changed);
    changed->contentLayout()->addWidget(changedText);
    changed->contentLayout()->addLayout(buttonRow({changedOverwrite, changedKeepBoth, changedCancel}));
    connect(changedCancel, &QPushButton::clicked, changed, &PopUp::close);

    // The features that fill the other dialogs may name them more precisely (the completion
    // list names its own).
    const std::pair<Dialog, QString> roles[]{
        {Dialog::Menu, strings.accMenu},
        {Dialog::Message, strings.noResult},
        {Dialog::ClosePrompt, strings.saveBeforeQuitting},
        {Dialog::ReopenPrompt, strings.reopenQuestion},
        {Dialog::ChangedOnDisk, strings.changedOnDisk},
        {Dialog::Colours, strings.colour},
        {Dialog::Background, strings.backgroundColour},
        {Dialog::CompletionSetting, strings.menuLabels.value(8)},
        {Dialog::Performance, strings.performanceHeading},
        {Dialog::KeyboardSetting, strings.menuLabels.value(10)},
        {Dialog::GoToLine, strings.line},
        {Dialog::Search, strings.accSearchField},
        {Dialog::Replace, strings.accReplaceField},
    };
    // Completions, SearchOptions, EditingOptions and Syntax get no name in this loop. The labels
    // read with value(8) and value(10) depend on the order of the menu's labels: moving an entry
    // there changes these names, and a list too short gives an empty one.
    for (const auto &[which, role] : roles) setAccessibleName(which, role);
}

void EditorDialogs::setAccessibleName(Dialog which, const QString &headingOrMessage)
{
    if (PopUp *popUp = dialog(which)) popUp->setAccessibleName(headingOrMessage);
}

void EditorDialogs::layOutTexts(int dialogWidth, int gap, int hostWidth)
{
    for (Dialog which : {Dialog::Message, Dialog::ClosePrompt, Dialog::ReopenPrompt, Dialog::ChangedOnDisk}) {
        PopUp *popUp = dialog(which);
        popUp->contentLayout()->setSpacing(gap);
        const QMargins margins = popUp->contentLayout()->contentsMargins();
        // On a narrow screen the text takes what is left beside the dialog's margins, keeping a
        // gap to the screen's edges.
        const int room = hostWidth - margins.left() - margins.right() - 2 * gap;
        // With a dialogWidth of 400, a host 360 wide, margins of 20 and a gap of 10, room is 360 -
        // 40 - 20 = 300 and the text gets 300. A host without a width yet makes room negative, and
        // the full dialogWidth is kept.
        const int width = room > 0 ? std::min(dialogWidth, room) : dialogWidth;
        // All four labels are tried on each pop-up; the ancestor test picks the one that belongs
        // to it.
        for (QLabel *text : {messageText, closeText, reopenText, changedText})
            if (popUp->isAncestorOf(text)) text->setFixedWidth(std::max(0, width));
        // Fitting comes last, so that the new spacing and text width both count in the size.
        if (popUp->isOpen()) popUp->fitContent();
    }
}

// The pop-ups are deleted here explicitly, and the menu's list goes with the menu as its child.
EditorDialogs::~EditorDialogs()
{
    for (PopUp *popUp : m_dialogs) delete popUp;
}

QList<PopUp *> EditorDialogs::all() const
{
    QList<PopUp *> result;
    for (const Frame &frame : frames()) result << dialog(frame.dialog);
    return result;
}

// Returns a list of its own, so that callers can move or fit the pop-ups while walking it.
// DialogPlacer relies on the open check to leave closed dialogs alone.
QList<PopUp *> EditorDialogs::openRecentred() const
{
    QList<PopUp *> result;
    for (const Frame &frame : frames())
        if (frame.recentred && dialog(frame.dialog)->isOpen()) result << dialog(frame.dialog);
    return result;
}

void EditorDialogs::closeAll()
{
    for (PopUp *popUp : all()) popUp->close();
}

// The modality comes from the table: Colours opens modal, GoToLine does not, so the view stays
// usable beside it. Use DialogPlacer::openCentred for a dialog that should also be fitted and
// centred.
void EditorDialogs::open(Dialog which)
{
    if (PopUp *popUp = dialog(which)) popUp->open(frame(which).modal);
}
