#pragma once
#include "platform/LatestRequestWorker.h"
#include "platform/SharedText.h"
#include "text/syntax/SyntaxReport.h"

#include <QObject>

// Reads versions of a document on a thread of its own and tells what it found. Each request
// carries the caller's sequence number; only the newest counts: a request waiting is replaced by
// a newer one, a parse under way is cancelled by it, and an answer is told only while no newer
// request was made. The thread has room on its stack for the deepest nesting the parser takes.
class SyntaxWorker : public QObject
{
    Q_OBJECT
public:
    explicit SyntaxWorker(QObject *parent = nullptr);
    // Returns at once: a parse under way stops at its next check and its answer is dropped.
    ~SyntaxWorker() override;

    // text is a version of the document that no one changes (a SharedText copy is one).
    void request(const SharedText &text, quint64 sequence);

signals:
    // On the thread the worker belongs to; lines are numbered.
    void checked(quint64 sequence, const SyntaxReport &report);

private:
    LatestRequestWorker m_worker;
};
