#pragma once
#include <QFrame>
#include <QPointer>

class FadeEffect;
class QVBoxLayout;

// A dialog that opens over a host widget. A modal pop-up lays a shade over the host, which
// keeps the rest from taking input; a press outside the pop-up (on the shade, or anywhere for
// a non-modal one) emits outsidePress and, unless switched off, closes it.
class PopUp : public QFrame
{
    Q_OBJECT
public:
    explicit PopUp(QWidget *host, const QString &name);
    ~PopUp() override;

    QVBoxLayout *contentLayout() const { return m_content; }

    void open(bool modal);
    void close();
    bool isOpen() const { return m_open; }
    bool isModal() const { return m_modal; }

    // An open pop-up can be kept invisible until it is shown for real.
    void setShownWhenOpen(bool shown);
    bool isShownWhenOpen() const { return m_shownWhenOpen; }

    void setClosesOnOutsidePress(bool closes) { m_closesOnOutsidePress = closes; }
    // The button that opens and closes this pop-up: a press on it is not a press outside, so
    // that the button's own toggle is the only thing it does.
    void setOwnButton(QWidget *button) { m_ownButton = button; }
    // Resizes the pop-up to its contents.
    void fitContent();

signals:
    void opened();
    void closed();
    void moved();
    void resized();
    void outsidePress();

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;
    void moveEvent(QMoveEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;

private:
    void pressedOutside();
    void focusFirstControl();
    void updateVisibility();
    void installShadow();
    void fadeOut();

    QPointer<QWidget> m_host;
    QPointer<QWidget> m_shade; // a sibling: the host may delete it first
    QPointer<QWidget> m_ownButton;
    QVBoxLayout *m_content;
    FadeEffect *m_fadeIn;
    bool m_open = false;
    bool m_modal = false;
    bool m_shownWhenOpen = true;
    bool m_closesOnOutsidePress = true;
};
