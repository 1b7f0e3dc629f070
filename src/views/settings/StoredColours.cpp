/*
 * Moves the category colours between the settings store and the working array. The table
 * categoryColours gives each index its key and its default, so the array must keep the table's
 * order.
 */
#include "StoredColours.h"

#include "platform/SettingsStore.h"
#include "text/code/CategoryColours.h"
#include "views/EditorColouring.h"
#include "views/EditorHost.h"
#include "views/EditorParts.h"

// Keeps references taken out of parts, so the host and the colouring must outlive this object.
StoredColours::StoredColours(const EditorParts &parts) : m_host(parts.host), m_colouring(parts.colouring) {}

ColourSettings::Colours StoredColours::read() const
{
    SettingsStore &store = m_host.settings();
    ColourSettings::Colours stored{};
    for (int i = 0; i < ColourSettings::categories; ++i) {
        const auto &entry = categoryColours[i];
        stored[i] = store.colour(entry.key).value_or(entry.colour);
    }
    return stored;
}

void StoredColours::write(const ColourSettings::Colours &colours)
{
    SettingsStore &store = m_host.settings();
    for (int i = 0; i < ColourSettings::categories; ++i)
        store.setValue(categoryColours[i].key, colours[i]);
    store.flush();
    // Runs only after all the colours are in the store, and before colouring is requested, so that
    // the request finds the new ones.
    m_colouring.readStoredColours();
    m_colouring.request();
}
