#pragma once
#include <QSize>
#include <QWidget>

// The banner band of the desktop stand-in: a neutral bar across the host window with a test ad
// of the network's size in its middle, drawn over everything else like a phone's native ad view.
class AdBand : public QWidget
{
    Q_OBJECT
public:
    explicit AdBand(QWidget *host);

    void setAdSize(QSize size);
    QSize adSize() const { return m_adSize; }
    // Puts the band's top edge at y, across the whole host, above the host's other children.
    void placeAt(int y);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;
    void paintEvent(QPaintEvent *event) override;

private:
    void fitHost();

    QSize m_adSize;
};
