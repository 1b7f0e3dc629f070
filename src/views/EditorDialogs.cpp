#include "EditorDialogs.h"

#include "platform/Metrics.h"
#include "views/DialogParts.h"

#include <QCoreApplication>
#include <QHBoxLayout>
#include <QScroller>
#include <QVBoxLayout>

const std::vector<EditorDialogs::Frame> &EditorDialogs::frames()
{
    static const std::vector<Frame> table{
        {"myAlert", true, false},      {"alertRech", true, true},    {"myAlertFerm", true, true},
        {"myAlertReopen", true, true}, {"myAlertColo", true, true},  {"myAlertBGC", true, true},
        {"myAlertACP", true, true},    {"myAlertPerf", true, true},  {"myAlertKB", true, true},
        {"myAlertLign", false, true},  {"myAlertAC", false, false},  {"myAlertRech", false, false},
        {"myAlertRepl", false, false}, {"myAlertOpts", false, false}, {"myAlertEdit", false, true},
        {"myAlertChanged", true, true},  {"myAlertSyntax", false, false},
    };
    return table;
}


EditorDialogs::EditorDialogs(QObject *owner, QWidget *host, const EditorStrings &strings) : QObject(owner)
{
    for (const Frame &frame : frames()) add(host, frame);

    list = new QListWidget(myAlert());
    list->setObjectName("list");
    list->setAccessibleName(strings.accMenu);
    list->setFrameShape(QFrame::NoFrame);
    list->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    list->setVerticalScrollMode(QAbstractItemView::ScrollPerPixel);
    QScroller::grabGesture(list->viewport(), QScroller::LeftMouseButtonGesture);
    // The list fills the menu: its height alone is capped to the room above the banner.
    myAlert()->contentLayout()->setContentsMargins(0, 0, 0, 0);
    myAlert()->contentLayout()->addWidget(list);
    connect(myAlert(), &PopUp::closed, list, [this] { list->clearSelection(); });

    PopUp *box = dialog("alertRech");
    alertRechText = dialogText(strings.langNoResult, box);
    alertRechButton = dialogButton(strings.langOk, box);
    alertRechWindows1252 = dialogButton(QCoreApplication::translate("Encodings", "Open as Windows-1252"), box);
    alertRechWindows1252->setObjectName("alertRechWindows1252");
    alertRechWindows1252->hide();
    box->contentLayout()->addWidget(alertRechText);
    box->contentLayout()->addLayout(buttonRow({alertRechWindows1252, alertRechButton}));
    // The user's answer to the message, told before the box closes; any other close (Back, Menu)
    // is no answer.
    connect(alertRechButton, &QPushButton::clicked, this, [this, box] {
        emit messageAnswered();
        box->close();
    });
    connect(box, &PopUp::outsidePress, this, &EditorDialogs::messageAnswered);

    PopUp *ferm = dialog("myAlertFerm");
    fermText = dialogText(strings.langApp, ferm);
    fermYes = dialogButton(strings.langOui, ferm);
    fermNo = dialogButton(strings.langNon, ferm);
    fermCancel = dialogButton(strings.langCancel, ferm);
    ferm->contentLayout()->addWidget(fermText);
    ferm->contentLayout()->addLayout(buttonRow({fermYes, fermNo, fermCancel}));

    PopUp *reopen = dialog("myAlertReopen");
    reopenYes = dialogButton(strings.langOui, reopen);
    reopenNo = dialogButton(strings.langNon, reopen);
    reopenText = dialogText(strings.langReopen, reopen);
    reopen->contentLayout()->addWidget(reopenText);
    reopen->contentLayout()->addLayout(buttonRow({reopenYes, reopenNo}));
    connect(reopenNo, &QPushButton::clicked, reopen, &PopUp::close);

    PopUp *changed = dialog("myAlertChanged");
    changedText = dialogText(strings.langChanged, changed);
    changedOverwrite = dialogButton(strings.langOverwrite, changed);
    changedKeepBoth = dialogButton(strings.langKeepBoth, changed);
    changedCancel = dialogButton(strings.langCancel, changed);
    changed->contentLayout()->addWidget(changedText);
    changed->contentLayout()->addLayout(buttonRow({changedOverwrite, changedKeepBoth, changedCancel}));
    connect(changedCancel, &QPushButton::clicked, changed, &PopUp::close);

    // The features that fill the other dialogs may name them more precisely (the completion
    // list names its own).
    const std::pair<const char *, QString> roles[]{
        {"myAlert", strings.accMenu},          {"alertRech", strings.langNoResult},
        {"myAlertFerm", strings.langApp},      {"myAlertReopen", strings.langReopen},
        {"myAlertChanged", strings.langChanged},
        {"myAlertColo", strings.langColo},     {"myAlertBGC", strings.langNouvDef},
        {"myAlertACP", strings.menuLabels.value(8)}, {"myAlertPerf", strings.langPerf},
        {"myAlertKB", strings.menuLabels.value(10)}, {"myAlertLign", strings.langLigne},
        {"myAlertRech", strings.accSearchField},
        {"myAlertRepl", strings.accReplaceField},
    };
    for (const auto &[name, role] : roles) setAccessibleName(name, role);
}

void EditorDialogs::setAccessibleName(const QString &name, const QString &headingOrMessage)
{
    if (PopUp *popUp = dialog(name)) popUp->setAccessibleName(headingOrMessage);
}

void EditorDialogs::layOutTexts(int vpopLab, int gap, int hostWidth)
{
    for (const char *name : {"alertRech", "myAlertFerm", "myAlertReopen", "myAlertChanged"}) {
        PopUp *popUp = dialog(name);
        popUp->contentLayout()->setSpacing(gap);
        const QMargins margins = popUp->contentLayout()->contentsMargins();
        // On a narrow screen the text takes what is left beside the dialog's margins, keeping a
        // gap to the screen's edges.
        const int room = hostWidth - margins.left() - margins.right() - 2 * gap;
        const int width = room > 0 ? std::min(vpopLab, room) : vpopLab;
        for (QLabel *text : {alertRechText, fermText, reopenText, changedText})
            if (popUp->isAncestorOf(text)) text->setFixedWidth(std::max(0, width));
        if (popUp->isOpen()) popUp->fitContent();
    }
}

EditorDialogs::~EditorDialogs()
{
    for (const auto &[name, popUp] : m_dialogs) delete popUp;
}

PopUp *EditorDialogs::add(QWidget *host, const Frame &frame)
{
    auto *popUp = new PopUp(host, frame.name);
    m_dialogs[frame.name] = popUp;
    return popUp;
}

PopUp *EditorDialogs::dialog(const QString &name) const
{
    const auto found = m_dialogs.find(name);
    return found == m_dialogs.end() ? nullptr : found->second;
}

bool EditorDialogs::isModal(const QString &name) const
{
    for (const Frame &frame : frames())
        if (name == frame.name) return frame.modal;
    return false;
}

bool EditorDialogs::isRecentred(const QString &name) const
{
    for (const Frame &frame : frames())
        if (name == frame.name) return frame.recentred;
    return false;
}

QList<PopUp *> EditorDialogs::all() const
{
    QList<PopUp *> result;
    for (const Frame &frame : frames()) result << dialog(frame.name);
    return result;
}

QList<PopUp *> EditorDialogs::openRecentred() const
{
    QList<PopUp *> result;
    for (const Frame &frame : frames())
        if (frame.recentred && dialog(frame.name)->isOpen()) result << dialog(frame.name);
    return result;
}

void EditorDialogs::closeAll()
{
    for (PopUp *popUp : all()) popUp->close();
}

void EditorDialogs::open(const QString &name)
{
    if (PopUp *popUp = dialog(name)) popUp->open(isModal(name));
}
