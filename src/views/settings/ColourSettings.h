#pragma once
#include <QString>
#include <array>

// A colour shown as hexadecimal digits in upper case, padded with "0" to six digits.
QString hexColour(quint32 colour);
// The colour field's text read as a colour: "0x" is put in front and the whole read as one
// hexadecimal number. A text that is not one gives 0 (black); more than six digits keep the low
// 24 bits, the colour the last six digits name.
quint32 readColourField(const QString &text);

// The working state of the colours dialog: six category colours, the selected category, the
// text of the hexadecimal field and the preview. Nothing reaches the store unless applied.
class ColourSettings
{
public:
    static constexpr int categories = 6;
    using Colours = std::array<quint32, categories>; // "colo1" .. "colo6"
    static constexpr std::array<quint32, 12> swatches{0xFF0000, 0xFFFF00, 0x0000FF, 0x00FFFF, 0x00FF00, 0x7F0000,
                                                      0xFFA400, 0x8D00FF, 0xFF00FF, 0xB2B2B2, 0x666666, 0x000000};
    static Colours defaults();

    // The dialog is shown: the working colours take the stored ones, the first category is selected.
    void load(const Colours &stored);
    void selectCategory(int category);
    // The user edited the field: the field keeps its text, the colour follows it.
    void fieldEdited(const QString &text);
    void pickSwatch(int swatch);
    // The selected category takes its default.
    void restoreDefault();

    const Colours &colours() const { return m_colours; }
    int selected() const { return m_selected; }
    quint32 previewColor() const { return m_colours[m_selected]; }
    const QString &fieldText() const { return m_fieldText; }

private:
    void show(quint32 colour);

    Colours m_colours = defaults();
    int m_selected = 0;
    QString m_fieldText = hexColour(m_colours[0]);
};
