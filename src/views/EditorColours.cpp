#include "EditorColours.h"

#include "platform/SettingsStore.h"

namespace EditorColours {

void writeMissingDefaults(SettingsStore &store)
{
    bool written = false;
    for (const Default &entry : categoryDefaults) {
        if (store.colour(entry.key)) continue;
        store.setValue(entry.key, entry.colour);
        written = true;
    }
    if (written) store.flush();
    if (!store.colour("coloBGC")) {
        store.setValue("coloBGC", 0u);
        store.flush();
    }
    if (!store.boolean("coloACP")) {
        store.setValue("coloACP", true);
        store.flush();
    }
}

}
