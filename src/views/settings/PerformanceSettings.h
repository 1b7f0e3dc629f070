#pragma once
#include <QString>

// The working state of the performance dialog: the ranges painted per frame (`txtPerf`) and
// whether everything is painted at once (`cbPerf`).
class PerformanceSettings
{
public:
    static constexpr quint32 defaultCount = 100;
    static constexpr int fieldLength = 9; // every 9-digit count fits an unsigned 32-bit value

    // A count read from the field; 0 when it is empty, zero, not a decimal number or too large.
    static quint32 readCount(const QString &text);

    struct Values
    {
        quint32 loopMax;
        bool loopMaxBool;
    };

    void load(quint32 loopMax, bool loopMaxBool);
    // The user edited the field: what it holds afterwards (emptied when it reads as 0).
    void fieldEdited(const QString &text);
    void setPaintAll(bool ticked);
    void restoreDefault();
    // Apply (or Enter in the field): an empty field keeps the current count.
    Values applied(quint32 currentLoopMax) const;

    const QString &fieldText() const { return m_text; }
    bool paintsAll() const { return m_ticked; }
    // The field is enabled and selectable exactly when the box is not ticked.
    bool fieldEnabled() const { return !m_ticked; }

private:
    QString m_text;
    bool m_ticked = false;
};
