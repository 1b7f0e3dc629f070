#pragma once
#include "platform/ExtensionContext.h"

#include <QStringList>
#include <QVariantList>
#include <functional>
#include <vector>

// A native half for tests: records every call, answers from a script, and sends statuses on demand.
// Register it with ScriptedHalf::install(id), which returns the half the next context will get.
class ScriptedHalf : public NativeHalf
{
    Q_OBJECT
public:
    struct Call
    {
        QString function;
        QVariantList args;
    };

    std::vector<Call> calls;
    std::function<QVariant(const QString &, const QVariantList &)> answer;

    QVariant call(const QString &function, const QVariantList &args) override
    {
        calls.push_back({function, args});
        return answer ? answer(function, args) : QVariant();
    }

    void send(const QString &code, const QString &text) { emit status(code, text); }

    QStringList functions() const
    {
        QStringList names;
        for (const auto &c : calls) names << c.function;
        return names;
    }

    // Registers a factory for id; the returned pointer is the half of the last context created
    // for it (it stays valid while that context lives). Remove id from the registry afterwards.
    static ScriptedHalf **install(const QString &id);
};
