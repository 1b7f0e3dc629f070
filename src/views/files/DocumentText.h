#pragma once
#include <QString>

// The rules for document texts and names that do not depend on any widget.
namespace DocumentText {

// Text read from storage: every "\r\n" becomes "\n".
QString fromStorage(const QString &text);
// Whether a stored text equals the text area's text, whose line breaks are "\r".
bool sameAsTextArea(const QString &stored, const QString &areText);
// The name of a new document: "monFichier" + number + ".js".
QString newDocumentName(quint32 numFich);
// The name shown for an address that has no MIME type: the last path segment of the address
// percent-decoded twice, and of that what follows its last ":" (a volume name before it).
QString nameFromAddress(const QString &address);
// The tab to select once tab `closed` is removed, `last` being the index of the last tab before.
int selectionAfterRemoval(int closed, int last);

}
