#pragma once
#include "text/code/AnswerDecoder.h"
#include "text/code/CategoryColours.h"
#include "text/code/ColourField.h"
#include "text/code/ColourMatch.h"
#include "text/code/KeywordVocabulary.h"
#include "text/code/PaintPlan.h"
#include "text/code/PaintRegions.h"

#include <QObject>
#include <QTextCharFormat>
#include <array>
#include <functional>
#include <memory>
#include <vector>

class ColourClient;

// The colouring engine of one editor view: fifteen colour formats (the default text colour and
// one per token category), the keyword vocabulary, and the painter of tokenizer answers. An
// answer is painted region by region of the text, each region brought to its final colours at
// once, so that colours that stay the same never blink: what is on screen first, in the frame the
// answer is accepted, then the rest at the budget's ranges per display frame, from the screen on.
// A part scrolled onto the screen before it was painted is painted at the next frame.
class XMLCodeHinting : public KeywordVocabulary
{
public:
    using Slot = ColourSlots::Slot;
    using enum ColourSlots::Slot;
    // The slot that paints each token category.
    static constexpr std::array<Slot, PaintPlan::categoryCount> categorySlots{
        Access, Modifier, Flow, Error, Package, Variable, Return, Namespace, Literal, Primitive, BuiltIn, Number, String,
        Comment};

    // budget is asked at each accepted answer; without one the defaults apply.
    explicit XMLCodeHinting(std::function<PaintBudget()> budget = {});
    ~XMLCodeHinting();
    XMLCodeHinting(const XMLCodeHinting &) = delete;
    XMLCodeHinting &operator=(const XMLCodeHinting &) = delete;

    const QTextCharFormat &format(Slot slot) const { return m_formats[slot]; }
    // A slot that changes has the whole text painted again by the next answer.
    void setFormat(Slot slot, const QTextCharFormat &format);
    // Changes only the colour of the slot's format.
    void setFormat(Slot slot, const QColor &colour);
    // Changes the colour of every slot the category paints.
    void setCategoryColour(const CategoryColour &category, const QColor &colour);

#define KORDANE_COLOUR_SLOT(name, Name, slot)                                   \
    const QTextCharFormat &name() const { return format(slot); }               \
    void set##Name(const QTextCharFormat &format) { setFormat(slot, format); } \
    void set##Name(const QColor &colour) { setFormat(slot, colour); }
    KORDANE_COLOUR_SLOT(defaultFormat, DefaultFormat, Default)
    KORDANE_COLOUR_SLOT(accessFormat, AccessFormat, Access)
    KORDANE_COLOUR_SLOT(modifierFormat, ModifierFormat, Modifier)
    KORDANE_COLOUR_SLOT(flowFormat, FlowFormat, Flow)
    KORDANE_COLOUR_SLOT(errorFormat, ErrorFormat, Error)
    KORDANE_COLOUR_SLOT(packageFormat, PackageFormat, Package)
    KORDANE_COLOUR_SLOT(variableFormat, VariableFormat, Variable)
    KORDANE_COLOUR_SLOT(returnFormat, ReturnFormat, Return)
    KORDANE_COLOUR_SLOT(namespaceFormat, NamespaceFormat, Namespace)
    KORDANE_COLOUR_SLOT(literalFormat, LiteralFormat, Literal)
    KORDANE_COLOUR_SLOT(primitiveFormat, PrimitiveFormat, Primitive)
    KORDANE_COLOUR_SLOT(builtInFormat, BuiltInFormat, BuiltIn)
    KORDANE_COLOUR_SLOT(numberFormat, NumberFormat, Number)
    KORDANE_COLOUR_SLOT(stringFormat, StringFormat, String)
    KORDANE_COLOUR_SLOT(commentFormat, CommentFormat, Comment)
#undef KORDANE_COLOUR_SLOT

    // Paints a tokenizer answer into field. The first call binds the field and the client for the
    // engine's life: both must outlive it. An answer whose request number is not the client's
    // latest, or that is malformed, is dropped and a painting under way goes on. An accepted
    // answer is painted at once on screen, and wholly when the rest fits in the budget; a longer
    // one goes on a region per frame, and an answer accepted meanwhile takes over at once. While a
    // newer request is out, the painting waits for its answer: its positions may no longer fit the
    // text. The client's paintingEnded runs when a painting is completed, never for one that was
    // taken over.
    //
    // A large answer (more than readAtOnce characters of ranges) is read over the next frames,
    // rangesPerFrame ranges a frame, so that reading never stalls the screen either; the
    // painting under way goes on meanwhile, and the new one starts in the frame its reading ends.
    // With a budget of everything in one frame it is read at once.
    //
    // A delta answer (see AnswerDecoder) is taken in when its base is the answer the engine holds,
    // even when a newer request is out: the held ranges follow it, and an answer after it may be a
    // delta from it. A delta based on an answer still being read waits for the end of the reading.
    // Any other delta is dropped, and when it answers the latest request the client is told it
    // needs a whole answer. A delta answering the latest request paints what the field does not
    // show yet of the held ranges: when the field shows the base, the window alone, on screen at
    // once and the rest at the budget, as any painting.
    void paintAnswer(ColourField *field, const QString &payload, ColourClient *client);

    // The number of the answer the engine holds, or will hold once the answers it is reading are
    // read; 0 for none. A request carries it so that its answer may be a delta from there.
    quint32 heldAnswer() const;
    // What the field shows no longer follows the held answer (its colours were dropped or painted
    // over): the next answer paints the whole text.
    void forgetScreen() { m_regions.restart(); }
    // The field's text was edited: removed characters at position replaced by added ones. The
    // field moved its colours with the text; the next delta answered paints the edit's part
    // too, where the answer may place the edit elsewhere ("ab" taken from "abab").
    void followEdit(int position, int removed, int added);

    static constexpr qsizetype readAtOnce = 300'000; // about rangesPerFrame ranges
    static constexpr std::size_t rangesPerFrame = 25'000;

    // The ranges of the last answer accepted, and the number of the request it answered: they
    // fit the text only while that is still the latest request.
    const HeldColours &acceptedMatch() const { return m_match; }
    quint32 acceptedRequest() const { return m_acceptedRequest; }

    // An answer is being read or painted.
    bool isPainting() const { return m_painting || m_reading; }

private:
    struct Reading;
    void start(const PaintBudget &budget, quint32 request);
    void beginPainting(const PaintBudget &budget);
    // paintNow false: the caller paints in the same frame.
    void take(const QString &payload, bool paintNow);
    void takeDelta(const QString &payload, const AnswerDecoder::Variables &leading, const AnswerDecoder::Delta &delta,
                   quint32 request, bool paintNow);
    // The delta read into m_incoming goes into the held answer; false when it does not fit.
    bool applyDelta(const AnswerDecoder::Delta &delta, quint32 request);
    // Paints what the field does not show of the held answer, from the latest request's delta.
    void beginDeltaPainting(const PaintBudget &budget);
    void finishReading(bool read);
    // A newer request is out: the text may have changed since this answer's request, so its
    // positions wait for the next answer, which takes over.
    bool isWaiting() const;
    void paintStep();
    void addRegion(PaintRegions::Span region);
    void onFrame();
    void listenWhileBusy();

    std::function<PaintBudget()> m_budget;
    std::array<QTextCharFormat, SlotCount> m_formats;
    ColourClient *m_client = nullptr;
    ColourField *m_field = nullptr;
    HeldColours m_match;
    quint32 m_acceptedRequest = 0;
    ColourMatch m_incoming; // decoded here first, so that a malformed answer leaves the accepted one alone
    PaintPlan m_plan; // the units of the answer and the budget per frame
    PaintRegions m_regions; // what the field does not show yet of m_match, in m_match's positions
    // Since the last painting began: all the windows of the answers taken in (m_match's positions)
    // and all the edits of the text (the text's positions). Their hull goes into the next
    // delta's painting: there the field's colours and the answers may have moved the text apart.
    std::optional<PaintRegions::Span> m_windowsSince;
    std::optional<PaintRegions::Span> m_editsSince;
    bool m_allAtOnce = false;
    bool m_painting = false;
    std::unique_ptr<Reading> m_reading; // a large accepted answer, read a part per frame
    std::vector<ColourField::Run> m_runs; // the current slice, reused
    QObject m_frameContext;
    QMetaObject::Connection m_frames;
};
