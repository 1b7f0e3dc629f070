#include "EditorColouring.h"

#include "components/textedit/TextArea.h"
#include "platform/SettingsStore.h"
#include "threadTF/ThreadTF.h"
#include "views/EditorColours.h"
#include "views/EditorHost.h"

EditorColouring::EditorColouring(TextArea &textArea, EditorHost &host) : m_textArea(textArea), m_host(host)
{
    m_highlightFormat.setForeground(QColor(0xFFFF00));
    connect(&textArea, &TextArea::userChanged, this, &EditorColouring::request);
    // A text set anew drops its colours: the next answer paints them all, delta or not.
    connect(&textArea, &TextArea::textReset, this, [this] {
        if (m_engine) m_engine->forgetScreen();
    });
    connect(&textArea, &TextArea::replaced, this, [this](int position, int removed, int added) {
        if (m_engine) m_engine->followEdit(position, removed, added);
    });
}

EditorColouring::~EditorColouring() = default;

void EditorColouring::start()
{
    EditorHost *host = &m_host;
    m_engine = std::make_unique<XMLCodeHinting>([host] { return host->paintSettings().budget(); });
    m_field = &m_textArea.colours();
    EditorColours::writeMissingDefaults(m_host.settings());
    readStoredColours();
}

void EditorColouring::request()
{
    // The yellow of a dropped highlight is in the field's colours until painted over.
    if (m_highlightBegin != -1 && m_engine) m_engine->forgetScreen();
    m_highlightBegin = -1;
    send(m_engine ? m_engine->heldAnswer() : 0);
}

void EditorColouring::send(quint32 held)
{
    // The numbers are counted across all views, for the whole run: the tokenizer answers whoever
    // asked last, and a late answer or a delta meant for another tab must never pass this view's
    // checks.
    static quint32 lastRequest = 0;
    m_latestRequest = ++lastRequest;
    m_latestHeld = held;
    ThreadTF::open()->sendRequest(m_textArea.text(), this, m_latestRequest, held);
}

void EditorColouring::wholeAnswerNeeded()
{
    // Once: a request that held nothing gets a whole answer.
    if (m_latestHeld != 0) send(0);
}

// Another view's request took this one's place at the tokenizer: the same text is asked again.
void EditorColouring::requestGivenWay() { send(m_engine ? m_engine->heldAnswer() : 0); }

void EditorColouring::highlight(int begin, int end)
{
    request();
    m_highlightBegin = begin;
    m_highlightEnd = end;
    paintHighlight();
}

void EditorColouring::receiveAnswer(const QString &payload)
{
    if (m_engine) m_engine->paintAnswer(m_field, payload, this);
}

void EditorColouring::paintHighlight()
{
    if (m_highlightBegin != -1 && m_field) m_field->applyFormat(m_highlightBegin, m_highlightEnd, m_highlightFormat);
}

void EditorColouring::paintingEnded() { paintHighlight(); }

// The match shown stays yellow while the rest of the text is painted.
void EditorColouring::screenPainted() { paintHighlight(); }

void EditorColouring::readStoredColours()
{
    if (!m_engine) return;
    SettingsStore &store = m_host.settings();
    for (const CategoryColour &category : categoryColours)
        m_engine->setCategoryColour(category, QColor::fromRgb(store.colour(category.key).value_or(category.colour)));
}

void EditorColouring::setTextColour(const QColor &colour)
{
    if (m_engine) m_engine->setDefaultFormat(colour);
}

void EditorColouring::followStoredColours()
{
    SettingsStore &store = m_host.settings();
    const auto background = store.colour("coloBGC");
    if (!background || !m_engine) return;
    bool schemeChanged = false;
    if (QColor::fromRgb(*background) == m_engine->defaultFormat().foreground().color()) {
        emit schemeOutdated();
        schemeChanged = true;
    }
    bool coloursChanged = false;
    for (const CategoryColour &category : categoryColours) {
        const auto stored = store.colour(category.key);
        if (stored && QColor::fromRgb(*stored) != m_engine->format(category.firstSlot()).foreground().color())
            coloursChanged = true;
    }
    if (coloursChanged || schemeChanged) {
        readStoredColours();
        request();
    }
}
