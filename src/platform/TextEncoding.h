#pragma once
#include <QByteArray>
#include <QString>
#include <optional>

// The encodings a document is read and written in. A file starting with a byte-order mark is
// taken in the encoding the mark names and written back with the mark; a file without one is
// UTF-8, or Windows-1252 when the person asks for it. Decoding refuses what a save could not give
// back byte for byte (a cut-off sequence, a lone surrogate), and NUL characters unless allowed.
namespace TextEncoding {

enum class Encoding : quint8 {
    Utf8,
    Utf8Bom,
    Utf16LE, // always with its mark
    Utf16BE, // always with its mark
    Windows1252,
};

// The name kept in the saved tabs; nameless or unknown names read as UTF-8.
QString name(Encoding encoding);
Encoding fromName(const QString &name);

struct Decoded
{
    enum Outcome : quint8 {
        Text,
        NotUtf8,  // no mark, and not UTF-8: Windows-1252 may be offered
        Binary,   // holds NUL characters
        // Starts like a UTF-16 mark, but what follows is no UTF-16 text (an odd length, a lone
        // surrogate, mostly unassigned characters): most likely Windows-1252 text starting "ÿþ".
        BadUtf16,
    };
    Outcome outcome = Text;
    Encoding encoding = Encoding::Utf8;
    QString text; // without the mark
};

// Whether NUL characters are taken as text: valid in source text, but most often the sign of a
// binary file, which an editor should not open.
enum class Nul : quint8 { Refused, Allowed };

// The text of a file's bytes: by its mark, else as UTF-8.
Decoded decode(const QByteArray &bytes, Nul nul = Nul::Refused);
// The text of a file's bytes as Windows-1252 (any byte is a character).
Decoded decodeWindows1252(const QByteArray &bytes, Nul nul = Nul::Refused);

// The bytes that store text in encoding, its mark included; nothing when the encoding cannot
// hold one of its characters (then unencodable is the first of them).
std::optional<QByteArray> encode(const QString &text, Encoding encoding, QString *unencodable = nullptr);

} // namespace TextEncoding
