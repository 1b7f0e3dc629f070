#pragma once
#include "components/DocumentRecord.h"

#include <QList>
#include <QString>

// Which tab receives a document being opened: the tab that already holds it, else the untouched
// first tab, else a new one.
namespace DocumentPlacement {

// The document asked for: by address (the picker, open-with) or by file path (the open browser).
struct Wanted
{
    QString address;
    QString path;
};

// Whether a tab's record is of the wanted document: the same address, or the same file for a
// document opened by path. An empty address or path matches nothing.
bool holds(const DocumentRecord &record, const Wanted &wanted);

// A document read from its storage, on its way to a tab.
struct Document
{
    Wanted wanted;
    DocumentRecord record; // where it is, its name, its line breaks, encoding and stamp; saved
    QString areaText;      // as the text area holds it; record.lineBreak gives it back as stored

    // storedText is the text as read; taken over, not copied, when held nowhere else.
    static Document byAddress(const QString &address, const QString &name, QString storedText,
                              const QString &encoding, const QString &stamp);
    static Document byPath(const QString &path, QString storedText, TextEncoding::Encoding encoding,
                           const QString &stamp);
    // The folder the browsers start in from now on; empty for an address that names no file.
    QString browserFolder() const;
};

enum class Receiver { HoldingTab, FirstTab, NewTab };
struct Placement
{
    Receiver receiver = Receiver::NewTab;
    int index = -1; // the tab, for the holding and the first tab
    friend bool operator==(const Placement &, const Placement &) = default;
};

// tabs: the record of each tab in order, null for a tab that holds no document (a browser).
// firstTabUntouched: the first tab shows the text the program started with, and nothing was
// done with it yet.
Placement receiver(const QList<const DocumentRecord *> &tabs, const Wanted &wanted, bool firstTabUntouched);

}
