/*
 * Switches the menu between two layouts, with the row count itself recording which one is in
 * force.
 */
#include "MenuRows.h"

MenuRows::MenuRows(const QStringList &labels, const QString &privacy, const QString &closeAll)
    : m_privacy(privacy), m_closeAll(closeAll)
{
    for (const QString &label : labels) m_rows.append({label});
    m_rows.append({privacy});
}

bool MenuRows::followTabBar(bool tabBarShown)
{
    // At 14 rows, index 13 goes and index 12 becomes privacy; repeating the call then changes
    // nothing.
    if (!tabBarShown && m_rows.size() == 14) {
        m_rows.removeLast();
        m_rows[CloseAllOrPrivacy] = {m_privacy};
        return true;
    }
    if (tabBarShown && m_rows.size() == 13) {
        m_rows.append({m_privacy});
        m_rows[CloseAllOrPrivacy] = {m_closeAll};
        return true;
    }
    return false;
}

void MenuRows::setReplaceLabel(const QString &label) { m_rows[Replace] = {label}; }
