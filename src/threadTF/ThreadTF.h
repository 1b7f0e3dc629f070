#pragma once
#include "threadTF/ColourClient.h"
#include "threadTF/ContentType.h"

#include "platform/SharedText.h"

#include <QString>
#include <map>
#include <memory>
#include <optional>
#include <vector>

class ExtensionContext;

// Bridge to the tokenizer extension. One instance for the whole run, reached through open();
// it sends each colouring request on, and hands every "CHANGE" answer to the client that sent
// the request it answers, found by its number (numbers are unique for the run). An answer to no
// pending request, or without a number, reaches nobody.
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

    // Sends text with its request number to the tokenizer, the answer to go to client. The call
    // returns at once; the answer comes later as a status message. held, the number of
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
    // The requests not answered yet and who sent them. The tokenizer answers in the order of the
    // requests, so those before an answer gave way to a newer one and are forgotten with it.
    std::map<quint32, ColourClient *> m_pending;
    std::vector<ColourClient *> m_givenWay; // clients left with no request out, told once the answer is handled
};
