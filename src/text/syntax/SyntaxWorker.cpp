#include "text/syntax/SyntaxWorker.h"
#include "text/syntax/SyntaxCheck.h"

SyntaxWorker::SyntaxWorker(QObject *parent) : QObject(parent) { qRegisterMetaType<SyntaxReport>(); }

SyntaxWorker::~SyntaxWorker() = default;

void SyntaxWorker::request(const SharedText &text, quint64 sequence)
{
    // The job owns its version of the text, so that a large one is let go on the worker's thread.
    m_worker.submit([this, text, sequence](const LatestRequestWorker::Run &run) {
        const QString whole = text.toString();
        std::optional<SyntaxReport> report = SyntaxCheck::check(whole, false, [&run] { return run.stale(); });
        if (!report) return;
        SyntaxCheck::numberLines(whole, *report);
        // Runs only while this worker lives: its deliveries go with it.
        run.deliver([this, sequence, found = std::move(*report)] { emit checked(sequence, found); });
    });
}
