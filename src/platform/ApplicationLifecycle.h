#pragma once
#include "platform/Foreground.h"

#include <QObject>
#include <QPointer>
#include <QStringList>
#include <QUrl>
#include <QWidget>
#include <memory>

class X11IconicWatch;

// The application's life on the desktop, told as a phone would tell it: the window minimised
// (however the window manager says so), hidden or unmapped, or the program losing the focus
// to another program, is the program going to the background (deactivated, once per trip);
// brought back it is activated, and closing the window first deactivates it. Invoke requests
// (documents handed to the program) wait until a handler is ready for them.
class ApplicationLifecycle : public QObject
{
    Q_OBJECT
public:
    ApplicationLifecycle(QWidget *window, const QString &ownScheme);
    ~ApplicationLifecycle() override;
    // The life cycle of the run (the last one made), for services that follow it from below
    // the application; none before the application object exists.
    static ApplicationLifecycle *current();

    bool isActive() const { return m_active; }
    void setActive(bool active);

    void invoke(const QStringList &arguments);
    void startDeliveringInvokes();

    // Opens an address in the system; an address of the program's own scheme comes back to it
    // as an invoke request.
    void openAddress(const QUrl &address);
    void exit();
    // SIGTERM, SIGINT and SIGHUP close the window as a user would, so the state is saved first.
    void closeWindowOnTerminationSignals();

signals:
    void activated();
    void deactivated();
    void invokeRequested(const QStringList &arguments);
    void exiting();

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void observe(Foreground::Signal signal);

    QPointer<QWidget> m_window;
    QPointer<QWindow> m_watchedWindow;
    Foreground m_foreground;
    std::unique_ptr<X11IconicWatch> m_iconicWatch;
    QString m_ownScheme;
    QList<QStringList> m_pendingInvokes;
    bool m_deliveringInvokes = false;
    bool m_active = false;
};
