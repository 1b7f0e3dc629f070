#pragma once
#include <QByteArray>
#include <QByteArrayView>
#include <QString>
#include <QStringList>

// The request a starting instance hands to the running one: the documents of its command line
// as absolute addresses, framed so that the receiver can check every length before it trusts it.
//
//   "KRDN"  version:u16  bodySize:u32  |  count:u32  then count times ( size:u32  UTF-8 bytes )
//
// Numbers are big-endian. The receiver answers a request it took with acknowledgement().
namespace InstanceRequest {

inline constexpr quint16 version = 1;
inline constexpr qsizetype headerSize = 4 + 2 + 4;
// Far more than any command line, small enough that a hostile peer cannot make us hoard memory.
inline constexpr qsizetype maxMessageSize = 1024 * 1024;

struct Decoded
{
    enum class Status { Incomplete, Complete, Malformed };
    Status status = Status::Incomplete;
    QStringList addresses;
};

// Empty when the message would exceed maxMessageSize.
QByteArray encode(const QStringList &addresses);
// Reads what has arrived so far: Incomplete while a valid message could still follow.
Decoded decode(QByteArrayView bytes);
QByteArray acknowledgement();

// Paths become file:// addresses, relative ones resolved against workingDirectory, so that the
// running instance, whose own directory may differ, opens the same files. Addresses of other
// schemes pass unchanged; empty arguments are dropped.
QStringList addressesOf(const QStringList &arguments, const QString &workingDirectory);

} // namespace InstanceRequest
