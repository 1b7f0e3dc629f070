#pragma once
#include <QHBoxLayout>
#include <QList>
#include <QPointer>
#include <QWidget>

// The bar at the top of a navigator: the title area on the left, the action area on the right.
// It shows the content the active view gives it.
class ActionBar : public QWidget
{
    Q_OBJECT
public:
    explicit ActionBar(QWidget *parent = nullptr);

    void setContent(const QList<QWidget *> &title, const QList<QWidget *> &actions);
    QList<QWidget *> titleContent() const { return present(m_title); }
    QList<QWidget *> actionContent() const { return present(m_actions); }
    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    // The content belongs to the view that gave it, and goes with it.
    using Content = QList<QPointer<QWidget>>;
    static QList<QWidget *> present(const Content &content);
    void detach(const Content &widgets);
    QHBoxLayout *m_layout;
    Content m_title;
    Content m_actions;
};
