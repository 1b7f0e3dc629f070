#pragma once
#include "platform/PopUp.h"
#include "views/EditorStrings.h"

#include <QLabel>
#include <QListWidget>
#include <QPointer>
#include <QPushButton>
#include <array>
#include <optional>

// The dialogs of an editor view.
enum class Dialog {
    Menu,
    Message,
    ClosePrompt,
    ReopenPrompt,
    Colours,
    Background,
    CompletionSetting,
    Performance,
    KeyboardSetting,
    GoToLine,
    Completions,
    Search,
    Replace,
    SearchOptions,
    EditingOptions,
    ChangedOnDisk,
    Syntax,
    Count
};

// The dialogs of an editor view with the frame each of them has: its object name, modality,
// whether it is kept centred, and its fixed controls. What the settings and search dialogs hold
// comes with their features.
class EditorDialogs : public QObject
{
    Q_OBJECT
public:
    struct Frame
    {
        Dialog dialog;
        const char *name; // the object name
        bool modal;
        bool recentred;
    };
    static constexpr std::size_t count = std::size_t(Dialog::Count);
    static const std::array<Frame, count> &frames();
    static const Frame &frame(Dialog dialog) { return frames()[std::size_t(dialog)]; }
    // The dialog of an object name (as the keyboard's rules name the dialogs on screen).
    static std::optional<Dialog> named(const QString &name);

    // The dialogs open over host; they belong to owner and go with it.
    EditorDialogs(QObject *owner, QWidget *host, const EditorStrings &strings);
    ~EditorDialogs() override;

    PopUp *dialog(Dialog dialog) const { return m_dialogs[std::size_t(dialog)]; }
    QList<PopUp *> all() const;
    QList<PopUp *> openRecentred() const;
    void closeAll();

    // Opens a dialog with its own modality.
    void open(Dialog dialog);
    // Names a dialog for screen readers: by its heading or message, in the current language (never
    // by the identifier in the code). Each dialog starts with the name of its role.
    void setAccessibleName(Dialog dialog, const QString &headingOrMessage);
    // Lays the message texts out dialogWidth wide (as far as the host's width allows) with the gap
    // spacing: at start-up and whenever the device turns.
    void layOutTexts(int dialogWidth, int gap, int hostWidth);

    // The menu and its list.
    PopUp *menu() const { return dialog(Dialog::Menu); }
    QListWidget *menuList;
    // The message box: its text is the last message shown.
    QLabel *messageText;
    QPushButton *messageButton;
    QPushButton *reopenAsWindows1252; // shown for a document refused as not UTF-8
    // The close prompt and the reopen prompt.
    QLabel *closeText;
    QPushButton *closeYes, *closeNo, *closeCancel;
    QLabel *reopenText;
    QPushButton *reopenYes, *reopenNo;
    // The question before a save writes over a file another program changed.
    QLabel *changedText;
    QPushButton *changedOverwrite, *changedKeepBoth, *changedCancel;

signals:
    // A press on the message box's button or outside it, before the box closes.
    void messageAnswered();

private:
    std::array<QPointer<PopUp>, count> m_dialogs; // children of the host, which may go first
};
