#pragma once
// Hand-made payloads of the saved-state format and their framing, for files the encoder would
// never write: malformed ones and forged ones.
#include "platform/SharedText.h"
#include "platform/state/StateCodec.h"

#include <QByteArray>
#include <QString>
#include <QVariantList>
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

// The payload of a file the encoder wrote (its frame is checked by the decoder's tests).
inline QByteArray payloadOf(const QByteArray &file)
{
    const QByteArray frame = file.mid(20);
    QByteArray payload(qsizetype(ZSTD_getFrameContentSize(frame.constData(), size_t(frame.size()))), Qt::Uninitialized);
    const size_t read = ZSTD_decompress(payload.data(), size_t(payload.size()), frame.constData(), size_t(frame.size()));
    return ZSTD_isError(read) ? QByteArray() : payload;
}

// The tree with each of its texts, QString or SharedText, replaced by what change makes of it.
template<typename Change>
QVariant withTexts(const QVariant &value, Change change)
{
    if (value.typeId() == QMetaType::QVariantMap) {
        QVariantMap map = value.toMap();
        for (QVariant &member : map) member = withTexts(member, change);
        return map;
    }
    if (value.typeId() == QMetaType::QVariantList) {
        QVariantList list = value.toList();
        for (QVariant &item : list) item = withTexts(item, change);
        return list;
    }
    const auto text = SharedText::fromVariant(value);
    return text ? change(*text) : value;
}

// A tree as decoding gives it back: long texts as SharedText values, other texts as QStrings.
inline QVariantMap asDecoded(const QVariantMap &map)
{
    return withTexts(map, [](const SharedText &text) {
               return text.size() >= StateCodec::longText ? QVariant::fromValue(text) : QVariant(text.toString());
           }).toMap();
}

// The tree with every text a QString, as the program wrote it before it kept SharedText values.
inline QVariantMap asStrings(const QVariantMap &map)
{
    return withTexts(map, [](const SharedText &text) { return QVariant(text.toString()); }).toMap();
}

// A map whose first member is a text of `length` units and each further member a difference from
// the text before that keeps all of it but its last unit: a new version each, for a few bytes.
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

