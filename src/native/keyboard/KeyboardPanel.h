#pragma once
#include "native/keyboard/KeyboardLayout.h"

#include <QAbstractButton>
#include <QPointer>
#include <QTimer>
#include <QWidget>

// One key on screen: a face at least 7 mm high, drawn darker while pressed. It never takes the
// keyboard focus, so the text control keeps it.
class KeyButton : public QAbstractButton
{
    Q_OBJECT
public:
    // A key of the code characters' rows is tinted apart from the letters.
    KeyButton(const KeyboardKey &key, KeyboardLayout::ShiftState shift, bool codeRow, QWidget *parent);
    const KeyboardKey &key() const { return m_key; }
    QRect face() const;

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    KeyboardKey m_key;
    KeyboardLayout::ShiftState m_shift;
    bool m_codeRow;
};

// The code keyboard drawn by the desktop's native half, docked across the bottom of its host
// window over everything else. It follows the host's size and orientation; Backspace repeats
// while it is held.
class KeyboardPanel : public QWidget
{
    Q_OBJECT
public:
    explicit KeyboardPanel(QWidget *host);

    KeyboardLayout &keys() { return m_layout; }
    void open(const QString &lang);
    // Takes the host's width and the bottom of it, with the rows for its orientation.
    void dock();
    QList<KeyButton *> buttons() const { return m_buttons; }

    // Key faces are at least 7 mm high on the device's screen.
    static int faceHeight(int dpi);
    static int gap(int dpi);
    static constexpr int repeatDelayMs = 400;
    static constexpr int repeatIntervalMs = 60;

signals:
    void key(int code);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;
    void paintEvent(QPaintEvent *event) override;

private:
    void rebuild();
    void placeKeys();
    void onPressed(KeyButton *button);
    void onClicked(KeyButton *button);
    QString accessibleNameOf(const KeyboardKey &key) const;

    KeyboardLayout m_layout;
    QList<KeyButton *> m_buttons;
    std::vector<KeyboardRow> m_rows;
    QTimer *m_repeat = new QTimer(this);
};
