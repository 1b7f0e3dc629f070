/*
 * Clamps a restored document number: -5 becomes 1, so the next new document gets 2.
 */
#include "TabsState.h"

#include <algorithm>
#include <limits>

void TabsState::restoreLastDocumentNumber(qlonglong saved)
{
    m_lastDocumentNumber = quint32(std::clamp<qlonglong>(saved, 1, std::numeric_limits<quint32>::max()));
}
