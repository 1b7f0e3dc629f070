#pragma once
#include <QEvent>
#include <QString>

// Sent to a component held down long enough. Like every event of ours it is sent to the
// component alone: it does not travel up to the component's parents.
class LongPressEvent : public QEvent
{
public:
    static inline const QString longPressType = QStringLiteral("longPress");
    static QEvent::Type eventType()
    {
        static const auto type = QEvent::Type(QEvent::registerEventType());
        return type;
    }

    explicit LongPressEvent(const QString &type, bool bubbles = false, bool cancelable = false)
        : QEvent(eventType()), m_type(type), m_bubbles(bubbles), m_cancelable(cancelable)
    {
    }

    QString type() const { return m_type; }
    bool bubbles() const { return m_bubbles; }
    bool cancelable() const { return m_cancelable; }
    LongPressEvent *clone() const override { return new LongPressEvent(m_type, m_bubbles, m_cancelable); }

private:
    QString m_type;
    bool m_bubbles;
    bool m_cancelable;
};
