#pragma once
#include "text/code/XMLCodeHinting.h"
#include "threadTF/ColourClient.h"

#include <QObject>
#include <QTextCharFormat>
#include <memory>

class EditorHost;
class TextArea;
class TextColours;

// The colouring of one editor view: the engine with the stored colours, the number of the view's
// latest request, and the search match painted over the colours. Every change of the user's asks
// for the colours of the text, carrying the answer the engine holds so that the tokenizer may
// answer only what changed; the tokenizer's answers are painted into the text area.
class EditorColouring : public QObject, public ColourClient
{
    Q_OBJECT
public:
    EditorColouring(TextArea &textArea, EditorHost &host);
    ~EditorColouring() override;

    // Makes the engine, the missing colours written to the store first; until then answers and
    // checks are dropped (the view's creation has not completed).
    void start();
    // nullptr before start.
    const XMLCodeHinting *engine() const { return m_engine.get(); }

    // Asks for the colours of the whole text, without the search highlight.
    void request();
    // Asks for them again with the match from begin to end painted over them, now and after each
    // painting.
    void highlight(int begin, int end);
    // A search highlight may be painted: every request drops it.
    bool hasHighlight() const { return m_highlightBegin != -1; }
    int highlightBegin() const { return m_highlightBegin; }
    int highlightEnd() const { return m_highlightEnd; }

    // Copies the stored colours into the engine.
    void readStoredColours();
    // The colour of the text that is no token (the scheme's text colour).
    void setTextColour(const QColor &colour);
    // On activation: the colours or the background another view stored are taken over, and the
    // text is coloured again when anything changed.
    void followStoredColours();

    void receiveAnswer(const QString &payload) override;
    quint32 latestRequest() const override { return m_latestRequest; }
    void paintingEnded() override;
    void screenPainted() override;
    void wholeAnswerNeeded() override;
    void requestGivenWay() override;

signals:
    // The stored background differs from the one shown: the view applies its scheme again.
    void schemeOutdated();

private:
    void paintHighlight();
    // A request with the number of the answer held, 0 for a whole answer.
    void send(quint32 held);

    TextArea &m_textArea;
    EditorHost &m_host;
    // The engine paints into the text area's field: the text area outlives this unit.
    TextColours *m_field = nullptr;
    std::unique_ptr<XMLCodeHinting> m_engine;
    quint32 m_latestRequest = 0;
    quint32 m_latestHeld = 0; // what the latest request said the engine held
    int m_highlightBegin = -1; // -1: none
    int m_highlightEnd = -1;
    QTextCharFormat m_highlightFormat;
};
