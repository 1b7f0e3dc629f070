/*
 * Keeps the map at position length - 1, leaving m_top empty when length is out of range.
 */
#include "SourceClass.h"

#include <QVariantList>

SourceClass::SourceClass(const QVariantMap &stack)
{
    const QVariantList source = stack.value("source").toList();
    bool ok = false;
    const int length = stack.value("length").toInt(&ok);
    if (ok && length >= 1 && length <= source.size()) m_top = source.at(length - 1).toMap();
}
