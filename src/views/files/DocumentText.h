#pragma once
#include <QString>

// The rules for document texts and names that do not depend on any widget.
namespace DocumentText {

// Line-break styles a document keeps on disk: "\n", "\r\n" or "\r".
inline const QString unixBreak = QStringLiteral("\n");
// The style of a text as stored: that of most of its line breaks, the first of them on a tie;
// "\n" when it has none.
QString lineBreakOf(const QString &stored);

// The text area holds each break of the document's style as "\r". A break of another kind is
// no break there but a character of its own, so that a save gives it back as it was: in a "\n"
// document a lone "\r" is held as "\n" (the two swap), in a "\r" document a "\n" stays itself,
// in a "\r\n" document a lone "\n" stays itself. Only a lone "\r" in a "\r\n" document has no
// form of its own: it is a break there, and a save writes it as "\r\n".
struct AreaText
{
    QString text;
    QString lineBreak; // the style its saves write
};
// A text held nowhere else is changed in place, without a copy.
AreaText fromStorage(QString stored);
// The text area's text written with a document's style: every character as it is, but for the
// line breaks.
QString toStorage(const QString &areaText, const QString &lineBreak);
// Whether a stored text equals the text area's text of a document of that style, every kind of
// line break ("\r\n", "\n", "\r") counting as one and the same break.
bool sameAsTextArea(const QString &stored, const QString &areaText, const QString &lineBreak);
// The name of a new document: "monFichier" + number + ".js".
QString newDocumentName(quint32 number);
// The name shown for an address that has no MIME type: the last path segment of the address
// percent-decoded twice, and of that what follows its last ":" (a volume name before it).
QString nameFromAddress(const QString &address);
// The tab to select once tab `closed` is removed, `last` being the index of the last tab before.
int selectionAfterRemoval(int closed, int last);

}
