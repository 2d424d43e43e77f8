/*
 * Turns numbers, points and state values into the fixed text that report lines are built from. The
 * state overloads switch on the value's kind and add a message or counters where the kind carries
 * them, with failures sharing one helper for their form. Numbers pass through a single formatter
 * that points reuse, so a coordinate and a plain value look alike. The functions keep no state and
 * can be called in any order.
 */
#include "snapshot/ReportText.h"

#include "base/Text.h"

#include <array>
#include <charconv>
#include <cmath>

namespace kestrava::report {

namespace {

// Puts the message between quotes exactly as given: a message of no key becomes failed("no key").
QString failed(const QString& message)
{
    return QStringLiteral("failed(\"") + message + QStringLiteral("\")");
}

} // namespace

QString number(double value)
{
    // NaN has to be caught first: its comparisons are all false, so it would otherwise fall
    // through to the exponent form. Its sign is not shown.
    if (std::isnan(value))
        return QStringLiteral("nan");
    if (std::isinf(value))
        return value < 0 ? QStringLiteral("-inf") : QStringLiteral("inf");
    const double magnitude = std::fabs(value);
    // Zero is named separately because it lies below 1e-4 and would otherwise be written with an
    // exponent. The lower bound is inside the decimal range and the upper one outside: 0.0001
    // stays decimal, 1e16 becomes "1e+16".
    const bool decimal = magnitude == 0 || (magnitude >= 1e-4 && magnitude < 1e16);
    // In the decimal range a double needs at most 17 significant digits plus sign, point and a few
    // leading zeros, so 64 characters hold any result and the error code need not be read.
    std::array<char, 64> buffer{};
    // Without a precision argument, to_chars writes the fewest digits that read back to the same
    // double, and it ignores the locale.
    const auto result = std::to_chars(buffer.data(), buffer.data() + buffer.size(), value,
        decimal ? std::chars_format::fixed : std::chars_format::scientific);
    QString text = QString::fromLatin1(buffer.data(), result.ptr - buffer.data());
    // Whole numbers come out of the fixed format without a point, so 100000 gets its ".0" here.
    // The exponent form is left alone, as "1e+16" already shows that it is a floating value.
    if (decimal && !text.contains(u'.'))
        text += QStringLiteral(".0");
    return text;
}

QString truth(bool value)
{
    return value ? QStringLiteral("true") : QStringLiteral("false");
}

QString point(QPointF value)
{
    return u'(' + number(value.x()) + QStringLiteral(", ") + number(value.y()) + u')';
}

QString clock(double seconds)
{
    return text::formatFixedQ(seconds, 2);
}

QString state(const PlanState& state)
{
    switch (state.kind) {
    case PlanState::Kind::idle:
        return QStringLiteral("idle");
    case PlanState::Kind::planning:
        return QStringLiteral("planning");
    case PlanState::Kind::editingEffects:
        return QStringLiteral("editingEffects");
    case PlanState::Kind::failed:
        return failed(state.message);
    }
    // Reached only for a kind without a case above, and gives an empty text. The switch has no
    // default, which lets compilers warn when an enumerator is added but not handled.
    return {};
}

QString state(const RunState& state)
{
    switch (state.kind) {
    case RunState::Kind::idle:
        return QStringLiteral("idle");
    case RunState::Kind::running:
        return QStringLiteral("running");
    case RunState::Kind::failed:
        return failed(state.message);
    }
    return {};
}

QString state(const VoiceState& state)
{
    switch (state.kind) {
    case VoiceState::Kind::idle:
        return QStringLiteral("idle");
    case VoiceState::Kind::generating:
        // The step's id is written without braces, followed by the two counters, so 2 of 5 ends in
        // ", 2, 5)".
        return QStringLiteral("generating(") + state.step.toString(QUuid::WithoutBraces) + QStringLiteral(", ")
            + QString::number(state.done) + QStringLiteral(", ") + QString::number(state.total) + u')';
    case VoiceState::Kind::failed:
        return failed(state.message);
    }
    return {};
}

QString state(const WalkthroughSession::Phase& phase)
{
    switch (phase.kind) {
    case WalkthroughSession::Phase::Kind::countdown:
        return QStringLiteral("countdown(") + QString::number(phase.count) + QLatin1Char(')');
    case WalkthroughSession::Phase::Kind::setup:
        return QStringLiteral("setup");
    case WalkthroughSession::Phase::Kind::picking:
        return QStringLiteral("picking");
    case WalkthroughSession::Phase::Kind::loading:
        return QStringLiteral("loading");
    case WalkthroughSession::Phase::Kind::ready:
        return QStringLiteral("ready");
    case WalkthroughSession::Phase::Kind::recording:
        return QStringLiteral("recording");
    case WalkthroughSession::Phase::Kind::processing:
        return QStringLiteral("processing");
    }
    return {};
}

} // namespace kestrava::report
