/*
 * Turns colours into the text of a hexadecimal field and back, and keeps the colours being edited.
 * Choosing a category, a swatch or the default writes the field text from the colour, while typing
 * works the other way: the text stays as typed and the colour is read from it.
 */
#include "ColourSettings.h"

#include "views/EditorColours.h"

QString hexColour(quint32 colour)
{
    const QString digits = QString::number(colour, 16).toUpper();
    // Pads on the left only: 0xFF gives "0000FF", and a value longer than six digits is left
    // whole.
    return digits.size() < 6 ? digits.rightJustified(6, QLatin1Char('0')) : digits;
}

quint32 readColourField(const QString &text)
{
    if (text.isEmpty()) return 0;
    quint32 colour = 0;
    for (const QChar c : text) {
        const char16_t u = c.unicode();
        quint32 digit = 0;
        if (u >= '0' && u <= '9') digit = u - '0';
        else if (u >= 'a' && u <= 'f') digit = u - 'a' + 10;
        else if (u >= 'A' && u <= 'F') digit = u - 'A' + 10;
        else return 0;
        // Shifting out the high digits as they come never overflows and keeps the last six.
        colour = ((colour << 4) | digit) & 0xFFFFFF;
    }
    return colour;
}

ColourSettings::Colours ColourSettings::defaults()
{
    Colours colours{};
    for (int i = 0; i < categories; ++i) colours[i] = categoryColours[i].colour;
    return colours;
}

void ColourSettings::load(const Colours &stored)
{
    m_colours = stored;
    m_selected = 0;
    show(m_colours[0]);
}

void ColourSettings::selectCategory(int category)
{
    // A list without a current row reports -1, which leaves the selection as it was.
    if (category < 0 || category >= categories) return;
    m_selected = category;
    show(m_colours[category]);
}

void ColourSettings::fieldEdited(const QString &text)
{
    // Does not go through show(), which would turn a typed "F" into "00000F" while the user is
    // still typing.
    m_fieldText = text;
    m_colours[m_selected] = readColourField(text);
}

void ColourSettings::pickSwatch(int swatch)
{
    if (swatch < 0 || swatch >= int(swatches.size())) return;
    m_colours[m_selected] = swatches[swatch];
    show(swatches[swatch]);
}

void ColourSettings::restoreDefault()
{
    m_colours[m_selected] = defaults()[m_selected];
    show(m_colours[m_selected]);
}

void ColourSettings::show(quint32 colour) { m_fieldText = hexColour(colour); }
