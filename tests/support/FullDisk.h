#pragma once
#include <QString>
#include <QTemporaryDir>

// A small tmpfs mounted for one test, to be filled up so that writes meet a real full disk.
// Mounting needs the right to mount (root here); isMounted() says whether it worked.
class FullDisk
{
public:
    explicit FullDisk(qint64 bytes = 64 * 1024);
    ~FullDisk();
    FullDisk(const FullDisk &) = delete;
    FullDisk &operator=(const FullDisk &) = delete;

    bool isMounted() const { return m_mounted; }
    QString whyNotMounted() const { return m_why; }
    QString filePath(const QString &name) const { return m_dir.filePath(name); }
    // Takes every byte that is left; true when the file system then refuses even one more.
    bool fill();

    // The table of write sizes to try on a full disk (column "size", a qsizetype): from one byte
    // to well past the 16 KB that Qt's buffered writes hold back.
    static void addWriteSizes();

private:
    QTemporaryDir m_dir;
    bool m_mounted = false;
    QString m_why;
};
