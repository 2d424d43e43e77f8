#pragma once

#include "capture/WalkthroughSession.h"
#include "editor/ModelStates.h"

#include <QPointF>
#include <QString>

namespace kestrava::report {

// The text forms of values in the interpreter's report lines; none depends on the process locale.

// The shortest form that reads back to the same value, always with a fraction or an exponent: decimal for
// 1e-4 <= |x| < 1e16 ("1.0", "0.25", "100000.0"), an exponent outside it ("1e-05", "1e+16"); "inf", "-inf", "nan".
QString number(double value);
QString truth(bool value);
// "(x, y)" with both in the form of `number`.
QString point(QPointF value);
// Two decimals, as "%.2f" in the C locale.
QString clock(double seconds);
// The case name, with a failure's message in parentheses and double quotes.
QString state(const PlanState& state);
QString state(const RunState& state);
// The case name; the countdown with its number in parentheses.
QString state(const WalkthroughSession::Phase& phase);
// "generating(id, done, total)" while a voice is generated.
QString state(const VoiceState& state);

} // namespace kestrava::report
