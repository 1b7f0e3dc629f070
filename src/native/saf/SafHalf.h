#pragma once
#include "native/saf/DocumentPicker.h"
#include "platform/ExtensionContext.h"
#include "platform/DiskStamp.h"
#include "platform/TextEncoding.h"

#include <map>
#include <memory>

// The desktop's document storage: documents are local files designated by file:// addresses,
// chosen with the picker. Answers to picker calls, and every error, come as status messages
// after the call has returned.
class SafHalf : public NativeHalf
{
    Q_OBJECT
public:
    explicit SafHalf(std::shared_ptr<DocumentPicker> picker);

    QVariant call(const QString &function, const QVariantList &args) override;

private:
    void pickAndRead(const QString &mimeType, const QString &nearAddress);
    void createDocument(const QString &title, const QString &content, const QString &mimeType,
                        const QString &nearAddress, TextEncoding::Encoding encoding);
    void editDocument(const QString &content, const QString &mimeType, const QString &address,
                      TextEncoding::Encoding encoding);
    void saveThroughPicker(const QString &proposedName, const QString &content, const QString &mimeType,
                           const QString &nearAddress, TextEncoding::Encoding encoding);
    QVariant readNow(const QString &address, bool asWindows1252);
    QVariant writeNow(const QString &address, const QString &content, TextEncoding::Encoding encoding);

    QString folderNear(const QString &address) const;
    void remember(const QString &chosenPath);
    void answerLater(const QString &code, const QString &text);
    void answerError(const QString &message, const QString &windows1252Path = {});
    void stampAt(const QString &path, const DiskStamp &stamp);

    std::shared_ptr<DocumentPicker> m_picker;
    QString m_lastFolder; // where the last chosen document lives, offered next time
    TextEncoding::Encoding m_lastEncoding = TextEncoding::Encoding::Utf8; // of the last read by address
    std::map<QString, DiskStamp> m_stamps; // by path: the file as this half last read or wrote it
};

// Registers the desktop half, with file dialogs, as "com.nativeExtensions.saf".
void registerSafHalf();
