#pragma once
#include <QStringList>

// The keyword vocabulary of the language, in the order of token categories 0 to 10. The
// completion offers are built from it. Entries stand exactly as written, duplicates included.
struct KeywordVocabulary
{
    static const QStringList accessModifiers;
    static const QStringList classMethodVariableModifiers;
    static const QStringList flowControl;
    static const QStringList errorHandling;
    static const QStringList packageControl;
    static const QStringList variableKeywords;
    static const QStringList returnTypeKeyword;
    static const QStringList namespaces;
    static const QStringList literals;
    static const QStringList primitives;
    static const QStringList builtIns; // functions, objects and properties
};
