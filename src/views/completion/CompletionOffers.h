#pragma once
#include <QPoint>
#include <QRect>
#include <QSize>
#include <QStringList>
#include <functional>

// The word being typed at the caret and the vocabulary entries offered to complete it.
class CompletionOffers
{
public:
    // The text around the caret, read one character at a time, so that a long document is
    // never copied on a keystroke. Positions are UTF-16 code units.
    struct Text
    {
        std::function<QChar(int)> at;
        int length = 0;
    };
    static Text of(const QString &text);

    struct Word
    {
        int wordBegin = 0;
        int wordEnd = 0;
        QString typedBeginning; // from wordBegin to the caret
        QString whole;          // from wordBegin to wordEnd
    };

    // The 198 entries of the keyword lists, in list order, duplicates included.
    static const QStringList &vocabularyEntries();

    static bool isWordCharacter(QChar c);
    // The word around the caret: back from it, then forward from it.
    static Word wordAt(const Text &text, int caret);
    // Whether offers are made at all: at least two word characters typed, none after the caret.
    static bool offersMade(const Text &text, int caret, const Word &word);
    // Every entry that begins with typed (case-sensitive) and is not equal to it, in vocabulary order.
    static QStringList offersFor(const QString &typed);
    // The offers at the caret; empty when none are made.
    static QStringList update(const Text &text, int caret, QString *typed = nullptr);

    // Rows shown at once: at most 2 on a sideways screen below 320 dpi, 3 otherwise.
    static int rowsShown(int offers, int dpi, bool sideways);

    // The text after choosing entry in place of the typed beginning before the caret, and where
    // the caret goes.
    struct Choice
    {
        int begin = 0; // the typed beginning [begin, caret) is replaced by the entry
        int caret = 0;
    };
    static Choice choose(int caret, const QString &typedBeginning, const QString &entry);
};

// Where the completion pop-up goes, beside the character before the caret. Every rectangle is
// in the coordinates of the widget the pop-up lies on.
struct CompletionPlacement
{
    QRect area;      // the text area
    QRect character; // the box of the character before the caret
    QSize popUp;
    int dpi = 160;

    QPoint position() const;
};
