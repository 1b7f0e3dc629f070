#pragma once
#include "extensions/keyboard/CustomKeyboardEvent.h"

#include <QObject>
#include <QSize>
#include <QString>

// Where the bridge sends the keyboard's keys and size; the text control that owns the keyboard
// listens here.
class CustomKeyboardEventSource : public QObject
{
    Q_OBJECT
public:
    // The keyboard counts as open exactly while some control listens for its keys.
    bool hasInputListener() const;

signals:
    void input(const CustomKeyboardEvent &event);
    void customSoftKeyboardActivate(const CustomSoftKeyboardEvent &event);
};

// The program's one door to the code keyboard extension; static, alive for the whole run.
// It also remembers whether the application is in the foreground, so that a keyboard left open
// in the background goes back to its control when the application returns.
class CustomKeyboard
{
public:
    static inline const QString extensionId = QStringLiteral("com.nativeExtensions.keyboard");

    // Opens the extension and starts it with shift on (shifted) or off; later calls do nothing.
    static void init(bool shifted = true);
    static void reInit(bool shifted = true);
    static bool activityLost();
    static void restoreContext();
    static void open(const QString &lang);
    static void close();
    static QSize size2();
    // Asks for the size; it comes back as a customSoftKeyboardActivate event.
    static void size();
    static void resize();
    static bool isShifted();
    // Closes the extension and forgets the context, the event source and every pending key.
    static void dispose();

    static CustomKeyboardEventSource *extension();
    static bool isActivate();
    // The control (its keyboard part, which offers an invokable activate()) that lost the focus
    // because the application went to the background with the keyboard open.
    static QObject *focus();
    static void setFocus(QObject *control);

    // The application's life cycle, heard once init has run.
    static void applicationActivated();
    static void applicationDeactivated();

    // A burst of keys is handed on at most this many per event-loop round, and for at most
    // roundBudgetMs, the rest on the following display frames: a flood never holds the screen.
    static constexpr int keysPerRound = 64;
    static constexpr int roundBudgetMs = 6;
    static int pendingKeys();
};
