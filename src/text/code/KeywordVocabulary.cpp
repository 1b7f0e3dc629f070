/*
 * Fills the eleven constant word lists that KeywordVocabulary declares, grouped by the token
 * category they belong to. They are built during static initialization, whose order between source
 * files is not fixed, so a static object in another file should not read them while it is itself
 * being built. Afterwards they are read-only.
 */
#include "text/code/KeywordVocabulary.h"

const QStringList KeywordVocabulary::accessModifiers{"public", "private", "protected", "internal"};

const QStringList KeywordVocabulary::classMethodVariableModifiers{
    "class", "const", "extends", "final", "function", "get", "dynamic",
    "implements", "interface", "native", "new", "set", "static"};

// The doubled backslash is C++ escaping: the entry holds a single backslash followed by s, which a
// regular expression reads as one whitespace character. Code that takes entries as plain text sees
// those two characters instead.
const QStringList KeywordVocabulary::flowControl{
    "break", "case", "continue", "default", "do", "else", "for", "for\\seach",
    "if", "is", "label", "typeof", "return", "switch", "while", "in"};

const QStringList KeywordVocabulary::errorHandling{"catch", "finally", "throw", "try"};

const QStringList KeywordVocabulary::packageControl{"import", "package"};

const QStringList KeywordVocabulary::variableKeywords{"super", "this", "var"};

const QStringList KeywordVocabulary::returnTypeKeyword{"void"};

// Entries may hold several words, so splitting text at spaces before a lookup would never meet the
// first or the last one. The middle entry is also the final word of both others.
const QStringList KeywordVocabulary::namespaces{"default xml namespace", "namespace", "use namespace"};

const QStringList KeywordVocabulary::literals{"null", "true", "false"};

const QStringList KeywordVocabulary::primitives{"Boolean", "int", "Number", "String", "uint"};

// concat, name, toSource and toString each stand here twice, so the list's size is larger than its
// number of different words, and a consumer that needs unique entries has to drop the repeats
// itself.
const QStringList KeywordVocabulary::builtIns{
    "getDate", "getDay", "getFullYear", "getHours", "getMilliSeconds", "getMinutes", "getMonth",
    "getSeconds", "getTime", "getTimeZoneOffset", "getUTCDate", "getUTCDay", "getUTCFullYear",
    "getUTCHours", "getUTCMilliseconds", "getUTCMinutes", "getUTCMonth", "getUTCSeconds", "getYear",
    "parse", "setDate", "setFullYear", "setHours", "setMilliSeconds", "setMinutes", "setMonth",
    "setSeconds", "setTime", "setUTCDate", "setUTCFullYear", "setUTCHours", "setUTCMilliSeconds",
    "setUTCMinutes", "setUTCMonth", "setUTCSeconds", "setYear", "toGMTString", "toLocaleString",
    "toSource", "toString", "toUTCString", "UTC", "value", "E", "LN10", "LN2", "LOG10E", "LOG2E",
    "PI", "SQRT1_2", "SQRT2", "abs", "acos", "asin", "atan", "atan2", "ceil", "cos", "exp", "floor",
    "log", "max", "min", "pow", "random", "round", "sin", "sqrt", "tan", "length", "anchor", "big",
    "blink", "bold", "charAt", "charCodeAt", "concat", "fixed", "fontcolor", "fontsize",
    "fromCharCode", "indexOf", "italics", "lastIndexOf", "link", "match", "replace", "search",
    "slice", "small", "split", "strike", "sub", "substr", "substring", "sup", "toLowerCase",
    "toSource", "toString", "toUpperCase", "valueOf", "Math", "document", "window", "location",
    "href", "open", "write", "print", "alert", "confirm", "prompt", "focus", "setTimeout",
    "setInterval", "clearTimeout", "clearInterval", "getElementById", "getElementsByName", "name",
    "URL", "parent", "eval", "Array", "pop", "push", "join", "splice", "shift", "sort", "reverse",
    "concat", "unshift", "altcomplete", "fileSize", "height", "id", "name", "src", "width", "isNaN",
    "exec", "test", "compile"};
