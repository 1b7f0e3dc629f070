#include "ApplicationLifecycle.h"

#include "platform/EventServices.h"

#include <QCoreApplication>
#include <QDesktopServices>
#include <QEvent>

ApplicationLifecycle::ApplicationLifecycle(QWidget *window, const QString &ownScheme)
    : QObject(window), m_window(window), m_ownScheme(ownScheme)
{
    window->installEventFilter(this);
}

void ApplicationLifecycle::setActive(bool active)
{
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
    const auto pending = std::exchange(m_pendingInvokes, {});
    for (const QStringList &arguments : pending) emit invokeRequested(arguments);
}

void ApplicationLifecycle::openAddress(const QUrl &address)
{
    if (address.scheme() == m_ownScheme) {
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
            setActive(!m_window->isMinimized());
            break;
        case QEvent::Hide:
            setActive(false);
            break;
        case QEvent::Show:
            setActive(!m_window->isMinimized());
            break;
        case QEvent::Close:
            setActive(false);
            break;
        default:
            break;
        }
    }
    return QObject::eventFilter(watched, event);
}
