#pragma once
#include <QByteArray>
#include <QMetaType>
#include <QString>
#include <optional>

// An asynchronous answer of the document storage extension, as the program sees it.
struct DocumentEvent
{
    static inline const QString READ = QStringLiteral("read");
    static inline const QString READ_BYTES = QStringLiteral("readBytes");
    static inline const QString DELETE = QStringLiteral("delete");
    static inline const QString EDIT = QStringLiteral("edit");
    static inline const QString CANCEL = QStringLiteral("cancel");

    QString type;
    QString uri;                     // address of the document concerned, or ""
    QString content;                 // the document's text for READ, else ""
    std::optional<QByteArray> bytes; // the document's bytes for READ_BYTES
    std::optional<QString> file;     // path of a local file, for imports and exports
    bool isImport = false;           // a local-file import, or a cancelled one
    int index = 0;                   // position of this document in a multiple answer
    int length = 1;                  // number of documents in a multiple answer
    QString encoding;                // for READ, the name of the text's encoding on disk

    bool operator==(const DocumentEvent &) const = default;
};

Q_DECLARE_METATYPE(DocumentEvent)
