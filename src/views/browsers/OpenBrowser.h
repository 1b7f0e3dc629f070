#pragma once
#include "views/EditorHost.h"

#include <QAbstractItemView>
#include <QPoint>

// Opens a browser (FolderListView or FolderListViewSave) in a new last tab, to come back to the
// editor tab selected now; the save-as browser writes `text`.
void openBrowser(EditorHost &host, const QString &kind, const QString &text = {});

// Reports a long press on a row of a list view: the row held for the whole duration.
class RowLongPress : public QObject
{
    Q_OBJECT
public:
    RowLongPress(QAbstractItemView *list, int duration);

signals:
    void held(int row);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    QAbstractItemView *m_list;
    QPoint m_pressedAt;
};
