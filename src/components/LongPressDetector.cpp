/*
 * Turns a press held on one component into a LongPressEvent: the event filter starts a one-shot
 * timer on a press and stops it when the press ends or leaves the component, and the timeout sends
 * the event.
 */
#include "LongPressDetector.h"

#include "components/LongPressEvent.h"

#include <QCoreApplication>
#include <QMouseEvent>

LongPressDetector::LongPressDetector(QWidget *component, int duration)
    : QObject(component), m_component(component), m_timer(duration, this)
{
    component->installEventFilter(this);
    connect(&m_timer, &OneShotTimer::timeout, this, &LongPressDetector::reportLongPress);
}

void LongPressDetector::startLongPress()
{
    // A second press while the timer runs, such as a touch that also arrives as a mouse press,
    // does not restart the count.
    if (!m_timer.isActive()) m_timer.start();
}

void LongPressDetector::endLongPress() { m_timer.stop(); }

void LongPressDetector::reportLongPress()
{
    if (!m_component) return;
    LongPressEvent event(LongPressEvent::longPressType);
    // sendEvent returns only after delivery, so the event can live on the stack.
    QCoreApplication::sendEvent(m_component, &event);
}

bool LongPressDetector::eventFilter(QObject *watched, QEvent *event)
{
    if (watched != m_component) return false;
    switch (event->type()) {
    case QEvent::MouseButtonPress:
        if (static_cast<QMouseEvent *>(event)->button() == Qt::LeftButton) startLongPress();
        break;
    case QEvent::TouchBegin:
        startLongPress();
        break;
    case QEvent::MouseMove:
    case QEvent::TouchUpdate:
        // A held pointer is not told when it leaves (the component keeps it): leaving the
        // component's area ends the press.
        if (!m_component->rect().contains(static_cast<QSinglePointEvent *>(event)->position().toPoint())) endLongPress();
        break;
    case QEvent::MouseButtonRelease:
    case QEvent::Leave:
    case QEvent::TouchEnd:
    case QEvent::TouchCancel:
    case QEvent::Hide:
        endLongPress();
        break;
    default:
        break;
    }
    // Events are only observed here: the component still handles its own presses.
    return false;
}
