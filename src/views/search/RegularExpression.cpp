#include "RegularExpression.h"

#define PCRE2_CODE_UNIT_WIDTH 16
#include <pcre2.h>

namespace {
// The matcher grows its stack as a pattern nests; past this the match is too costly.
constexpr PCRE2_SIZE stackStart = 32 * 1024;
constexpr PCRE2_SIZE stackLimit = 8 * 1024 * 1024;
// The deadline is read from the clock once in this many steps: a step costs nanoseconds.
constexpr int stepsPerClockRead = 256;

PCRE2_SPTR16 unitsOf(const QString &text) { return reinterpret_cast<PCRE2_SPTR16>(text.utf16()); }
}

struct RegularExpression::Code
{
    pcre2_code_16 *code = nullptr;
    ~Code() { pcre2_code_free_16(code); }
};

RegularExpression RegularExpression::compile(const QString &pattern, bool caseless, QString *error)
{
    // The text area's line break is "\r": ^ and $ are line anchors, and . stops at a line end.
    // Text that is not valid UTF-16 (a lone surrogate) never matches, and needs no check.
    // The automatic callouts are the matcher's steps, where the bounds are asked.
    const std::unique_ptr<pcre2_compile_context_16, decltype(&pcre2_compile_context_free_16)> context(
        pcre2_compile_context_create_16(nullptr), &pcre2_compile_context_free_16);
    pcre2_set_newline_16(context.get(), PCRE2_NEWLINE_ANYCRLF);
    const uint32_t options = PCRE2_UTF | PCRE2_MATCH_INVALID_UTF | PCRE2_MULTILINE | PCRE2_AUTO_CALLOUT
                             | (caseless ? PCRE2_CASELESS : 0);
    int errorCode = 0;
    PCRE2_SIZE errorOffset = 0;
    pcre2_code_16 *code = pcre2_compile_16(unitsOf(pattern), PCRE2_SIZE(pattern.size()), options, &errorCode,
                                           &errorOffset, context.get());
    RegularExpression expression;
    if (!code) {
        PCRE2_UCHAR16 message[256];
        const int length = pcre2_get_error_message_16(errorCode, message, std::size(message));
        if (error)
            *error = QStringLiteral("%1 (%2)")
                         .arg(QString::fromUtf16(reinterpret_cast<const char16_t *>(message), std::max(length, 0)))
                         .arg(errorOffset);
        return expression;
    }
    pcre2_jit_compile_16(code, PCRE2_JIT_COMPLETE); // without it, the same matches, slower
    uint32_t captures = 0;
    pcre2_pattern_info_16(code, PCRE2_INFO_CAPTURECOUNT, &captures);
    auto shared = std::make_shared<Code>();
    shared->code = code;
    expression.m_code = std::move(shared);
    expression.m_captureCount = int(captures);
    if (error) error->clear();
    return expression;
}

struct RegularExpression::Matcher::Memory
{
    pcre2_match_data_16 *data = nullptr;
    pcre2_match_context_16 *context = nullptr;
    pcre2_jit_stack_16 *stack = nullptr;
    ~Memory()
    {
        pcre2_jit_stack_free_16(stack);
        pcre2_match_context_free_16(context);
        pcre2_match_data_free_16(data);
    }
};

RegularExpression::Matcher::Matcher(const RegularExpression &expression, const QString &text, const Bounds &bounds)
    : m_expression(expression), m_text(text), m_bounds(bounds), m_memory(std::make_unique<Memory>())
{
    if (expression.isNull()) return;
    m_memory->data = pcre2_match_data_create_from_pattern_16(expression.m_code->code, nullptr);
    m_memory->context = pcre2_match_context_create_16(nullptr);
    m_memory->stack = pcre2_jit_stack_create_16(stackStart, stackLimit, nullptr);
    pcre2_jit_stack_assign_16(m_memory->context, nullptr, m_memory->stack);
    pcre2_set_match_limit_16(m_memory->context, bounds.stepLimit);
    pcre2_set_depth_limit_16(m_memory->context, bounds.stepLimit);
    pcre2_set_callout_16(m_memory->context, [](pcre2_callout_block_16 *, void *matcher) {
        return static_cast<Matcher *>(matcher)->onStep();
    }, this);
}

RegularExpression::Matcher::~Matcher() = default;

int RegularExpression::Matcher::onStep()
{
    if (m_bounds.cancelled && m_bounds.cancelled()) {
        m_cancelled = true;
        return PCRE2_ERROR_CALLOUT;
    }
    if (++m_steps % stepsPerClockRead == 0 && m_bounds.deadline.hasExpired()) {
        m_late = true;
        return PCRE2_ERROR_CALLOUT;
    }
    return 0;
}

RegularExpression::Result RegularExpression::Matcher::match(qsizetype from, bool nonEmptyHere)
{
    if (m_expression.isNull() || from > m_text.size()) return Result::NotFound;
    const uint32_t options = nonEmptyHere ? PCRE2_NOTEMPTY_ATSTART | PCRE2_ANCHORED : 0;
    const int found = pcre2_match_16(m_expression.m_code->code, unitsOf(m_text), PCRE2_SIZE(m_text.size()),
                                     PCRE2_SIZE(from), options, m_memory->data, m_memory->context);
    if (found > 0) return Result::Found;
    if (found == PCRE2_ERROR_NOMATCH) return Result::NotFound;
    if (m_cancelled) return Result::Cancelled;
    // The step, depth, memory or stack limit, or the deadline.
    return Result::TooCostly;
}

qsizetype RegularExpression::Matcher::begin(int group) const
{
    const PCRE2_SIZE at = pcre2_get_ovector_pointer_16(m_memory->data)[2 * group];
    return at == PCRE2_UNSET ? -1 : qsizetype(at);
}

qsizetype RegularExpression::Matcher::end(int group) const
{
    const PCRE2_SIZE at = pcre2_get_ovector_pointer_16(m_memory->data)[2 * group + 1];
    return at == PCRE2_UNSET ? -1 : qsizetype(at);
}
