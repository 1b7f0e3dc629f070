#pragma once
#include "platform/TextEncoding.h"

#include <QString>
#include <QVariantMap>
#include <optional>

// The tab's saved mark, as the document record holds it.
struct SavedMark
{
    bool isSaved = true;             // the text is as last loaded, saved or reopened
    std::optional<double> position;  // history position of that clean state
    friend bool operator==(const SavedMark &, const SavedMark &) = default;
};

// What a document tab knows of the document it shows, beside its text: where the document is,
// its name, whether the text is saved, and how it is written on disk. The saved tabs keep it
// in their editor view's data, under the keys of toState.
struct DocumentRecord
{
    QString address;              // address of a document reached through the storage bridge
    std::optional<QString> folder; // folder of a document opened by file path
    QString fileName;           // the name shown on the tab
    SavedMark mark;             // the text is as last loaded, saved or reopened, and where in the history
    // How the document's lines end on disk ("\n", "\r\n" or "\r"); the text area holds "\r".
    QString lineBreak = QStringLiteral("\n");
    // The encoding of the document on disk, in which saves write it.
    TextEncoding::Encoding encoding = TextEncoding::Encoding::Utf8;
    // The document's file as last read or saved, for telling a change by another program.
    QString diskStamp;

    // The file of a document opened by path; empty for one reached by address only.
    QString filePath() const;

    // A style read back from saved data: "\n", "\r\n" or "\r"; anything else "\n".
    static QString validLineBreak(const QString &lineBreak);

    QVariantMap toState() const;
    // Keys missing from the data keep the defaults: tabs saved by older versions lack some.
    static DocumentRecord fromState(const QVariantMap &data);

    friend bool operator==(const DocumentRecord &, const DocumentRecord &) = default;
};
