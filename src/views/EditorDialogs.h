#pragma once
#include "platform/PopUp.h"
#include "views/EditorStrings.h"

#include <QLabel>
#include <QListWidget>
#include <QPointer>
#include <QPushButton>
#include <map>

// The dialogs of an editor view, by name, with the frame each of them has: modality, whether it is
// kept centred, and its fixed controls. What the settings and search dialogs hold comes with their
// features.
class EditorDialogs : public QObject
{
    Q_OBJECT
public:
    struct Frame
    {
        const char *name;
        bool modal;
        bool recentred;
    };
    static const std::vector<Frame> &frames();

    // The dialogs open over host; they belong to owner and go with it.
    EditorDialogs(QObject *owner, QWidget *host, const EditorStrings &strings);
    ~EditorDialogs() override;

    PopUp *dialog(const QString &name) const;
    bool isModal(const QString &name) const;
    bool isRecentred(const QString &name) const;
    QList<PopUp *> all() const;
    QList<PopUp *> openRecentred() const;
    void closeAll();

    // Opens a dialog with its own modality.
    void open(const QString &name);
    // Names a dialog for screen readers: by its heading or message, in the current language (never
    // by the identifier in the code). Each dialog starts with the name of its role.
    void setAccessibleName(const QString &name, const QString &headingOrMessage);
    // Lays the message texts out vpopLab wide (as far as the host's width allows) with the gap
    // spacing: at start-up and whenever the device turns.
    void layOutTexts(int vpopLab, int gap, int hostWidth);

    // The menu and its list.
    PopUp *myAlert() const { return dialog("myAlert"); }
    QListWidget *list;
    // The message box: its text is the view's langNoResult.
    QLabel *alertRechText;
    QPushButton *alertRechButton;
    QPushButton *alertRechWindows1252; // shown for a document refused as not UTF-8
    // The close prompt and the reopen prompt.
    QLabel *fermText;
    QPushButton *fermYes, *fermNo, *fermCancel;
    QLabel *reopenText;
    QPushButton *reopenYes, *reopenNo;
    // The question before a save writes over a file another program changed.
    QLabel *changedText;
    QPushButton *changedOverwrite, *changedKeepBoth, *changedCancel;

signals:
    // A press on the message box's button or outside it, before the box closes.
    void messageAnswered();

private:
    PopUp *add(QWidget *host, const Frame &frame);
    std::map<QString, QPointer<PopUp>> m_dialogs; // children of the host, which may go first
};
