#pragma once
#include <QObject>
#include <QPointer>
#include <QPropertyAnimation>
#include <QWidget>

// Fades a widget in, from one opacity to another, e.g. the tab host when a tab comes or goes.
class FadeEffect : public QObject
{
    Q_OBJECT
public:
    explicit FadeEffect(QObject *parent = nullptr);

    void setTarget(QWidget *target) { m_target = target; }
    void setDuration(int milliseconds) { m_animation.setDuration(milliseconds); }
    void setOpacity(double from, double to);
    void play();
    bool isPlaying() const { return m_animation.state() == QAbstractAnimation::Running; }

signals:
    // The fade is over and the target has no effect left on it.
    void finished();

private:
    QPointer<QWidget> m_target;
    QPropertyAnimation m_animation;
};
