#pragma once
#include <QString>
#include <QStringList>
#include <QVector>

// A row of a menu list.
struct MenuRow
{
    QString label;
    bool enabled = true;
    QString colour = QStringLiteral("black");
    bool operator==(const MenuRow &other) const = default;
};

// The editor's menu: 13 rows while one tab is open, 14 while the tab bar is shown (the row
// before the privacy row then closes all tabs).
class MenuRows
{
public:
    enum Row { New, Open, Save, SaveAs, Replace, Lines, TextColour, Background, Completion, Performance,
               Keyboard, Close, CloseAllOrPrivacy, PrivacyWithTabs };

    // labels: the 12 fixed rows (New .. Close) in order.
    MenuRows(const QStringList &labels, const QString &privacy, const QString &closeAll);

    const QVector<MenuRow> &rows() const { return m_rows; }
    int count() const { return int(m_rows.size()); }
    bool isPrivacyRow(int index) const { return index == count() - 1; }
    bool isCloseAllRow(int index) const { return count() == 14 && index == CloseAllOrPrivacy; }

    // Follows the tab bar; returns true when rows changed.
    bool followTabBar(bool tabBarShown);
    void setReplaceLabel(const QString &label);

private:
    QVector<MenuRow> m_rows;
    QString m_privacy;
    QString m_closeAll;
};
