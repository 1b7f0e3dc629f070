#pragma once
// Hand-made payloads of the saved-state format and their framing, for files the encoder would
// never write: malformed ones and forged ones.
#include "platform/state/StateCodec.h"

#include <QByteArray>
#include <QString>
#include <QtEndian>
#include <zstd.h>

// The value tags of the payload, as the format writes them.
enum Tag : char { Null = 0, Int = 3, Text = 8, TextDelta = 9, List = 10, Map = 11 };

inline QByteArray varint(quint64 v)
{
    QByteArray bytes;
    for (; v >= 0x80; v >>= 7) bytes.append(char(quint8(v) | 0x80));
    bytes.append(char(v));
    return bytes;
}

inline QByteArray units(const QString &text)
{
    QByteArray bytes = varint(quint64(text.size()));
    for (QChar c : text) {
        char le[2];
        qToLittleEndian(c.unicode(), le);
        bytes.append(le, 2);
    }
    return bytes;
}

// A map of one member "k" holding the given value bytes.
inline QByteArray oneMember(const QByteArray &value) { return QByteArray(1, Map) + varint(1) + units("k") + value; }

// A well-framed file around any payload, so that the payload reader itself is tried.
inline QByteArray framed(const QByteArray &payload)
{
    QByteArray file("KDNSTATE");
    char header[12];
    qToLittleEndian<quint32>(StateCodec::formatVersion, header);
    qToLittleEndian<quint64>(quint64(payload.size()), header + 4);
    file.append(header, sizeof header);
    QByteArray body(qsizetype(ZSTD_compressBound(size_t(payload.size()))), Qt::Uninitialized);
    ZSTD_CCtx *context = ZSTD_createCCtx();
    ZSTD_CCtx_setParameter(context, ZSTD_c_checksumFlag, 1);
    const size_t written = ZSTD_compress2(context, body.data(), size_t(body.size()), payload.constData(),
                                          size_t(payload.size()));
    ZSTD_freeCCtx(context);
    return file + body.left(qsizetype(written));
}

// A map whose first member is a text of `length` units and each further member a difference from
// the text before that keeps all of it but its last unit: a whole copy each, for a few bytes.
inline QByteArray chainOfCopies(qsizetype length, int copies)
{
    QByteArray payload = QByteArray(1, Map) + varint(quint64(copies) + 1) + units("t") + Text + varint(quint64(length))
                         + QByteArray(length * 2, '\0');
    for (int i = 0; i < copies; ++i)
        payload += units(QString::number(i)) + TextDelta + varint(quint64(length) - 1) + varint(0) + units("x");
    return payload;
}

// A map holding a list that claims `count` items, each of them the one-byte null value.
inline QByteArray listOfNulls(qsizetype count)
{
    return oneMember(QByteArray(1, List) + varint(quint64(count)) + QByteArray(count, Null));
}

