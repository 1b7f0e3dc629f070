#pragma once
#include <QObject>
#include <QPointer>
#include <QString>

// What the folder browsers share across views: the top folder, how many views deep the browser
// is, the tab it returns to and the name a save proposes.
class BrowsersState
{
public:
    // The first tab's name, and the name a save proposes until one is chosen.
    static QString defaultFileName() { return QStringLiteral("monFichier1.js"); }

    // The first root of the file system: the up button stops there.
    void setTopFolder(const QString &folder) { m_topFolder = folder; }
    const QString &topFolder() const { return m_topFolder; }

    // A browser opens one view deep; each folder entered or dialog closed by the back key counts
    // one more, each back step one less, and at none the browser goes back to its editor.
    void opened() { m_depth = 1; }
    void deeper() { ++m_depth; }
    // One back step; true when it leaves the browser.
    bool stepBack();
    quint32 depth() const { return m_depth; }

    // The editor tab a browser comes back to and saves, and its index then: tabs may come and go
    // around it while the browser is open.
    void returnTo(QObject *tab, int index);
    QObject *returnTab() const { return m_returnTab; }
    // Where to go back to, given where the tab host finds the return tab now (-1: gone).
    int returnIndex(int foundAt) const { return foundAt >= 0 ? foundAt : m_returnIndex; }
    int openedFromIndex() const { return m_returnIndex; }

    // A name the user chose for a save (typed, or taken from a file's row) until the editor shows
    // again.
    void chooseSaveName(const QString &name) { m_saveName = name; }
    void forgetSaveName() { m_saveName.clear(); }
    const QString &chosenSaveName() const { return m_saveName; }
    QString proposedSaveName() const { return m_saveName.isEmpty() ? defaultFileName() : m_saveName; }

private:
    QString m_topFolder;
    quint32 m_depth = 0;
    QPointer<QObject> m_returnTab;
    int m_returnIndex = 0;
    QString m_saveName;
};
