#include "FadeEffect.h"

#include <QGraphicsOpacityEffect>

FadeEffect::FadeEffect(QObject *parent) : QObject(parent)
{
    m_animation.setPropertyName("opacity");
    // The effect renders the target off-screen: drop it as soon as the fade is over.
    connect(&m_animation, &QPropertyAnimation::finished, this, [this] {
        if (m_target) m_target->setGraphicsEffect(nullptr);
        emit finished();
    });
}

void FadeEffect::setOpacity(double from, double to)
{
    m_animation.setStartValue(from);
    m_animation.setEndValue(to);
}

void FadeEffect::play()
{
    if (!m_target) return;
    m_animation.stop();
    auto *effect = new QGraphicsOpacityEffect(m_target);
    m_target->setGraphicsEffect(effect);
    m_animation.setTargetObject(effect);
    m_animation.start();
}
