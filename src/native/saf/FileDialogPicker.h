#pragma once
#include "native/saf/DocumentPicker.h"

// The desktop's picker: a modal file dialog over the active window.
class FileDialogPicker : public DocumentPicker
{
public:
    std::optional<QString> openFile(const QString &folder, const QString &mimeType) override;
    std::optional<QString> saveFile(const QString &proposedPath, const QString &mimeType) override;
};
