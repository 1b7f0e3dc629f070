#pragma once
#include <QMetaType>
#include <QSize>
#include <QString>
#include <optional>

// A key of the code keyboard: text is its character code as a decimal number ("8" backspace,
// "13" Enter, "9" Tab), as the extension sent it.
struct CustomKeyboardEvent
{
    static inline const QString INPUT = QStringLiteral("input");
    static inline const QString CHANGE = QStringLiteral("change");

    QString type;
    QString text;
    bool bubbles = false;
    bool cancelable = false;
};

// The keyboard's size in device pixels, reported after each opening and resize.
struct CustomSoftKeyboardEvent
{
    static inline const QString CUSTOM_SOFT_KEYBOARD_ACTIVATE = QStringLiteral("customSoftKeyboardActivate");

    QString type;
    int width = 0;
    int height = 0;
    bool bubbles = false;
    bool cancelable = false;

    // The size carried by a "SIZE" message: a JSON object with the numbers "width" and "height".
    // None for anything else; values beyond the integer range are brought back into it.
    static std::optional<QSize> parseSize(const QString &json);
};

Q_DECLARE_METATYPE(CustomKeyboardEvent)
Q_DECLARE_METATYPE(CustomSoftKeyboardEvent)
