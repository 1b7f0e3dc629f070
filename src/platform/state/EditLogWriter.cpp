#include "EditLog.h"

#include "platform/WholeFile.h"

#include <cerrno>
#include <unistd.h>

// The log's writer, apart from its reader: what reads a log needs no file of its own.
namespace EditLog {

void Writer::resume(const Base &base, const Replay &replay)
{
    m_file.close();
    m_base = base;
    m_lastSequence = replay.lastSequence;
    // The log of the state before is replaced by the next one: what it added goes into a full write.
    m_broken = !replay.ofThisState && replay.applied > 0;
    m_records = replay.applied;
    // Appended to after its good records, whatever follows them being cut off.
    m_started = replay.ofThisState;
    m_length = m_started ? replay.goodLength : 0;
}

void Writer::restart(const Base &base)
{
    m_file.close();
    m_base = base;
    m_lastSequence = base.sequence;
    m_started = m_broken = false;
    m_length = m_records = 0;
}

void Writer::forget()
{
    restart(Base{});
    m_lastSequence = 0;
}

std::optional<QString> Writer::start()
{
    m_file.close();
    m_started = false;
    if (auto failure = writeWholeFile(m_path, header(m_base.generation, m_lastSequence + 1))) return failure;
    m_started = true;
    m_length = headerSize;
    m_records = 0;
    return std::nullopt;
}

std::optional<QString> Writer::openForAppend()
{
    if (m_file.isOpen()) return std::nullopt;
    m_file.setFileName(m_path);
    if (!m_file.open(QIODevice::ReadWrite | QIODevice::Unbuffered)) return m_file.errorString();
    // Whatever a failed write left past the good records goes.
    if (m_file.size() != m_length && !m_file.resize(m_length)) {
        m_broken = true;
        return m_file.errorString();
    }
    if (!m_file.seek(m_length)) return m_file.errorString();
    return std::nullopt;
}

std::optional<QString> Writer::append(const std::vector<EditRecord::Record> &records)
{
    if (records.empty()) return std::nullopt;
    if (!m_started)
        if (auto failure = start()) return failure;
    if (auto failure = openForAppend()) return failure;
    QByteArray bytes;
    quint64 sequence = m_lastSequence;
    for (const EditRecord::Record &record : records) bytes += frame(++sequence, EditRecord::encode(record));
    qint64 written = 0;
    std::optional<QString> failure;
    while (written < bytes.size() && !failure) {
        const qint64 step = m_file.write(bytes.constData() + written, bytes.size() - written);
        if (step <= 0) failure = m_file.errorString();
        else written += step;
    }
    if (!failure && ::fdatasync(m_file.handle()) != 0 && errno != EINVAL) failure = qt_error_string(errno);
    if (failure) {
        // Cut back, so that the next records follow the good ones.
        m_file.close();
        if (auto cut = openForAppend(); cut && m_broken) m_file.close();
        return failure;
    }
    m_lastSequence = sequence;
    m_length += bytes.size();
    m_records += int(records.size());
    return std::nullopt;
}

} // namespace EditLog
