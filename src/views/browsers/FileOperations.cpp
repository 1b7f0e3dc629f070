#include "FileOperations.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRandomGenerator>

#include <cerrno>
#include <cstdio>
#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace FileOperations {

bool exists(const QString &path);

namespace {

QByteArray encoded(const QString &path) { return QFile::encodeName(path); }

bool lstatOf(const QString &path, struct stat &info) { return ::lstat(encoded(path).constData(), &info) == 0; }

// Moves without ever replacing what is at the target. errno tells why it failed.
bool renameNoReplace(const QString &from, const QString &to)
{
    const QByteArray source = encoded(from), target = encoded(to);
#ifdef RENAME_NOREPLACE
    if (::renameat2(AT_FDCWD, source.constData(), AT_FDCWD, target.constData(), RENAME_NOREPLACE) == 0) return true;
    if (errno != EINVAL && errno != ENOSYS) return false;
#endif
    // The file system cannot refuse a replacement by itself: check first.
    struct stat info;
    if (::lstat(target.constData(), &info) == 0) {
        errno = EEXIST;
        return false;
    }
    return ::rename(source.constData(), target.constData()) == 0;
}

QStringList childrenOf(const QString &folder, bool *ok)
{
    QStringList names;
    DIR *dir = ::opendir(encoded(folder).constData());
    *ok = dir != nullptr;
    if (!dir) return names;
    while (const dirent *entry = ::readdir(dir)) {
        const QByteArray name(entry->d_name);
        if (name == "." || name == "..") continue;
        names << QFile::decodeName(name);
    }
    ::closedir(dir);
    return names;
}

bool removeTree(const QString &path)
{
    struct stat info;
    if (!lstatOf(path, info)) return errno == ENOENT;
    if (!S_ISDIR(info.st_mode)) return ::unlink(encoded(path).constData()) == 0;
    bool ok = false;
    const QStringList children = childrenOf(path, &ok);
    if (!ok) return false;
    bool all = true;
    for (const QString &name : children) all = removeTree(path + QLatin1Char('/') + name) && all;
    return all && ::rmdir(encoded(path).constData()) == 0;
}

bool writeAll(int fd, const char *data, ssize_t size)
{
    while (size > 0) {
        const ssize_t written = ::write(fd, data, size_t(size));
        if (written < 0) {
            if (errno == EINTR) continue;
            return false;
        }
        data += written;
        size -= written;
    }
    return true;
}

// Writes straight to the descriptor: a full disk shows at the write that hits it.
bool copyFile(const QString &from, const QString &to, mode_t mode)
{
    const int in = ::open(encoded(from).constData(), O_RDONLY | O_NOFOLLOW | O_CLOEXEC);
    if (in < 0) return false;
    const int out = ::open(encoded(to).constData(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, mode & 07777);
    if (out < 0) {
        ::close(in);
        return false;
    }
    bool ok = true;
    QByteArray buffer(1 << 20, Qt::Uninitialized);
    for (;;) {
        const ssize_t got = ::read(in, buffer.data(), size_t(buffer.size()));
        if (got < 0 && errno == EINTR) continue;
        if (got <= 0) {
            ok = got == 0;
            break;
        }
        if (!writeAll(out, buffer.constData(), got)) {
            ok = false;
            break;
        }
    }
    ::close(in);
    if (::close(out) != 0) ok = false;
    return ok;
}

// Copies an entry that does not exist at `to` yet. Links are copied as links; devices, pipes
// and sockets are refused (reading a pipe would never end).
bool copyTree(const QString &from, const QString &to)
{
    struct stat info;
    if (!lstatOf(from, info)) return false;
    if (S_ISLNK(info.st_mode)) {
        QByteArray link(PATH_MAX, Qt::Uninitialized);
        const ssize_t length = ::readlink(encoded(from).constData(), link.data(), size_t(link.size()));
        if (length < 0 || length >= link.size()) return false;
        link.truncate(length);
        return ::symlink(link.constData(), encoded(to).constData()) == 0;
    }
    if (S_ISREG(info.st_mode)) return copyFile(from, to, info.st_mode);
    if (!S_ISDIR(info.st_mode)) return false;
    if (::mkdir(encoded(to).constData(), 0700) != 0) return false;
    bool ok = false;
    const QStringList children = childrenOf(from, &ok);
    if (!ok) return false;
    for (const QString &name : children)
        if (!copyTree(from + QLatin1Char('/') + name, to + QLatin1Char('/') + name)) return false;
    // The folder's own permissions last, so that a read-only folder could be filled.
    return ::chmod(encoded(to).constData(), info.st_mode & 07777) == 0;
}

// A copy removes what it made when it fails: a partial copy is never left behind.
bool copyWhole(const QString &from, const QString &to)
{
    if (exists(to)) return false;
    if (copyTree(from, to)) return true;
    removeTree(to);
    return false;
}

// A move within one file system is a rename; across file systems it is a whole copy first,
// and the original goes only once the copy is complete.
bool moveEntry(const QString &from, const QString &to)
{
    if (renameNoReplace(from, to)) return true;
    if (errno != EXDEV) return false;
    return copyWhole(from, to) && removeTree(from);
}

QString freeSibling(const QString &folder, const char *prefix)
{
    for (;;) {
        const QString name = QStringLiteral("%1/.kordane-%2-%3")
                                 .arg(folder, QLatin1String(prefix))
                                 .arg(QRandomGenerator::global()->generate(), 8, 16, QLatin1Char('0'));
        if (!exists(name)) return name;
    }
}

QString canonical(const QString &path)
{
    const QString resolved = QFileInfo(path).canonicalFilePath();
    return resolved.isEmpty() ? QDir::cleanPath(QFileInfo(path).absoluteFilePath()) : resolved;
}

bool inside(const QString &path, const QString &folder)
{
    return path == folder || path.startsWith(folder.endsWith(QLatin1Char('/')) ? folder : folder + QLatin1Char('/'));
}

QString nameOf(const QString &entry) { return QFileInfo(QDir::cleanPath(entry)).fileName(); }

}

std::optional<QString> resolve(const QString &folder, const QString &typed)
{
    const QString target = QDir::cleanPath(QDir(folder).absoluteFilePath(typed));
    if (!inside(target, QDir::cleanPath(folder))) return std::nullopt;
    return target;
}

bool exists(const QString &path)
{
    struct stat info;
    return lstatOf(path, info);
}

bool isFolder(const QString &path)
{
    struct stat info;
    return lstatOf(path, info) && S_ISDIR(info.st_mode);
}

Outcome makeFolder(const QString &folder, const QString &typed)
{
    // An empty name names the current folder itself, which exists.
    const auto target = resolve(folder, typed);
    if (!target) return Outcome::Outside;
    if (typed.isEmpty() || exists(*target)) return Outcome::Exists;
    return ::mkdir(encoded(*target).constData(), 0777) == 0 ? Outcome::Done : Outcome::Failed;
}

Outcome rename(const QString &entry, const QString &folder, const QString &typed)
{
    const auto target = resolve(folder, typed);
    if (!target) return Outcome::Outside;
    if (typed.isEmpty() || exists(*target)) return Outcome::Exists;
    if (!exists(entry)) return Outcome::Failed;
    return renameNoReplace(entry, *target) ? Outcome::Done : Outcome::Failed;
}

Outcome remove(const QString &entry)
{
    if (!exists(entry)) return Outcome::Gone;
    return removeTree(entry) ? Outcome::Done : Outcome::Failed;
}

Outcome checkPaste(const QString &entry, const QString &folder)
{
    const QString parent = QFileInfo(QDir::cleanPath(entry)).absolutePath();
    if (QDir::toNativeSeparators(parent) == QDir::toNativeSeparators(QDir::cleanPath(folder))
        || canonical(parent) == canonical(folder))
        return Outcome::SameFolder;
    if (!exists(entry)) return Outcome::Failed;
    // A folder cannot go into itself or into one of its own folders.
    if (isFolder(entry) && inside(canonical(folder), canonical(entry))) return Outcome::Failed;
    return exists(folder + QLatin1Char('/') + nameOf(entry)) ? Outcome::Exists : Outcome::Done;
}

Outcome paste(const QString &entry, const QString &folder, bool copy, bool replace)
{
    const Outcome check = checkPaste(entry, folder);
    if (check == Outcome::SameFolder || check == Outcome::Failed) return check;
    const QString target = folder + QLatin1Char('/') + nameOf(entry);
    if (check == Outcome::Done) return (copy ? copyWhole(entry, target) : moveEntry(entry, target)) ? Outcome::Done : Outcome::Failed;
    if (!replace) return Outcome::Exists;

    // The new entry is made complete beside the old one, which goes only after the swap.
    const QString fresh = freeSibling(folder, "paste");
    if (!(copy ? copyWhole(entry, fresh) : moveEntry(entry, fresh))) return Outcome::Failed;
    const QString old = freeSibling(folder, "replaced");
    if (!renameNoReplace(target, old)) {
        if (copy) removeTree(fresh);
        else moveEntry(fresh, entry);
        return Outcome::Failed;
    }
    if (!renameNoReplace(fresh, target)) {
        renameNoReplace(old, target);
        if (copy) removeTree(fresh);
        else moveEntry(fresh, entry);
        return Outcome::Failed;
    }
    return removeTree(old) ? Outcome::Done : Outcome::Failed;
}


}
