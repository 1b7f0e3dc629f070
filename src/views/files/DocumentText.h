#pragma once
#include <QString>

// The rules for document texts and names that do not depend on any widget.
namespace DocumentText {

// Text read from storage: every "\r\n" becomes "\n".
QString fromStorage(const QString &text);
// Whether a stored text equals the text area's text, whose line breaks are "\r": every kind of
// line break ("\r\n", "\n", "\r") counts as one and the same break.
bool sameAsTextArea(const QString &stored, const QString &areText);

// Line-break styles a document keeps on disk: "\n", "\r\n" or "\r".
inline const QString unixBreak = QStringLiteral("\n");
// The style of a text as stored: "\r" when it holds a lone "\r" (only that style gives such a
// file back as it was), else the style of its first line break; "\n" when it has none.
QString lineBreakOf(const QString &stored);
// A style read back from saved data: one of the three, anything else "\n".
QString validLineBreak(const QString &lineBreak);
// The text area's text, whose line breaks are "\r", written with a document's style.
QString toStorage(const QString &areText, const QString &lineBreak);
// The name of a new document: "monFichier" + number + ".js".
QString newDocumentName(quint32 numFich);
// The name shown for an address that has no MIME type: the last path segment of the address
// percent-decoded twice, and of that what follows its last ":" (a volume name before it).
QString nameFromAddress(const QString &address);
// The tab to select once tab `closed` is removed, `last` being the index of the last tab before.
int selectionAfterRemoval(int closed, int last);

}
