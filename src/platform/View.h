#pragma once
#include <QList>
#include <QPointer>
#include <QVariant>
#include <QWidget>
#include <functional>

class ViewNavigator;

// A screen of a navigator. The navigator drives its life cycle and emits, in this order for a
// new view: initialized, addedToScreen, creationCompleted (after its first layout), activated.
// A view keeps its data (the state it is rebuilt from) and offers its action bar content.
class View : public QWidget
{
    Q_OBJECT
public:
    explicit View(QWidget *parent = nullptr);

    virtual QString kind() const = 0;

    QVariant data() const { return m_data; }
    void setData(const QVariant &data);
    // The data the view would keep if it were deactivated now, taken without deactivating it.
    virtual QVariant liveData() const { return m_data; }

    ViewNavigator *navigator() const;
    bool isActive() const { return m_active; }
    bool isCreationComplete() const { return m_creationComplete; }
    // Runs fn once the view's creation has completed: at once if it has, else right after the
    // view's own creation-complete handling (a view just made holds its content only then).
    void whenCreated(std::function<void()> fn);

    QList<QWidget *> titleContent() const { return m_titleContent; }
    QList<QWidget *> actionContent() const { return m_actionContent; }
    void setTitleContent(const QList<QWidget *> &widgets);
    void setActionContent(const QList<QWidget *> &widgets);
    // A widget the view shows outside itself (over its navigator, in the action bar): the
    // navigator deletes it with the view, wherever it was put for display.
    void own(QWidget *widget);

    // Schedules one layout pass after the current event; several requests make one pass.
    void requestLayoutPass();

signals:
    void initialized();
    void dataChanged();
    void resized();
    void activated();
    void deactivated();
    void addedToScreen();
    void creationCompleted();
    void layoutPassComplete();
    void actionBarContentChanged();

protected:
    void resizeEvent(QResizeEvent *event) override;

private:
    friend class ViewNavigator;
    void start(ViewNavigator *navigator);
    void setActive(bool active);

    QVariant m_data;
    ViewNavigator *m_navigator = nullptr; // the navigator owns its views
    QList<QWidget *> m_titleContent;
    QList<QWidget *> m_actionContent;
    QList<QPointer<QWidget>> m_owned;
    bool m_active = false;
    bool m_creationComplete = false;
    bool m_layoutPassPending = false;
};
