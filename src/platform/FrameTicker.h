#pragma once
#include <QObject>
#include <QTimer>

// One tick per display frame while anything listens. Tests switch it to driven mode and call
// advance() themselves, so frame-by-frame work is tested without waiting.
class FrameTicker : public QObject
{
    Q_OBJECT
public:
    static FrameTicker &instance();

    // Connects fn to the tick and starts ticking; disconnect the returned connection to stop listening.
    template<typename F>
    QMetaObject::Connection listen(const QObject *context, F fn)
    {
        auto connection = connect(this, &FrameTicker::tick, context, std::move(fn));
        wake();
        return connection;
    }

    void setDriven(bool driven);
    bool isDriven() const { return m_driven; }
    bool hasListeners() const;
    void advance(); // emits one tick now

signals:
    void tick();

private:
    FrameTicker();
    void wake();
    QTimer m_timer;
    bool m_driven = false;
};
