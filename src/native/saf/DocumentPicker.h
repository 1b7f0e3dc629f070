#pragma once
#include <QString>
#include <optional>

// The two questions the document storage asks a person. Each returns the chosen path, or
// nothing when the person gives up. Tests answer them from a script.
class DocumentPicker
{
public:
    virtual ~DocumentPicker() = default;
    // An existing document of the given MIME type, looking first in folder.
    virtual std::optional<QString> openFile(const QString &folder, const QString &mimeType) = 0;
    // Where to save a document of the given MIME type, proposing proposedPath.
    virtual std::optional<QString> saveFile(const QString &proposedPath, const QString &mimeType) = 0;
};
