#pragma once
#include "platform/OneShotTimer.h"

#include <QPointer>
#include <QWidget>

// Watches one component: held down (mouse or touch) for the whole duration, the component gets
// a LongPressEvent. Releasing it or leaving it first resets the timer; moving inside does not.
class LongPressDetector : public QObject
{
    Q_OBJECT
public:
    // Lives as long as the component it watches.
    LongPressDetector(QWidget *component, int duration);

    QWidget *component() const { return m_component; }
    const OneShotTimer &timer() const { return m_timer; }

    void startLongPress();
    void endLongPress();

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void reportLongPress();
    QPointer<QWidget> m_component;
    OneShotTimer m_timer;
};
