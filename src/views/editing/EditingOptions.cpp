/*
 * Loads and stores the editing choices; Option values index both keys and on, so their orders must
 * agree.
 */
#include "EditingOptions.h"

#include "platform/SettingsStore.h"

EditingOptions EditingOptions::read(const SettingsStore &store)
{
    EditingOptions options;
    for (int i = 0; i < Count; ++i) options.on[i] = store.boolean(keys[i].name).value_or(keys[i].byDefault);
    return options;
}

void EditingOptions::write(SettingsStore &store, Option option, bool on)
{
    store.setValue(keys[option].name, on);
    store.flush();
}
