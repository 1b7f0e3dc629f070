#pragma once
#include "platform/ItemRenderers.h"

#include <QRgb>
#include <QVector>

class LongPressDetector;

// A separator line of a listing row: y counted from the row's top edge, one pixel high.
struct SeparatorLine
{
    int y;
    QRgb colour;
    double opacity;
    bool operator==(const SeparatorLine &) const = default;
};
// The lines a listing row draws in place of the plain row border.
QVector<SeparatorLine> separatorLines(int height, bool first, bool last, bool selectedOrPressed);

// An icon row with the listings' separator lines.
class ListingIconRow : public IconItemRenderer
{
    Q_OBJECT
public:
    explicit ListingIconRow(QWidget *parent = nullptr);

protected:
    void paintBorder(QPainter &painter, const QRect &row) override;
};

// The same row, which also reacts to a long press: once on screen it watches itself with a
// detector of longPressDuration milliseconds.
class LongPressListingIconRow : public IconItemRenderer
{
    Q_OBJECT
public:
    explicit LongPressListingIconRow(QWidget *parent = nullptr);

    unsigned longPressDuration = 1500;
    LongPressDetector *detector() const { return m_detector; }

protected:
    void paintBorder(QPainter &painter, const QRect &row) override;
    void showEvent(QShowEvent *event) override;

private:
    LongPressDetector *m_detector = nullptr;
};
