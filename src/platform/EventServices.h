#pragma once
#include <QMetaObject>
#include <QObject>
#include <functional>

// Runs fn after the current event has been handled. Deferred calls run in the order they were
// made, which several sequences rely on (a keyboard closing before the next one opens).
inline void callLater(QObject *context, std::function<void()> fn)
{
    QMetaObject::invokeMethod(context, std::move(fn), Qt::QueuedConnection);
}
