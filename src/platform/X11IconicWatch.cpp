/*
 * Filters the application's raw X11 events for changes of one window's WM_STATE and passes the new
 * state to a callback. The constructor sets m_connection and installs the filter only once it has
 * both an X11 connection and the atom, so the destructor takes a set m_connection to mean there is
 * a filter to remove. The filter sees events of other kinds and windows too, so it discards those
 * before it asks the server for the value.
 */
#include "X11IconicWatch.h"

#include <QCoreApplication>
#include <QGuiApplication>

#include <xcb/xcb.h>

#include <cstdlib>
#include <memory>

namespace {
constexpr quint32 iconicState = 3; // ICCCM IconicState
constexpr quint32 normalState = 1;
}

X11IconicWatch::X11IconicWatch(QWidget *window, std::function<void(bool)> changed)
    : m_window(window), m_changed(std::move(changed))
{
    const auto *x11 = qGuiApp ? qGuiApp->nativeInterface<QNativeInterface::QX11Application>() : nullptr;
    if (!x11 || !x11->connection()) return;
    auto *connection = x11->connection();
    const char name[] = "WM_STATE";
    // The length leaves out the terminating null: 9 - 1 = 8. The 0 before it has the atom created
    // if it does not exist yet.
    const std::unique_ptr<xcb_intern_atom_reply_t, decltype(&std::free)> atom(
        xcb_intern_atom_reply(connection, xcb_intern_atom(connection, 0, sizeof name - 1, name), nullptr), &std::free);
    if (!atom) return;
    m_connection = connection;
    m_wmState = atom->atom;
    QCoreApplication::instance()->installNativeEventFilter(this);
}

X11IconicWatch::~X11IconicWatch()
{
    if (m_connection && QCoreApplication::instance()) QCoreApplication::instance()->removeNativeEventFilter(this);
}

bool X11IconicWatch::nativeEventFilter(const QByteArray &eventType, void *message, qintptr *)
{
    if (eventType != "xcb_generic_event_t") return false;
    const auto *event = static_cast<const xcb_generic_event_t *>(message);
    // The top bit marks events sent by another client: 156 & 0x7f is 28, a property notify as
    // well.
    if ((event->response_type & 0x7f) != XCB_PROPERTY_NOTIFY) return false;
    const auto *property = reinterpret_cast<const xcb_property_notify_event_t *>(event);
    // The window's id is asked only when the event is about WM_STATE: asking creates the native window.
    if (property->atom != m_wmState || property->state != XCB_PROPERTY_NEW_VALUE || !m_window->testAttribute(Qt::WA_WState_Created)
        || property->window != m_window->winId())
        return false;
    auto *connection = static_cast<xcb_connection_t *>(m_connection);
    // The event names the property but not its value, so this waits for a server round trip.
    const std::unique_ptr<xcb_get_property_reply_t, decltype(&std::free)> reply(
        xcb_get_property_reply(connection, xcb_get_property(connection, 0, property->window, m_wmState, m_wmState, 0, 2),
                               nullptr),
        &std::free);
    // A property deleted meanwhile, or of another type, comes back with no value bytes.
    if (!reply || reply->format != 32 || xcb_get_property_value_length(reply.get()) < 4) return false;
    const quint32 state = *static_cast<const quint32 *>(xcb_get_property_value(reply.get()));
    // Other states, such as withdrawn (0), call nothing.
    if (state == iconicState) m_changed(true);
    else if (state == normalState) m_changed(false);
    return false;
}
