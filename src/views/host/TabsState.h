#pragma once
#include <QString>
#include <utility>

// What the document tabs share across views: whether the user has done anything yet, the number
// of the next new document, the text a new editor view starts with, a close-all under way and
// the tab bar.
class TabsState
{
public:
    // How the tab bar scrolls at its next layout pass.
    enum class Scroll { None, ToEnd, ToSelected };

    // Until the user does something (types, opens, saves, makes a document) the first tab is
    // untouched: a document opened takes it, and no tabs are worth keeping for the next start.
    void markTouched() { m_touched = true; }
    bool firstTabUntouched() const { return !m_touched; }

    // The first tab is document 1; each new document takes the next number.
    quint32 takeNewDocumentNumber() { return ++m_lastDocumentNumber; }
    quint32 lastDocumentNumber() const { return m_lastDocumentNumber; }
    // A number read back from the saved tabs, brought into the range a number can take.
    void restoreLastDocumentNumber(qlonglong saved);

    // The text the next editor view starts with, unless it is given one of its own; the view
    // takes it, so a document's text is not held once it is shown.
    void setStartText(const QString &text) { m_startText = text; }
    QString takeStartText() { return std::exchange(m_startText, QString()); }

    // Closing all tabs goes a tab at a time: each tab closed leads to the next, until a tab the
    // user keeps (or a save that waits for the picker) stops it.
    void startCloseAll() { m_closingAll = true; }
    void stopCloseAll() { m_closingAll = false; }
    bool closingAll() const { return m_closingAll; }

    // The tab bar shows once there is more than one tab; its height is measured by the tab host.
    void setTabBarShown(bool shown) { m_tabBarShown = shown; }
    bool tabBarShown() const { return m_tabBarShown; }
    void setTabBarHeight(int height) { m_tabBarHeight = height; }
    int tabBarHeight() const { return m_tabBarHeight; }
    // The room the tab bar takes above the views.
    int tabBarRoom() const { return m_tabBarShown ? m_tabBarHeight : 0; }

    // Asked for when tabs come or go; taken by the next layout pass of the bar.
    void requestScroll(Scroll request) { m_scroll = request; }
    Scroll takeScrollRequest() { return std::exchange(m_scroll, Scroll::None); }

private:
    bool m_touched = false;
    quint32 m_lastDocumentNumber = 1;
    QString m_startText;
    bool m_closingAll = false;
    bool m_tabBarShown = false;
    int m_tabBarHeight = 0;
    Scroll m_scroll = Scroll::None;
};
