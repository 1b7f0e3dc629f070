/*
 * Registers a factory that notes each half it makes in a static map, whose entries stay at the
 * same address.
 */
#include "ScriptedHalf.h"

#include <map>

ScriptedHalf **ScriptedHalf::install(const QString &id)
{
    static std::map<QString, ScriptedHalf *> latest;
    latest[id] = nullptr;
    ExtensionRegistry::instance().add(id, [id] {
        auto half = std::make_unique<ScriptedHalf>();
        latest[id] = half.get();
        return std::unique_ptr<NativeHalf>(std::move(half));
    });
    return &latest[id];
}
