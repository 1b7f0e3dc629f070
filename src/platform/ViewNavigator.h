#pragma once
#include "platform/ActionBar.h"
#include "platform/View.h"

#include <QStackedLayout>
#include <QVariantMap>
#include <functional>
#include <vector>

// A stack of views under an action bar. Views are made by kind through registered factories,
// so that a saved stack can be rebuilt. Only the top view exists as a widget; the entries
// below keep their kind and data. The top view is created when the navigator is first shown.
class ViewNavigator : public QWidget
{
    Q_OBJECT
public:
    using Factory = std::function<View *()>;
    static void registerViewKind(const QString &kind, Factory factory);

    explicit ViewNavigator(QWidget *parent = nullptr);
    ~ViewNavigator() override;

    ActionBar *actionBar() const { return m_actionBar; }
    View *activeView() const;
    int length() const { return int(m_entries.size()); }
    QString label() const { return m_label; }
    void setLabel(const QString &label);

    void pushView(const QString &kind, const QVariant &data = {});
    void replaceView(const QString &kind, const QVariant &data = {});
    void popView();
    // The default back action: pops the top view when there is one below it.
    bool handleBackKey();

    // Which data of the views an export holds: what they kept when last deactivated, or what
    // they would keep now.
    enum class ViewData { Kept, Live };
    // The saved stack: {"source": [{"kind", "data"}...], "length": n}.
    QVariantMap exportState(ViewData which = ViewData::Kept) const;
    void rebuild(const QVariantMap &state);

    // Told by the tab host when the navigator becomes, or stops being, the visible one.
    void setActive(bool active);
    bool isActive() const { return m_active; }

signals:
    void labelChanged(const QString &label);
    void activeViewChanged(View *view);

private:
    struct Entry
    {
        QString kind;
        QVariant data;
        View *view = nullptr;
    };
    void showTop();
    void dropTopView();
    static void deleteView(View *view, bool later);
    void updateActionBar();

    ActionBar *m_actionBar;
    QStackedLayout *m_stack;
    std::vector<Entry> m_entries;
    QString m_label;
    bool m_active = false;
};
