/*
 * Carries display settings between the store and the text area in both directions: apply() pushes
 * the stored line numbers and zoom into the area, while the area's own zoom signal writes back to
 * the store. Gutter colours come from the caller's background and are not stored here.
 */
#include "TextAreaDisplay.h"

#include "components/textedit/TextArea.h"
#include "components/textedit/TextZoom.h"
#include "platform/SettingsStore.h"
#include "views/EditorColours.h"
#include "views/editing/EditingOptions.h"

TextAreaDisplay::TextAreaDisplay(TextArea &area, SettingsStore &store, QObject *parent)
    : QObject(parent), m_area(area), m_store(store)
{
    // A pinch is stored as it goes and written out when it ends: one write, not one per frame.
    connect(&area, &PieceTextEdit::zoomed, this, [this](double zoom, bool settled) {
        m_store.setValue(QStringLiteral("zoom"), zoom);
        if (settled) m_store.flush();
    });
}

void TextAreaDisplay::apply()
{
    m_area.setLineNumbers(EditingOptions::read(m_store).lineNumbers());
    // The zoom is set as a number above but read back as text, which fromStored() turns into a
    // zoom.
    m_area.setZoom(TextZoom::fromStored(m_store.text(QStringLiteral("zoom"))));
}

void TextAreaDisplay::applyScheme(quint32 background)
{
    const EditorColours::Gutter colours = EditorColours::gutter(background);
    m_area.setGutterColours({QColor::fromRgb(colours.background), QColor::fromRgb(colours.number),
                             QColor::fromRgb(colours.caretNumber), QColor::fromRgb(colours.caretLine)});
}
