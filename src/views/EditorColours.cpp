#include "EditorColours.h"

#include "platform/SettingsStore.h"

namespace EditorColours {

void writeMissingDefaults(SettingsStore &store)
{
    for (const CategoryColour &entry : categoryColours)
        if (!store.colour(entry.key)) store.setValue(entry.key, entry.colour);
    if (!store.colour("coloBGC")) store.setValue("coloBGC", 0u);
    if (!store.boolean("coloACP")) store.setValue("coloACP", true);
    store.flush(); // writes only when something was missing: once, on a first start
}

}
