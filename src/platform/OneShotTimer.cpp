/*
 * Keeps every timer in one list, so that the static setDriven() and advance() can reach them all.
 * In driven mode the real QTimer stays idle and m_elapsed counts towards the interval instead.
 */
#include "OneShotTimer.h"

#include <QList>
#include <QPointer>

namespace {
bool driven = false;
QList<OneShotTimer *> &timers()
{
    static QList<OneShotTimer *> all;
    return all;
}
}

OneShotTimer::OneShotTimer(int milliseconds, QObject *parent) : QObject(parent), m_interval(milliseconds)
{
    m_timer.setSingleShot(true);
    m_timer.setInterval(milliseconds);
    connect(&m_timer, &QTimer::timeout, this, &OneShotTimer::timeout);
    timers().append(this);
}

OneShotTimer::~OneShotTimer() { timers().removeOne(this); }

bool OneShotTimer::isActive() const { return driven ? m_drivenRunning : m_timer.isActive(); }

void OneShotTimer::start()
{
    m_elapsed = 0;
    if (driven) m_drivenRunning = true;
    else m_timer.start();
}

void OneShotTimer::stop()
{
    m_elapsed = 0;
    m_drivenRunning = false;
    m_timer.stop();
}

void OneShotTimer::setDriven(bool on)
{
    driven = on;
    // Switching stops every timer, so none runs on by the other clock.
    for (OneShotTimer *timer : timers()) timer->stop();
}

void OneShotTimer::advance(int milliseconds)
{
    // A timeout may start, stop or delete other timers: walk a guarded copy.
    QList<QPointer<OneShotTimer>> running;
    for (OneShotTimer *timer : timers())
        if (timer->m_drivenRunning) running.append(timer);
    for (const QPointer<OneShotTimer> &timer : running) {
        // An earlier timeout in this round may have deleted or stopped it.
        if (!timer || !timer->m_drivenRunning) continue;
        timer->m_elapsed += milliseconds;
        if (timer->m_elapsed < timer->m_interval) continue;
        // Cleared before the signal, so a slot may start the timer again or delete it. With an
        // interval of 300, advance(200) twice fires once, and the extra 100 is dropped.
        timer->m_drivenRunning = false;
        timer->m_elapsed = 0;
        emit timer->timeout();
    }
}
