/*
 * Mounts a tmpfs of limited size on a temporary folder, fills it on request and detaches it on
 * destruction. Call fill() only once isMounted() is true, or the filler grows on the disk that
 * holds the folder.
 */
#include "FullDisk.h"

#include <QFile>
#include <QTest>
#include <cerrno>
#include <fcntl.h>
#include <sys/mount.h>
#include <unistd.h>

FullDisk::FullDisk(qint64 bytes)
{
    const QByteArray options = "size=" + QByteArray::number(bytes);
    if (::mount("tmpfs", QFile::encodeName(m_dir.path()).constData(), "tmpfs", 0, options.constData()) == 0)
        m_mounted = true;
    else
        m_why = QStringLiteral("cannot mount a tmpfs here (%1)").arg(qt_error_string(errno));
}

FullDisk::~FullDisk()
{
    // This runs before m_dir is destroyed and removes the folder; MNT_DETACH works even while a
    // file there is open.
    if (m_mounted) ::umount2(QFile::encodeName(m_dir.path()).constData(), MNT_DETACH);
}

void FullDisk::addWriteSizes()
{
    QTest::addColumn<qsizetype>("size");
    QTest::newRow("1 byte") << qsizetype(1);
    QTest::newRow("2 KB") << qsizetype(2 * 1024);
    QTest::newRow("15 KB, below Qt's buffer") << qsizetype(15 * 1024);
    QTest::newRow("17 KB, above Qt's buffer") << qsizetype(17 * 1024);
    QTest::newRow("1 MB") << qsizetype(1024 * 1024);
}

bool FullDisk::fill()
{
    const int fd = ::open(QFile::encodeName(filePath("filler")).constData(), O_WRONLY | O_CREAT | O_APPEND, 0600);
    if (fd < 0) return false;
    const QByteArray block(4096, 'f');
    while (::write(fd, block.constData(), size_t(block.size())) > 0) {}
    // A last partial page, if any.
    while (::write(fd, "f", 1) > 0) {}
    // Read before close(), which may change errno.
    const bool full = errno == ENOSPC;
    ::close(fd);
    return full;
}
