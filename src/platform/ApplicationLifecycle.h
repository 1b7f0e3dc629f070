#pragma once
#include <QObject>
#include <QPointer>
#include <QStringList>
#include <QUrl>
#include <QWidget>

// The application's life on the desktop, told as a phone would tell it: the window minimised
// or hidden is the program going to the background (deactivated), brought back it is
// activated, and closing the window first deactivates it. Invoke requests (documents handed
// to the program) wait until a handler is ready for them.
class ApplicationLifecycle : public QObject
{
    Q_OBJECT
public:
    ApplicationLifecycle(QWidget *window, const QString &ownScheme);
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
    QPointer<QWidget> m_window;
    QString m_ownScheme;
    QList<QStringList> m_pendingInvokes;
    bool m_deliveringInvokes = false;
    bool m_active = false;
};
