/*
 * Keeps a count field's text and a tick box's state while they are edited, and turns them into the
 * values to store.
 */
#include "PerformanceSettings.h"

quint32 PerformanceSettings::readCount(const QString &text)
{
    if (text.isEmpty() || text.size() > fieldLength) return 0;
    for (const QChar c : text)
        if (c < QLatin1Char('0') || c > QLatin1Char('9')) return 0;
    return text.toUInt();
}

void PerformanceSettings::load(quint32 loopMax, bool loopMaxBool)
{
    m_text = QString::number(loopMax);
    m_ticked = loopMaxBool;
}

void PerformanceSettings::fieldEdited(const QString &text)
{
    // "0" or "00" empties the field, while "05" stays as typed and counts as 5.
    m_text = readCount(text) == 0 ? QString() : text;
}

void PerformanceSettings::setPaintAll(bool ticked) { m_ticked = ticked; }

void PerformanceSettings::restoreDefault()
{
    m_text = QString::number(defaultCount);
    m_ticked = false;
}

PerformanceSettings::Values PerformanceSettings::applied(quint32 currentLoopMax) const
{
    const quint32 count = readCount(m_text);
    // With 100 in use, an empty field gives 100 and "250" gives 250; the tick is taken either way.
    return {count == 0 ? currentLoopMax : count, m_ticked};
}
