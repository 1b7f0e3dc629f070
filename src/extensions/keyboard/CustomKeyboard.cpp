/*
 * Bridges the code keyboard extension to whichever control listens on extension(), with all state
 * in one static object. Status messages enter at onStatus; keys pass through a queue that
 * drainPending empties in rounds limited by count and time, while sizes are emitted at once. When
 * a round ends with keys left, endRound books one display frame to go on draining. init has to
 * come first, since calls without a context do nothing and answer with an empty value. dispose
 * drops the context, the source and the queue.
 */
#include "CustomKeyboard.h"

#include "platform/ApplicationLifecycle.h"
#include "platform/EventServices.h"
#include "platform/ExtensionContext.h"
#include "platform/FrameTicker.h"

#include <QElapsedTimer>
#include <QMetaMethod>
#include <QPointer>
#include <deque>
#include <memory>

Q_LOGGING_CATEGORY(lcKeyboard, "kordane.keyboard")

bool CustomKeyboardEventSource::hasInputListener() const
{
    return isSignalConnected(QMetaMethod::fromSignal(&CustomKeyboardEventSource::input));
}

namespace {
struct KeyboardState
{
    std::unique_ptr<ExtensionContext> context;
    std::unique_ptr<CustomKeyboardEventSource> extension;
    QMetaObject::Connection activated, deactivated;
    bool isActivate = true;
    // A QPointer, so it reads as null once the control is destroyed.
    QPointer<QObject> focus;

    // Keys waiting to be handed on, and the round now handing them.
    std::deque<QString> pending;
    bool roundOpen = false;
    int roundKeys = 0;
    QElapsedTimer roundClock;
    QMetaObject::Connection frame;
};

KeyboardState &state()
{
    static KeyboardState keyboard;
    return keyboard;
}

QVariant call(const QString &function, const QVariantList &args = {})
{
    return state().context ? state().context->call(function, args) : QVariant();
}

void deliver(const QString &code)
{
    emit CustomKeyboard::extension()->input({CustomKeyboardEvent::INPUT, code});
}

void drainPending();

// A round ends with the event-loop pass that began it; what is left waits for the next frame,
// so that the screen is painted in between.
void endRound()
{
    KeyboardState &s = state();
    s.roundOpen = false;
    // An existing frame connection means a continuation is already booked; a second one would
    // drain twice in a frame.
    if (s.pending.empty() || s.frame) return;
    s.frame = FrameTicker::instance().listen(CustomKeyboard::extension(), [] {
        // Left connected, this would run again on later frames. It is cleared before draining so
        // that endRound can book the next frame.
        QObject::disconnect(state().frame);
        state().frame = {};
        drainPending();
    });
}

bool roundHasRoom()
{
    KeyboardState &s = state();
    if (!s.roundOpen) {
        s.roundOpen = true;
        s.roundKeys = 0;
        s.roundClock.start();
        // endRound runs later, so keys that arrive before it share this round's count and clock
        // rather than getting a fresh allowance.
        callLater(CustomKeyboard::extension(), endRound);
    }
    // With 100 keys queued, at most 64 go out in this round and at least 36 wait.
    return s.roundKeys < CustomKeyboard::keysPerRound && s.roundClock.elapsed() < CustomKeyboard::roundBudgetMs;
}

void drainPending()
{
    KeyboardState &s = state();
    while (!s.pending.empty() && roundHasRoom()) {
        // Copied and popped before delivery, as a listener may call close() and clear the queue
        // while it handles the key.
        const QString code = s.pending.front();
        s.pending.pop_front();
        ++s.roundKeys;
        deliver(code);
    }
}

void onInput(const QString &code)
{
    KeyboardState &s = state();
    // Queued behind any waiting keys, so a new key cannot overtake older ones.
    s.pending.push_back(code);
    drainPending();
}

void onStatus(const QString &code, const QString &text)
{
    if (code == QLatin1String("INPUT")) {
        onInput(text);
    } else if (code == QLatin1String("SIZE")) {
        const auto size = CustomSoftKeyboardEvent::parseSize(text);
        if (!size) return;
        emit CustomKeyboard::extension()->customSoftKeyboardActivate(
            {CustomSoftKeyboardEvent::CUSTOM_SOFT_KEYBOARD_ACTIVATE, size->width(), size->height()});
    } else if (code == QLatin1String("LOG")) {
        qCDebug(lcKeyboard) << text;
    }
}
}

void CustomKeyboard::init(bool shifted)
{
    KeyboardState &s = state();
    if (s.context) return;
    s.context = ExtensionContext::create(extensionId);
    // Connected before keyboardInit, so that a status sent during that call is heard.
    QObject::connect(s.context.get(), &ExtensionContext::status, extension(), onStatus);
    call(QStringLiteral("keyboardInit"), {shifted ? QStringLiteral("true") : QStringLiteral("false")});
    if (ApplicationLifecycle *lifecycle = ApplicationLifecycle::current()) {
        s.activated = QObject::connect(lifecycle, &ApplicationLifecycle::activated, extension(), applicationActivated);
        s.deactivated =
            QObject::connect(lifecycle, &ApplicationLifecycle::deactivated, extension(), applicationDeactivated);
    }
}

void CustomKeyboard::reInit(bool shifted)
{
    call(QStringLiteral("keyboardInit"), {shifted ? QStringLiteral("true") : QStringLiteral("false")});
}

bool CustomKeyboard::activityLost() { return call(QStringLiteral("keyboardActivityLost")).toBool(); }
void CustomKeyboard::restoreContext() { call(QStringLiteral("keyboardRestoreContext")); }
void CustomKeyboard::open(const QString &lang) { call(QStringLiteral("keyboardOpen"), {lang}); }

void CustomKeyboard::close()
{
    // Keys typed before the close belong to the control that is letting the keyboard go.
    state().pending.clear();
    call(QStringLiteral("keyboardClose"));
}

QSize CustomKeyboard::size2()
{
    const QVariant answer = call(QStringLiteral("keyboardSize2"));
    // An invalid size tells that there is no context or no usable answer.
    return answer.canConvert<QSize>() ? answer.toSize() : QSize();
}

void CustomKeyboard::size() { call(QStringLiteral("keyboardSize")); }
void CustomKeyboard::resize() { call(QStringLiteral("keyboardResize")); }
bool CustomKeyboard::isShifted() { return call(QStringLiteral("keyboardMaj")).toBool(); }

void CustomKeyboard::dispose()
{
    KeyboardState &s = state();
    if (s.context) s.context->dispose();
    QObject::disconnect(s.activated);
    QObject::disconnect(s.deactivated);
    QObject::disconnect(s.frame);
    s.frame = {};
    s.context.reset();
    // Destroying the source also ends the connections made to its signals; listeners must fetch
    // extension() again and reconnect.
    s.extension.reset();
    s.pending.clear();
    s.roundOpen = false;
    s.isActivate = true;
    s.focus.clear();
}

CustomKeyboardEventSource *CustomKeyboard::extension()
{
    if (!state().extension) state().extension = std::make_unique<CustomKeyboardEventSource>();
    return state().extension.get();
}

bool CustomKeyboard::isActivate() { return state().isActivate; }
QObject *CustomKeyboard::focus() { return state().focus; }
void CustomKeyboard::setFocus(QObject *control) { state().focus = control; }
int CustomKeyboard::pendingKeys() { return int(state().pending.size()); }

void CustomKeyboard::applicationActivated()
{
    state().isActivate = true;
    // The focus stays set, so a later activation calls the same control again until setFocus or
    // dispose changes it.
    if (QObject *control = state().focus) QMetaObject::invokeMethod(control, "activate");
}

void CustomKeyboard::applicationDeactivated() { state().isActivate = false; }
