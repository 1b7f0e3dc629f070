#include "WholeFile.h"

#include "Device.h"
#include "ParallelPieces.h"

#include <QFile>
#include <QFileInfo>
#include <QSaveFile>

#include <cerrno>
#include <vector>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

QString systemReason(int error) { return qt_error_string(error); }

QString notRegularReason()
{
    return Device::current().isFrench() ? QStringLiteral("pas un fichier ordinaire") : QStringLiteral("not a regular file");
}

// A path that exists (or is a link, even a dangling one) and does not lead to a regular file.
bool leadsElsewhere(const QFileInfo &info)
{
    return (info.isSymLink() || info.exists()) && !info.isFile();
}

FileStatus statusOf(const struct stat &status)
{
    return {qint64(status.st_size), qint64(status.st_mtim.tv_sec) * 1'000'000'000 + status.st_mtim.tv_nsec,
            quint64(status.st_dev), quint64(status.st_ino)};
}

class Descriptor
{
public:
    explicit Descriptor(int fd) : m_fd(fd) {}
    ~Descriptor()
    {
        if (m_fd >= 0) ::close(m_fd);
    }
    Descriptor(const Descriptor &) = delete;
    Descriptor &operator=(const Descriptor &) = delete;
    int get() const { return m_fd; }

private:
    int m_fd;
};

// Reads [0, size) of the file in pieces side by side. How many bytes came in a row from the
// start (fewer when the file got shorter meanwhile), or -1 with error set.
qint64 readPieces(int fd, char *into, qint64 size, int &error)
{
    const int pieces = ParallelPieces::countFor(size);
    const auto startOf = [size, pieces](int piece) { return size * piece / pieces; };
    std::vector<qint64> reached(pieces);
    std::vector<int> errors(pieces);
    ParallelPieces::run(pieces, [&](int piece) {
        qint64 at = startOf(piece);
        const qint64 end = startOf(piece + 1);
        while (at < end) {
            const ssize_t step = ::pread(fd, into + at, size_t(end - at), off_t(at));
            if (step < 0 && errno == EINTR) continue;
            if (step < 0) errors[piece] = errno;
            if (step <= 0) break;
            at += step;
        }
        reached[piece] = at;
    });
    for (int piece = 0; piece < pieces; ++piece) {
        if (errors[piece]) {
            error = errors[piece];
            return -1;
        }
        if (reached[piece] < startOf(piece + 1)) return reached[piece];
    }
    return size;
}

} // namespace

std::optional<FileStatus> fileStatus(const QString &path)
{
    struct stat status = {};
    if (::stat(QFile::encodeName(path).constData(), &status) != 0) return std::nullopt;
    return statusOf(status);
}

std::optional<QString> writeWholeFile(const QString &path, QByteArrayView bytes, FileStatus *writtenStatus)
{
    // QSaveFile would put a regular file in place of a device node or a FIFO, or of the link itself.
    if (leadsElsewhere(QFileInfo(path))) return notRegularReason();

    QSaveFile file(path);
    // Unbuffered, so that a full disk shows in write(): buffered data is flushed by commit(), and
    // Qt 6.4's commit() puts the cut file in place after a failed flush.
    if (!file.open(QIODevice::WriteOnly | QIODevice::Unbuffered)) return file.errorString();
    const auto fail = [&file](const QString &reason) {
        file.cancelWriting();
        return reason;
    };
    qint64 written = 0;
    while (written < bytes.size()) {
        const qint64 step = file.write(bytes.data() + written, bytes.size() - written);
        if (step <= 0) return fail(file.errorString());
        written += step;
    }
    // Some file systems report a full disk or a lost device only when the data reaches them;
    // commit() syncs too but ignores the answer.
    if (::fsync(file.handle()) != 0 && errno != EINVAL) return fail(systemReason(errno));
    // Taken from the new file before it replaces the old: the rename leaves its times alone,
    // and nobody else can have written it yet.
    struct stat status = {};
    const bool known = ::fstat(file.handle(), &status) == 0;
    if (!file.commit()) return file.errorString();
    if (writtenStatus) *writtenStatus = known ? statusOf(status) : FileStatus{};
    return std::nullopt;
}

WholeFileRead readWholeFile(const QString &path, qint64 maxSize)
{
    const QByteArray name = QFile::encodeName(path);
    struct stat status = {};
    // Looked at before opening: opening a FIFO waits for a writer, and opening some devices acts.
    if (::stat(name.constData(), &status) != 0) {
        const int error = errno;
        if (error == ENOENT) return {WholeFileRead::Missing, {}, {}};
        return {WholeFileRead::Failed, {}, systemReason(error)};
    }
    if (!S_ISREG(status.st_mode)) return {WholeFileRead::NotRegular, {}, {}};
    if (status.st_size > maxSize) return {WholeFileRead::TooLarge, {}, {}};

    // Non-blocking and checked again, in case the file was replaced in between.
    const Descriptor fd(::open(name.constData(), O_RDONLY | O_NONBLOCK | O_CLOEXEC));
    if (fd.get() < 0) {
        const int error = errno;
        return {error == ENOENT ? WholeFileRead::Missing : WholeFileRead::Failed, {}, systemReason(error)};
    }
    if (::fstat(fd.get(), &status) != 0) return {WholeFileRead::Failed, {}, systemReason(errno)};
    if (!S_ISREG(status.st_mode)) return {WholeFileRead::NotRegular, {}, {}};
    if (status.st_size > maxSize) return {WholeFileRead::TooLarge, {}, {}};
    // A write while the bytes are read leaves a later time than this one.
    const struct stat before = status;

    // One byte more than allowed is asked for, so that a file grown past the bound is refused.
    QByteArray bytes(qsizetype(status.st_size) + 1, Qt::Uninitialized);
    int error = 0;
    qint64 total = readPieces(fd.get(), bytes.data(), qint64(status.st_size), error);
    if (total < 0) return {WholeFileRead::Failed, {}, systemReason(error)};
    // Then on to the end, which is later when the file grew meanwhile.
    for (;;) {
        if (total == bytes.size()) {
            if (total > maxSize) return {WholeFileRead::TooLarge, {}, {}};
            bytes.resize(qsizetype(qMin<qint64>(maxSize + 1, total * 2 + 4096)));
        }
        const ssize_t step = ::pread(fd.get(), bytes.data() + total, size_t(bytes.size() - total), off_t(total));
        if (step < 0) {
            if (errno == EINTR) continue;
            return {WholeFileRead::Failed, {}, systemReason(errno)};
        }
        if (step == 0) break;
        total += step;
    }
    if (total > maxSize) return {WholeFileRead::TooLarge, {}, {}};
    bytes.truncate(qsizetype(total));
    return {WholeFileRead::Read, std::move(bytes), {}, statusOf(before)};
}
