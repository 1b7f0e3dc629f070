/*
 * Makes the entries that tests need, tells what a path leads to, and creates large files without
 * data. The functions share no state and report failure through what they return.
 */
#include "OddFiles.h"

#include <QDir>
#include <QFile>

#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <unistd.h>

bool makeOddFile(OddFile entry, const QString &path, const QString &scratch)
{
    const QByteArray name = QFile::encodeName(path);
    const QByteArray other = QFile::encodeName(scratch + "/other");
    // symlink() does not look at its target, so DanglingLink only has to leave "other" unmade.
    const auto linked = [&] { return ::symlink(other.constData(), name.constData()) == 0; };
    switch (entry) {
    case OddFile::Fifo: return ::mkfifo(name.constData(), 0600) == 0;
    // mkfifo() refuses a name that exists, so each entry that makes "other" needs a scratch folder
    // without one.
    case OddFile::LinkToFifo: return ::mkfifo(other.constData(), 0600) == 0 && linked();
    case OddFile::DanglingLink: return linked();
    case OddFile::Folder: return QDir().mkdir(path);
    case OddFile::NullDevice: return ::mknod(name.constData(), S_IFCHR | 0666, makedev(1, 3)) == 0;
    case OddFile::LinkToNullDevice: return ::mknod(other.constData(), S_IFCHR | 0666, makedev(1, 3)) == 0 && linked();
    case OddFile::ZeroDevice: return ::mknod(name.constData(), S_IFCHR | 0666, makedev(1, 5)) == 0;
    case OddFile::LinkToUrandom: return ::symlink("/dev/urandom", name.constData()) == 0;
    }
    return false;
}

QString kindOf(const QString &path)
{
    struct stat own = {}, target = {};
    const QByteArray name = QFile::encodeName(path);
    // lstat() looks at the link itself, so a dangling link is not "none".
    if (::lstat(name.constData(), &own) != 0) return "none";
    const QString kind = S_ISLNK(own.st_mode) ? "link to " : "";
    // stat() follows the link, and fails when its target is absent.
    if (::stat(name.constData(), &target) != 0) return kind + "nothing";
    if (S_ISREG(target.st_mode)) return kind + "file";
    if (S_ISFIFO(target.st_mode)) return kind + "fifo";
    if (S_ISDIR(target.st_mode)) return kind + "folder";
    if (S_ISCHR(target.st_mode)) return kind + "device";
    return kind + "other";
}

bool makeSparseFile(const QString &path, qint64 size)
{
    QFile file(path);
    return file.open(QIODevice::WriteOnly) && file.resize(size);
}
