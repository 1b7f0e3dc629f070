#include "native/saf/FileDialogPicker.h"

#include <QApplication>
#include <QFileDialog>
#include <QMimeDatabase>

namespace {

// The document's type first, and every file too: scripts often carry other extensions, or none.
void offerTypes(QFileDialog &dialog, const QString &mimeType)
{
    dialog.setMimeTypeFilters({mimeType, QStringLiteral("application/octet-stream")});
}

std::optional<QString> ask(QFileDialog &dialog)
{
    dialog.setWindowModality(Qt::ApplicationModal);
    if (dialog.exec() != QDialog::Accepted) return std::nullopt;
    const QStringList chosen = dialog.selectedFiles();
    if (chosen.isEmpty()) return std::nullopt;
    return chosen.first();
}

} // namespace

std::optional<QString> FileDialogPicker::openFile(const QString &folder, const QString &mimeType)
{
    QFileDialog dialog(QApplication::activeWindow(), {}, folder);
    dialog.setAcceptMode(QFileDialog::AcceptOpen);
    dialog.setFileMode(QFileDialog::ExistingFile);
    offerTypes(dialog, mimeType);
    return ask(dialog);
}

std::optional<QString> FileDialogPicker::saveFile(const QString &proposedPath, const QString &mimeType)
{
    QFileDialog dialog(QApplication::activeWindow());
    dialog.setAcceptMode(QFileDialog::AcceptSave);
    dialog.setFileMode(QFileDialog::AnyFile);
    offerTypes(dialog, mimeType);
    // A name typed without an extension gets the document type's own.
    dialog.setDefaultSuffix(QMimeDatabase().mimeTypeForName(mimeType).preferredSuffix());
    dialog.selectFile(proposedPath);
    return ask(dialog);
}
