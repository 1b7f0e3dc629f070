/*
 * Splits a tokenizer answer at its & signs and keeps the variables the bridge needs as views into
 * the payload, so that text must outlive the result. Names are compared decoded, but values stay
 * encoded until a caller passes them to percentDecoded or readRequestNumber. Both public readers
 * share one loop and differ only in where json ends.
 */
#include "threadTF/AnswerVariables.h"

#include <QUrlQuery>
#include <utility>

namespace AnswerDecoder {

QString percentDecoded(QStringView encoded)
{
    // The value must hold no bare &, which would end v early.
    const QUrlQuery query(QStringLiteral("v=").append(encoded));
    return query.queryItemValue(QStringLiteral("v"), QUrl::FullyDecoded);
}

namespace {
bool isName(QStringView encodedName, QStringView name)
{
    // Decoding is needed only for an escaped name: "%6Eum" matches num.
    if (!encodedName.contains(u'%')) return encodedName == name;
    return percentDecoded(encodedName) == name;
}

// The first variable of a name wins; later duplicates are ignored.
std::optional<Variables> readVariables(QStringView payload, bool rangesToTheEnd)
{
    std::optional<QStringView> requestNumber, ranges, base, begin, end, shift;
    const auto withWindow = [&](Variables variables) {
        variables.base = base.value_or(QStringView());
        variables.begin = begin.value_or(QStringView());
        variables.end = end.value_or(QStringView());
        variables.shift = shift.value_or(QStringView());
        // Present but empty stays present.
        for (auto [view, found] : {std::pair{&variables.base, &base}, std::pair{&variables.begin, &begin},
                                   std::pair{&variables.end, &end}, std::pair{&variables.shift, &shift}})
            if (*found && view->isNull()) *view = QStringView(u"", 0);
        return variables;
    };
    qsizetype start = 0;
    // With <=, an empty last pair is still read; start then passes the size and the loop ends.
    while (start <= payload.size()) {
        if (rangesToTheEnd && requestNumber && !ranges) {
            // A json after num: its name is read, its value taken to the end unread.
            const qsizetype equals = payload.indexOf(u'=', start);
            const QStringView name = equals < 0 ? QStringView() : payload.sliced(start, equals - start);
            // An & in the name means this pair has no = and the one found belongs to a later pair:
            // the ordinary step below takes it.
            if (equals >= 0 && !name.contains(u'&') && isName(name, u"json"))
                return withWindow(Variables{*requestNumber, payload.sliced(equals + 1)});
        }
        qsizetype stop = payload.indexOf(u'&', start);
        if (stop < 0) stop = payload.size();
        const QStringView pair = payload.sliced(start, stop - start);
        const qsizetype equals = pair.indexOf(u'=');
        const QStringView name = equals < 0 ? pair : pair.first(equals);
        const QStringView value = equals < 0 ? QStringView() : pair.sliced(equals + 1);
        if (!requestNumber && isName(name, u"num")) requestNumber = value;
        else if (!ranges && isName(name, u"json")) ranges = value;
        else if (!base && isName(name, u"base")) base = value;
        else if (!begin && isName(name, u"begin")) begin = value;
        else if (!end && isName(name, u"end")) end = value;
        else if (!shift && isName(name, u"shift")) shift = value;
        start = stop + 1;
    }
    if (!requestNumber || !ranges) return std::nullopt;
    return withWindow(Variables{*requestNumber, *ranges});
}

} // namespace

std::optional<Variables> variables(QStringView payload) { return readVariables(payload, false); }

// For "num=7&json=[]&base=3", ranges is "[]&base=3" and base stays null, where variables gives
// "[]" and "3".
std::optional<Variables> leadingVariables(QStringView payload) { return readVariables(payload, true); }

// Nothing when the value is empty, not a number or above 4294967295.
std::optional<quint32> readRequestNumber(QStringView encodedNumber)
{
    bool ok = false;
    const quint32 number =
        encodedNumber.contains(u'%') ? percentDecoded(encodedNumber).toUInt(&ok) : encodedNumber.toUInt(&ok);
    return ok ? std::optional(number) : std::nullopt;
}

} // namespace AnswerDecoder
