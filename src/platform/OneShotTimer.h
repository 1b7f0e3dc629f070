#pragma once
#include <QObject>
#include <QTimer>

// A timer that fires once, a given time after start(). Tests switch every such timer to driven
// mode and move time on themselves with advance(), so timed behaviour is tested without waiting.
class OneShotTimer : public QObject
{
    Q_OBJECT
public:
    explicit OneShotTimer(int milliseconds, QObject *parent = nullptr);
    ~OneShotTimer() override;

    int interval() const { return m_interval; }
    bool isActive() const;
    // Starts from zero, whether or not it was running.
    void start();
    void stop();

    static void setDriven(bool driven);
    // Driven mode: time moves on by this much for every running timer; those due fire.
    static void advance(int milliseconds);

signals:
    void timeout();

private:
    QTimer m_timer;
    int m_interval;
    int m_elapsed = 0;
    bool m_drivenRunning = false;
};
