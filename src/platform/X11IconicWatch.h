#pragma once
#include <QAbstractNativeEventFilter>
#include <QWidget>
#include <functional>

// Tells when the window manager marks a window iconic (or normal again) in its WM_STATE
// property. Qt does not report that state from every window manager, so it is read here.
// Does nothing on other platforms than X11.
class X11IconicWatch : public QAbstractNativeEventFilter
{
public:
    X11IconicWatch(QWidget *window, std::function<void(bool iconic)> changed);
    ~X11IconicWatch() override;

    bool nativeEventFilter(const QByteArray &eventType, void *message, qintptr *result) override;

private:
    QWidget *m_window;
    std::function<void(bool)> m_changed;
    void *m_connection = nullptr; // xcb_connection_t
    quint32 m_wmState = 0;        // the atom WM_STATE
};
