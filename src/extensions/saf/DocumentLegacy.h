#pragma once
#include "extensions/saf/DocumentEvent.h"
#include "extensions/saf/DocumentResult.h"

#include <QObject>
#include <QString>

// Where the document storage extension's answers arrive; the application listens here.
class DocumentEventSource : public QObject
{
    Q_OBJECT
signals:
    void documentEvent(const DocumentEvent &event);
    void ioError(const QString &message);
    // A document refused as not UTF-8 text that would open as Windows-1252: an I/O error whose
    // message may offer that; the document is read so by readFromUri(uri, …, true).
    void windows1252Offered(const QString &message, const QString &uri);
};

// The program's door to the document storage extension: one static operation per extension
// call. The extension is opened by the first operation; its answers come later on extension().
class DocumentLegacy
{
public:
    static constexpr const char *extensionId = "com.nativeExtensions.saf";
    static constexpr const char *refusedOnIOS = "Not supported on iOS";
    // Folders of the device's shared storage that the storage offers by name; none of the
    // operations the program uses takes them.
    static constexpr const char *DCIM_DIRECTORY = "DCIM";
    static constexpr const char *DCIM_CAMERA_DIRECTORY = "DCIM/Camera";
    static constexpr const char *DOCUMENTS_DIRECTORY = "Documents";
    static constexpr const char *DOWNLOADS_DIRECTORY = "Downloads";
    static constexpr const char *PICTURES_DIRECTORY = "Pictures";

    static DocumentEventSource *extension();

    // Lets the user choose a document; answers later with a READ event, or CANCEL.
    static DocumentResult<> read(const QString &mimeType = QStringLiteral("text/*"), bool persist = false,
                                 const QString &uri = {});
    // The whole text of the document at uri; failed when the extension gave no text. The name
    // of its encoding goes to encoding ("UTF-8" when the extension tells none).
    static DocumentResult<QString> readFromUri(const QString &uri, QString *encoding = nullptr,
                                               bool asWindows1252 = false);
    // Lets the user create a document named after title; answers later with an EDIT event.
    // The writes take the name of the encoding to write in; UTF-8 without one.
    static DocumentResult<> create(const QString &title = QStringLiteral("file.txt"), const QString &content = {},
                                   const QString &mimeType = QStringLiteral("text/plain"), bool persist = false,
                                   const QString &uri = {}, const QString &encoding = {});
    // Writes content to the document at uri (or one the user chooses); answers later with EDIT.
    static DocumentResult<> edit(const QString &content = {}, const QString &mimeType = QStringLiteral("text/plain"),
                                 bool persist = false, const QString &uri = {}, const QString &encoding = {});
    // Writes content at uri before returning; failed when nothing was written.
    static DocumentResult<QString> editFromUri(const QString &uri, const QString &content = {},
                                               const QString &encoding = {});
    static DocumentResult<bool> exists(const QString &uri);
    static DocumentResult<bool> isPersistableUri(const QString &uri);
    static DocumentResult<QString> getMimeTypeFromUri(const QString &uri);
    static DocumentResult<QString> name(const QString &uri);
    // What the document at uri was when the extension last read or wrote it, as a text to keep
    // with the tab; "" when it knows nothing of it.
    static DocumentResult<QString> stamp(const QString &uri);
    // Whether another program changed the document since it was as stamp says; false for "".
    static DocumentResult<bool> changedSince(const QString &uri, const QString &stamp);

    // Closes the extension and forgets the event source; for tests and the end of the run.
    static void dispose();
};
