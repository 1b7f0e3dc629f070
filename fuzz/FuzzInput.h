#pragma once
#include <QString>
#include <algorithm>
#include <cstdint>

// Input bytes are UTF-8, except that 0xFF followed by two bytes stands for one raw UTF-16 code
// unit, so the fuzzer also reaches unpaired surrogates and NUL characters.
inline QString decodeInput(const uint8_t *data, size_t size)
{
    QString text;
    size_t runStart = 0;
    for (size_t i = 0; i < size; ++i) {
        if (data[i] != 0xFF) continue;
        text += QString::fromUtf8(reinterpret_cast<const char *>(data + runStart), qsizetype(i - runStart));
        if (i + 2 < size) text += QChar(char16_t(data[i + 1] << 8 | data[i + 2]));
        i += 2;
        runStart = std::min(i + 1, size);
    }
    return text + QString::fromUtf8(reinterpret_cast<const char *>(data + runStart), qsizetype(size - runStart));
}
