#pragma once
#include <QHBoxLayout>
#include <QList>
#include <QWidget>

// The bar at the top of a navigator: the title area on the left, the action area on the right.
// It shows the content the active view gives it.
class ActionBar : public QWidget
{
    Q_OBJECT
public:
    explicit ActionBar(QWidget *parent = nullptr);

    void setContent(const QList<QWidget *> &title, const QList<QWidget *> &actions);
    QList<QWidget *> titleContent() const { return m_title; }
    QList<QWidget *> actionContent() const { return m_actions; }
    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    void detach(const QList<QWidget *> &widgets);
    QHBoxLayout *m_layout;
    QList<QWidget *> m_title;
    QList<QWidget *> m_actions;
};
