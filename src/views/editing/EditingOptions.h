#pragma once
#include <QString>
#include <array>

class SettingsStore;

// The editing choices of the editing options dialog, as the settings store keeps them. A key
// that is absent or holds anything but a Boolean reads as its default.
struct EditingOptions
{
    enum Option { LineNumbers, MatchBracket, AutoIndent, ClosePairs, SyntaxErrors, Count };
    struct Key
    {
        const char *name;
        bool byDefault;
    };
    // In the order of the dialog's check boxes.
    static constexpr std::array<Key, Count> keys{{
        {"lineNumbers", false}, {"matchBracket", true}, {"autoIndent", false}, {"closePairs", false},
        {"syntaxErrors", true}}};

    std::array<bool, Count> on{keys[0].byDefault, keys[1].byDefault, keys[2].byDefault, keys[3].byDefault,
                               keys[4].byDefault};

    bool lineNumbers() const { return on[LineNumbers]; }
    bool matchBracket() const { return on[MatchBracket]; }
    bool autoIndent() const { return on[AutoIndent]; }
    bool closePairs() const { return on[ClosePairs]; }
    bool syntaxErrors() const { return on[SyntaxErrors]; }

    static EditingOptions read(const SettingsStore &store);
    // Writes one choice and flushes at once.
    static void write(SettingsStore &store, Option option, bool on);

    friend bool operator==(const EditingOptions &, const EditingOptions &) = default;
};
