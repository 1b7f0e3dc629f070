#pragma once
#include "platform/RowList.h"

#include <QColor>
#include <QIcon>

// A row of one line of text, in a colour of its own.
class LabelItemRenderer : public ItemRenderer
{
    Q_OBJECT
public:
    explicit LabelItemRenderer(QWidget *parent = nullptr);

    QString label() const { return m_label; }
    void setLabel(const QString &label);
    QColor labelColour() const { return m_colour; }
    void setLabelColour(const QColor &colour);

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    QString m_label;
    QColor m_colour = Qt::black;
};

// A row with an icon and a label, both given by functions of the row, and a colour for the row
// while it is pressed. Its border is a line along its bottom edge.
class IconItemRenderer : public ItemRenderer
{
    Q_OBJECT
public:
    explicit IconItemRenderer(QWidget *parent = nullptr);

    QColor downColour() const { return m_downColour; }
    void setDownColour(const QColor &colour) { m_downColour = colour; }
    QString label() const { return m_label; }

protected:
    virtual QString labelAt(int index) const = 0;
    virtual QIcon iconAt(int index) const = 0;
    // Draws the row's border; row is where the row lies in the renderer.
    virtual void paintBorder(QPainter &painter, const QRect &row);

    void bind(int index) override;
    void paintEvent(QPaintEvent *event) override;

private:
    QString m_label;
    QIcon m_icon;
    QColor m_downColour = QColor(0xB2DFDB);
};
