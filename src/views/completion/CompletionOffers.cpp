#include "CompletionOffers.h"

#include "text/code/KeywordVocabulary.h"

#include <algorithm>

CompletionOffers::Text CompletionOffers::of(const QString &text)
{
    // The reader holds its own QString, which shares the characters, so the result stays usable
    // after the argument is gone.
    return {[text](int i) { return text.at(i); }, int(text.size())};
}

const QStringList &CompletionOffers::vocabularyEntries()
{
    static const QStringList vocabulary = KeywordVocabulary::builtIns + KeywordVocabulary::accessModifiers
        + KeywordVocabulary::classMethodVariableModifiers + KeywordVocabulary::flowControl
        + KeywordVocabulary::errorHandling + KeywordVocabulary::packageControl
        + KeywordVocabulary::variableKeywords + KeywordVocabulary::returnTypeKeyword
        + KeywordVocabulary::namespaces + KeywordVocabulary::literals + KeywordVocabulary::primitives;
    return vocabulary;
}

bool CompletionOffers::isWordCharacter(QChar c)
{
    const char16_t u = c.unicode();
    return (u >= 'a' && u <= 'z') || (u >= 'A' && u <= 'Z') || (u >= '0' && u <= '9') || u == '_';
}

CompletionOffers::Word CompletionOffers::wordAt(const Text &text, int caret)
{
    Word word;
    caret = std::clamp(caret, 0, text.length);
    word.wordBegin = word.wordEnd = caret;
    while (word.wordBegin > 0 && isWordCharacter(text.at(word.wordBegin - 1))) --word.wordBegin;
    while (word.wordEnd > 0 && word.wordEnd < text.length && isWordCharacter(text.at(word.wordEnd))) ++word.wordEnd;
    word.typedBeginning.reserve(caret - word.wordBegin);
    for (int i = word.wordBegin; i < caret; ++i) word.typedBeginning += text.at(i);
    word.whole = word.typedBeginning;
    for (int i = caret; i < word.wordEnd; ++i) word.whole += text.at(i);
    return word;
}

bool CompletionOffers::offersMade(const Text &text, int caret, const Word &word)
{
    return text.length > 0 && caret > 0 && caret <= text.length && text.at(caret - 1) != QLatin1Char('\r')
        && word.typedBeginning.size() >= 2 && word.whole == word.typedBeginning;
}

QStringList CompletionOffers::offersFor(const QString &typed)
{
    QStringList offers;
    for (const QString &entry : vocabularyEntries())
        if (entry.startsWith(typed) && entry != typed) offers << entry;
    return offers;
}

QStringList CompletionOffers::update(const Text &text, int caret, QString *typed)
{
    // A word longer than every entry, or one going on after the caret, is offered nothing: found
    // without reading the whole word, which may be a whole line of megabytes.
    static const int longest = int(std::max_element(vocabularyEntries().begin(), vocabularyEntries().end(), [](const QString &a,
                                   const QString &b) { return a.size() < b.size(); })->size());
    caret = std::clamp(caret, 0, text.length);
    int before = 0;
    while (before <= longest && caret - before > 0 && isWordCharacter(text.at(caret - before - 1))) ++before;
    const bool goesOn = caret > 0 && caret < text.length && isWordCharacter(text.at(caret));
    if (before > longest || goesOn) {
        if (typed) {
            typed->clear();
            if (before <= longest)
                for (int i = caret - before; i < caret; ++i) *typed += text.at(i);
        }
        return {};
    }
    const Word word = wordAt(text, caret);
    if (typed) *typed = word.typedBeginning;
    return offersMade(text, caret, word) ? offersFor(word.typedBeginning) : QStringList();
}

int CompletionOffers::rowsShown(int offers, int dpi, bool sideways)
{
    return std::min(offers, dpi < 320 && sideways ? 2 : 3);
}

CompletionOffers::Choice CompletionOffers::choose(int caret, const QString &typedBeginning, const QString &entry)
{
    const int begin = std::max(0, caret - int(typedBeginning.size()));
    return {begin, caret + int(entry.size()) - int(typedBeginning.size())};
}

QPoint CompletionPlacement::position() const
{
    const int top = area.y();
    const int bottom = top + area.height();
    const int h = popUp.height();
    const int w = popUp.width();
    // First choice: to the right of the character, with a wider gap on dense screens.
    int x = character.x() + character.width() + (dpi >= 480 ? 20 : 14);
    // The pop-up's bottom lies 6 below the caret's line.
    int y = character.y() + character.height() - h + 6;
    if (y < top) y = top;
    if (x + w > area.x() + area.width()) {
        // No room on the right: against the right edge, below the line, or above it.
        x = area.x() + area.width() - w;
        y = character.y() + character.height() + 12;
        if (y + h > bottom) y = character.y() - h;
    }
    // Runs last, so it corrects either placement above, leaving 6 free below the pop-up.
    if (y + h > bottom) y = bottom - h - 6;
    return {x, y};
}
