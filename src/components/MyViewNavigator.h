#pragma once
#include "platform/ViewNavigator.h"
#include "components/DocumentRecord.h"

#include <utility>

// A document tab: a navigator carrying the record of the document it shows. Its label shows
// the document's file name.
class MyViewNavigator : public ViewNavigator
{
    Q_OBJECT
public:
    explicit MyViewNavigator(QWidget *parent = nullptr) : ViewNavigator(parent) {}

    const DocumentRecord &record() const { return m_record; }
    void setRecord(DocumentRecord record)
    {
        setLabel(record.fileName);
        if (record == m_record) return;
        m_record = std::move(record);
        emit recordChanged();
    }
    // Changes some fields of the record: change is called with a copy, which then replaces it.
    template <typename Change> void changeRecord(Change change)
    {
        DocumentRecord record = m_record;
        change(record);
        setRecord(std::move(record));
    }
    void setMark(const SavedMark &mark)
    {
        changeRecord([&mark](DocumentRecord &record) { record.mark = mark; });
    }

signals:
    void recordChanged();

private:
    DocumentRecord m_record;
};
