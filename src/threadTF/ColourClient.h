#pragma once
#include <QString>
#include <QtGlobal>

// What the tokenizer bridge and the colouring engine need from the editor view that asks for
// colouring. A client that goes away (its tab closed) is forgotten by the bridge with its
// pending requests, so a late answer never reaches a dead view.
class ColourClient
{
public:
    virtual ~ColourClient();

    // Receives the payload of a tokenizer answer.
    virtual void receiveAnswer(const QString &payload) = 0;
    // Sequence number of the client's latest colouring request.
    virtual quint32 latestRequest() const = 0;
    // Called when a painting has been completed.
    virtual void paintingEnded() = 0;
    // Called when a painting has just given the part on screen its colours, before it ends:
    // what the client draws over the colours (the search highlight) goes on again.
    virtual void screenPainted() {}
    // The answer to the latest request was a delta from an answer the engine does not hold: the
    // client asks again for a whole answer.
    virtual void wholeAnswerNeeded() {}
    // The client's latest request gave way to another client's and will get no answer: the
    // client asks again, or it would wait for colours until its next change.
    virtual void requestGivenWay() {}
};
