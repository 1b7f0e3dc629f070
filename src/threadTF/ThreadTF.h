#pragma once
#include "threadTF/ColourClient.h"
#include "threadTF/ContentType.h"

#include "platform/SharedText.h"

#include <QString>
#include <memory>
#include <optional>

class ExtensionContext;

// Bridge to the tokenizer extension. One instance for the whole run, reached through open();
// it sends each colouring request on, and hands every "CHANGE" answer to the client that asked
// last (there is one answer target for all views: the sequence number sorts out the rest).
class ThreadTF
{
public:
    static ThreadTF *open();

    // Only open() may build the bridge; anyone else gets std::logic_error
    // "Error! Class can't be instantiated".
    ThreadTF();
    ~ThreadTF();
    ThreadTF(const ThreadTF &) = delete;
    ThreadTF &operator=(const ThreadTF &) = delete;

    // Makes client the answer target and sends text with its request number to the tokenizer.
    // The call returns at once; the answer comes later as a status message. held, the number of
    // the answer the client holds, lets the answer be a delta from it; 0 asks for a whole one.
    std::optional<ContentType> sendRequest(const SharedText &text, ColourClient *client, quint32 request,
                                           quint32 held = 0);

private:
    friend class ColourClient;
    static void forget(ColourClient *client);
    void onStatus(const QString &code, const QString &text);

    static bool s_permit;
    static std::unique_ptr<ThreadTF> s_instance;
    std::unique_ptr<ExtensionContext> m_extension;
    ColourClient *m_client = nullptr;
};
