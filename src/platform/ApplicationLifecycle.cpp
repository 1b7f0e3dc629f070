/*
 * Gathers window events, the application's focus state and the X11 iconic watch into one active or
 * inactive state. Each source reports through observe to m_foreground, and setActive emits a
 * signal only when the state really changes. Invoke requests are queued until
 * startDeliveringInvokes and emitted directly from then on. Termination signals travel over a
 * socket pair into the event loop, where the window is closed like any other.
 */
#include "ApplicationLifecycle.h"

#include "platform/EventServices.h"
#include "platform/X11IconicWatch.h"

#include <QCoreApplication>
#include <QDesktopServices>
#include <QEvent>
#include <QGuiApplication>
#include <QWindow>
#include <QSocketNotifier>

#include <csignal>
#include <sys/socket.h>
#include <unistd.h>

namespace {
int signalPipe[2] = {-1, -1};
QPointer<ApplicationLifecycle> currentLifecycle;

void onTerminationSignal(int)
{
    // A signal handler may call only async-signal-safe functions, which rules out nearly all of
    // Qt; write is one of them.
    const char byte = 1;
    [[maybe_unused]] const auto written = ::write(signalPipe[1], &byte, 1);
}
}

ApplicationLifecycle::ApplicationLifecycle(QWidget *window, const QString &ownScheme)
    : QObject(window), m_window(window), m_ownScheme(ownScheme)
{
    window->installEventFilter(this);
    currentLifecycle = this;
    connect(qGuiApp, &QGuiApplication::applicationStateChanged, this, [this](Qt::ApplicationState state) {
        observe(state == Qt::ApplicationActive ? Foreground::Focused : Foreground::Unfocused);
    });
    m_iconicWatch = std::make_unique<X11IconicWatch>(window, [this](bool iconic) {
        observe(iconic ? Foreground::Iconic : Foreground::NotIconic);
    });
}

ApplicationLifecycle::~ApplicationLifecycle() = default;

void ApplicationLifecycle::observe(Foreground::Signal signal)
{
    if (m_foreground.observe(signal)) setActive(m_foreground.inForeground());
}

ApplicationLifecycle *ApplicationLifecycle::current() { return currentLifecycle; }

void ApplicationLifecycle::setActive(bool active)
{
    // Several sources can report the same change, for instance a close followed by a hide; only
    // the first one emits.
    if (m_active == active) return;
    m_active = active;
    if (active) emit activated();
    else emit deactivated();
}

void ApplicationLifecycle::invoke(const QStringList &arguments)
{
    if (!m_deliveringInvokes) {
        m_pendingInvokes << arguments;
        return;
    }
    emit invokeRequested(arguments);
}

void ApplicationLifecycle::startDeliveringInvokes()
{
    m_deliveringInvokes = true;
    // The queue is emptied before the first emit, so a handler that calls invoke cannot alter the
    // list being walked. As the flag is already set, such a request is emitted at once, ahead of
    // those still pending here.
    const auto pending = std::exchange(m_pendingInvokes, {});
    for (const QStringList &arguments : pending) emit invokeRequested(arguments);
}

void ApplicationLifecycle::openAddress(const QUrl &address)
{
    // QUrl turns schemes into lower case, so m_ownScheme has to be in lower case to match.
    if (address.scheme() == m_ownScheme) {
        // Deferred, so that the handler does not run inside the caller of openAddress.
        callLater(this, [this, address] { invoke({address.toString()}); });
        return;
    }
    QDesktopServices::openUrl(address);
}

void ApplicationLifecycle::exit()
{
    emit exiting();
    QCoreApplication::exit(0);
}

bool ApplicationLifecycle::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == m_window) {
        switch (event->type()) {
        case QEvent::WindowStateChange:
            observe(m_window->isMinimized() ? Foreground::Minimised : Foreground::Restored);
            break;
        case QEvent::Hide:
            observe(Foreground::Hidden);
            break;
        case QEvent::Show:
            // The native window exists from now on: its exposure tells when it is unmapped.
            if (QWindow *native = m_window->windowHandle(); native && native != m_watchedWindow) {
                // Remembered so that a later show does not install the filter again, while a new
                // native window gets its own.
                m_watchedWindow = native;
                native->installEventFilter(this);
            }
            observe(m_window->isMinimized() ? Foreground::Minimised : Foreground::Restored);
            observe(Foreground::Shown);
            break;
        case QEvent::WindowActivate:
            // Also when the program already had the focus in another of its windows (the splash).
            observe(Foreground::Focused);
            break;
        case QEvent::Close:
            // Goes straight to setActive, so deactivated is emitted while the close event is still
            // on its way to the window.
            setActive(false);
            break;
        default:
            break;
        }
    } else if (watched == m_watchedWindow && event->type() == QEvent::Expose) {
        observe(m_watchedWindow->isExposed() ? Foreground::Exposed : Foreground::Unexposed);
    }
    // Events are only observed here; the base class lets them through to their target.
    return QObject::eventFilter(watched, event);
}

void ApplicationLifecycle::closeWindowOnTerminationSignals()
{
    // A descriptor of 0 or more means the pair is already set up, so a second call changes
    // nothing.
    if (signalPipe[0] >= 0 || ::socketpair(AF_UNIX, SOCK_STREAM, 0, signalPipe) != 0) return;
    auto *notifier = new QSocketNotifier(signalPipe[0], QSocketNotifier::Read, this);
    connect(notifier, &QSocketNotifier::activated, this, [this] {
        char byte;
        // Takes the byte out of the socket; left there, it would keep the notifier firing.
        [[maybe_unused]] const auto read = ::read(signalPipe[0], &byte, 1);
        if (m_window) m_window->close();
    });
    struct sigaction action = {};
    action.sa_handler = onTerminationSignal;
    sigemptyset(&action.sa_mask);
    // System calls interrupted by the signal are resumed where possible instead of failing with
    // EINTR.
    action.sa_flags = SA_RESTART;
    for (int signal : {SIGTERM, SIGINT, SIGHUP}) sigaction(signal, &action, nullptr);
}
