/*
 * Runs one shared timer at about the primary screen's refresh rate for as long as someone listens:
 * listen() starts it through wake(), and advance() stops it after a tick that finds no listener
 * left.
 */
#include "FrameTicker.h"

#include <QGuiApplication>
#include <QMetaMethod>
#include <QScreen>

FrameTicker &FrameTicker::instance()
{
    static FrameTicker ticker;
    return ticker;
}

FrameTicker::FrameTicker()
{
    qreal rate = 60;
    if (auto *app = qobject_cast<QGuiApplication *>(QCoreApplication::instance()); app && app->primaryScreen())
        rate = app->primaryScreen()->refreshRate();
    // 60 Hz gives int(16.67), 16 ms; a rate of 1 or less counts as 60.
    m_timer.setInterval(int(1000 / (rate > 1 ? rate : 60)));
    m_timer.setTimerType(Qt::PreciseTimer);
    connect(&m_timer, &QTimer::timeout, this, &FrameTicker::advance);
}

bool FrameTicker::hasListeners() const
{
    return isSignalConnected(QMetaMethod::fromSignal(&FrameTicker::tick));
}

void FrameTicker::setDriven(bool driven)
{
    m_driven = driven;
    if (driven) m_timer.stop();
    else wake();
}

void FrameTicker::wake()
{
    if (!m_driven && !m_timer.isActive() && hasListeners()) m_timer.start();
}

void FrameTicker::advance()
{
    emit tick();
    // Asked after the tick, since a listener may disconnect during it.
    if (!hasListeners()) m_timer.stop();
}
