#pragma once
#include <QVariantMap>

// One saved navigator stack: its entries in order ("source") and their number ("length").
// The top entry gives the kind of the view that was shown and its data.
class SourceClass
{
public:
    explicit SourceClass(const QVariantMap &stack);

    bool isValid() const { return !m_top.isEmpty(); }
    QString viewKind() const { return m_top.value("kind").toString(); }
    QVariantMap viewData() const { return m_top.value("data").toMap(); }

private:
    QVariantMap m_top;
};
