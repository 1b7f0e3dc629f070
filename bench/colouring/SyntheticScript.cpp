/*
 * Builds a repeatable script text together with its colour ranges, then writes those ranges as an
 * answer string. generate() adds random pieces through Writer until the text reaches the wanted
 * size; Writer appends a coloured token and records its range in the same step, so text and ranges
 * cannot drift apart. payload() serialises the recorded ranges and uses rangeCount() to size its
 * buffer.
 */
#include "SyntheticScript.h"

#include <QRandomGenerator>

namespace {

// The values index SyntheticScript::ranges, and payload() writes the lists in that order, so
// moving a name here moves its ranges to another category.
enum Category { Access, Class, Flow, Error, Package, Var, Return, Namespace, Literal, Primitive, Builtin, Number, String, Comment };

class Writer
{
public:
    explicit Writer(SyntheticScript &script) : m_script(script) {}
    Writer &plain(QStringView text)
    {
        m_script.text += text;
        return *this;
    }
    // Records a half-open range: "var" added to a text of 10 characters gives 10 to 13. The text
    // only grows, so each category's list is in ascending order without sorting.
    Writer &token(Category category, QStringView text)
    {
        const int begin = int(m_script.text.size());
        m_script.text += text;
        m_script.ranges[category].push_back({begin, int(m_script.text.size())});
        return *this;
    }
    Writer &number(quint32 value) { return token(Number, QString::number(value)); }

private:
    SyntheticScript &m_script;
};

} // namespace

SyntheticScript SyntheticScript::generate(qsizetype size, Style style)
{
    SyntheticScript script;
    script.text.reserve(size + 200);
    Writer w(script);
    // The fixed seed makes equal sizes and styles give equal text, so runs can be compared.
    QRandomGenerator random(7);
    int id = 0;
    while (script.text.size() < size) {
        ++id;
        const auto n = [&] { return random.bounded(1000u); };
        // On average eight in ten Dense pieces are such rows, each with 11 ranges: ten numbers
        // below 100 and a literal. The others go on to the switch. For Code the first test already
        // fails, so no random number is drawn here.
        if (style == Style::Dense && random.bounded(10) < 8) {
            w.plain(u"  [");
            for (int k = 0; k < 10; ++k) w.number(random.bounded(100u)).plain(u",");
            w.token(Literal, u"true").plain(u"],\n");
            continue;
        }
        switch (random.bounded(12)) {
        case 0:
            w.token(Class, u"function").plain(QString(" handle%1(event, data) {\n").arg(id));
            break;
        case 1:
            // n() + 1 keeps the divisor in the written script between 1 and 1000.
            w.plain(u"  ").token(Var, u"var").plain(QString(" count%1 = ").arg(id)).number(n()).plain(u", ")
                .plain(u"rate = ").number(n()).plain(u" / ").number(n() + 1).plain(u";\n");
            break;
        case 2:
            w.plain(u"  ").token(Class, u"const").plain(QString(" label%1 = ").arg(id))
                .token(String, QString("\"item %1\"").arg(n())).plain(u" + ").token(String, u"'-'").plain(u";\n");
            break;
        case 3:
            w.plain(u"  ").token(Flow, u"if").plain(u" (value > ").number(n()).plain(u" && flag !== ")
                .token(Literal, u"null").plain(u") {\n");
            break;
        case 4:
            w.plain(u"    ").token(Flow, u"return").plain(u" ").token(Builtin, u"Math").plain(u".")
                .token(Builtin, u"max").plain(u"(a, ").number(n()).plain(u") + list.").token(Builtin, u"length")
                .plain(u";\n  }\n");
            break;
        case 5:
            w.plain(u"  ").token(Comment, QString("// keep the totals of pass %1").arg(id)).plain(u"\n");
            break;
        case 6:
            w.plain(u"  ").token(Flow, u"for").plain(u" (").token(Var, u"var").plain(u" i = ").number(0)
                .plain(u"; i < rows.").token(Builtin, u"length").plain(u"; i += ").number(1).plain(u") {\n    ")
                .token(Var, u"this").plain(u".cells.").token(Builtin, u"push").plain(u"(").token(Class, u"new")
                .plain(u" Cell(").token(String, u"\"c\"").plain(u", ").number(n()).plain(u", ")
                .token(Literal, u"true").plain(u"));\n  }\n");
            break;
        case 7:
            w.plain(u"  ").token(Error, u"try").plain(u" { ").token(Builtin, u"parse").plain(u"(s); } ")
                .token(Error, u"catch").plain(u" (e) { ").token(Error, u"throw").plain(u" e; }\n");
            break;
        case 8: // a data table: dense numbers
            w.plain(u"  [");
            for (int k = 0; k < 8; ++k) w.number(n()).plain(u", ");
            w.token(Literal, u"false").plain(u"],\n");
            break;
        case 9:
            // One range that crosses a line break, unlike the comment of case 5.
            w.token(Comment, QString("/* section %1\n   spans two lines */").arg(id)).plain(u"\n");
            break;
        case 10:
            w.token(Package, u"import").plain(QString(" part%1 from ").arg(id)).token(String, u"\"./part.js\"")
                .plain(u";\n");
            break;
        default:
            w.plain(u"  ").token(Var, u"var").plain(u" s = ").token(Primitive, u"String").plain(u"(")
                .number(n()).plain(u").").token(Builtin, u"indexOf").plain(u"(").token(String, u"'0'")
                .plain(u") === ").number(n()).plain(u" ? ").number(n()).plain(u" : ").number(n()).plain(u";\n");
        }
    }
    return script;
}

std::size_t SyntheticScript::rangeCount() const
{
    std::size_t count = 0;
    for (const auto &list : ranges) count += list.size();
    return count;
}

QString SyntheticScript::payload(quint32 num) const
{
    QString payload;
    // 18 is the length of "[1234567,1234571],", a range with seven-digit offsets; 64 covers the
    // prefix and the brackets and commas of 14 categories.
    payload.reserve(qsizetype(rangeCount() * 18 + 64));
    payload += QStringLiteral("num=%1&json=[").arg(num);
    for (std::size_t k = 0; k < ranges.size(); ++k) {
        // An empty category still writes [], since its place in the list is all that tells a
        // category. With only "function" at 0 to 8 and num 1, the payload starts
        // num=1&json=[[],[[0,8]],[].
        if (k) payload += u',';
        payload += u'[';
        bool first = true;
        for (const ColourRange &r : ranges[k]) {
            if (!first) payload += u',';
            first = false;
            payload += u'[';
            payload += QString::number(r.begin);
            payload += u',';
            payload += QString::number(r.end);
            payload += u']';
        }
        payload += u']';
    }
    payload += u']';
    return payload;
}
