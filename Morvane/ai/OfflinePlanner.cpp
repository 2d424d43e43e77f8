/*
 * Builds a demo script from plain words by matching verbs, with no network call. `plan` cuts the
 * prompt into clauses, hands them in order to `step`, and keeps those that give a step. `step`
 * tests verb groups in a fixed order, then takes the target from quoted text or from the words
 * after a lead-in. Nothing is kept between calls; the number of steps made so far is what decides
 * how "open" is read.
 */
#include "ai/OfflinePlanner.h"

#include "model/PlannerError.h"

#include <QRegularExpression>

#include <algorithm>

using namespace Qt::StringLiterals;

namespace kestrava {

namespace {

const QStringList typeVerbs{u"type"_s, u"enter"_s, u"write"_s, u"fill"_s};
const QStringList typeLeadIns{u"type "_s, u"enter "_s, u"write "_s};
const QStringList typeTargetLeadIns{u" into "_s, u" in "_s, u" to "_s};
// `object` tries lead-ins in list order, so the longer one must stand first: with "hover " in
// front, "hover over the menu" would give "over the menu" instead of "menu".
const QStringList hoverLeadIns{u"hover over "_s, u"hover "_s};
const QStringList waitVerbs{u"wait"_s, u"pause"_s};
const QStringList clickVerbs{u"click"_s, u"press"_s, u"tap"_s, u"select"_s, u"choose"_s};
const QStringList clickLeadIns{u"click "_s, u"press "_s, u"tap "_s, u"select "_s, u"choose "_s};
const QStringList fillerWords{u"the"_s, u"a"_s, u"an"_s, u"on"_s, u"to"_s, u"into"_s, u"in"_s, u"at"_s};
const QStringList elementWords{u"button"_s, u"link"_s, u"tab"_s, u"field"_s, u"input"_s};

// The closing mark of the quote a character opens, or none.
std::optional<QChar> closingMark(QChar c)
{
    switch (c.unicode()) {
    // A straight mark closes itself, so the same character both opens and ends the quote; curly
    // marks come in pairs.
    case u'\'':
        return u'\'';
    case u'"':
        return u'"';
    case u'\u201C':
        return u'\u201D';
    case u'\u2018':
        return u'\u2019';
    default:
        return std::nullopt;
    }
}

bool isSeparator(QChar c)
{
    return c == u',' || c == u'.' || c == u';' || c == u'\n';
}

// `lowered` must already be in lower case. A verb counts at the start, between spaces, or as the
// whole clause, but not as the last of several words: "press enter" is therefore a click on
// "enter" and not typing.
bool has(const QString& lowered, const QStringList& verbs)
{
    return std::any_of(verbs.begin(), verbs.end(), [&](const QString& verb) {
        return lowered.startsWith(verb + u' ') || lowered.contains(u' ' + verb + u' ') || lowered == verb;
    });
}

QString trimmedOf(QString text, const QString& marks)
{
    while (!text.isEmpty() && marks.contains(text.front()))
        text.remove(0, 1);
    while (!text.isEmpty() && marks.contains(text.back()))
        text.chop(1);
    return text;
}

QString trimmedSpaces(const QString& text)
{
    return trimmedOf(text, u" \t"_s);
}

DemoStep stepWith(StepAction action, double duration)
{
    DemoStep step;
    step.action = std::move(action);
    step.duration = duration;
    return step;
}

// Quoted text wins over the words after a lead-in, so "click the 'Save' button" gives "Save"
// whatever stands around it.
std::optional<QString> quotedOrObject(const QString& clause, const QStringList& leadIns)
{
    if (auto text = OfflinePlanner::quoted(clause))
        return text;
    return OfflinePlanner::object(clause, leadIns);
}

std::optional<DemoStep> typing(const QString& clause)
{
    const auto text = quotedOrObject(clause, typeLeadIns);
    if (!text)
        return std::nullopt;
    // The target is searched only behind the typed text, so an " in " or " to " inside that text
    // is not taken for a lead-in. For "type 'Ada' into the name field" the rest is "' into the
    // name field" and the target "name". With no target found, ":focus" is used.
    const qsizetype found = clause.indexOf(*text);
    const QString rest = found < 0 ? QString() : clause.mid(found + text->size());
    const QString target = OfflinePlanner::object(rest, typeTargetLeadIns).value_or(u":focus"_s);
    // A tenth of a second per character plus 1.2, but at least 2.5: "Ada" stays at 2.5, while 30
    // characters give 4.2.
    const double duration = std::max(0.1 * static_cast<double>(text->size()) + 1.2, 2.5);
    return stepWith(StepAction::Type{target, *text}, duration);
}

std::optional<DemoStep> waiting(const QString& clause)
{
    static const QRegularExpression number(u"[0-9]+(\\.[0-9]+)?"_s);
    // The first number in the clause is read as seconds, whatever unit follows. "wait 30 seconds"
    // is held to 10, "wait 0" is raised to 0.5, and a clause without a number gets 1.5.
    const auto match = number.match(clause);
    const double seconds = match.hasMatch() ? match.captured(0).toDouble() : 1.5;
    const double duration = std::clamp(seconds, 0.5, 10.0);
    // A wait lasts as long as its scene.
    return stepWith(StepAction::Wait{duration}, duration);
}

} // namespace

QStringList OfflinePlanner::clauses(const QString& text)
{
    QStringList pieces;
    QString piece;
    QChar closing; // the mark that ends the open quote; null outside quotes
    for (const QChar c : text) {
        // Tested before the separators, so a comma or period inside quotes stays in its piece. A
        // quote that is not closed keeps the whole rest of the prompt together.
        if (!closing.isNull()) {
            piece += c;
            // A mark right after a letter opens nothing; otherwise the apostrophe in "don't" would
            // hide the separators that follow.
            if (c == closing)
                closing = QChar();
        } else if (const auto mark = closingMark(c); mark && !(!piece.isEmpty() && piece.back().isLetter())) {
            closing = *mark;
            piece += c;
        } else if (isSeparator(c)) {
            pieces << piece;
            piece.clear();
        } else {
            piece += c;
        }
    }
    // The last piece has no separator behind it and must be added here; if it is empty it is
    // dropped below.
    pieces << piece;

    QStringList result;
    for (const QString& whole : pieces) {
        for (QString part : whole.split(u" then "_s)) {
            part = trimmedSpaces(part);
            // The split needs a space on both sides and lower case. This catches a "then" at the
            // very start of a piece, such as "Then click Save", and the next test does the same
            // for "and".
            if (part.toLower().startsWith(u"then "_s))
                part.remove(0, 5);
            if (part.toLower().startsWith(u"and "_s))
                part.remove(0, 4);
            if (!part.isEmpty())
                result << part;
        }
    }
    return result;
}

std::optional<QString> OfflinePlanner::quoted(const QString& clause)
{
    // At least one character must stand between the marks, so empty quotes give no match. The
    // opening and closing marks need not be of the same kind.
    static const QRegularExpression pattern(u"['\"\u201C\u2018]([^'\"\u201D\u2019]+)['\"\u201D\u2019]"_s);
    const auto match = pattern.match(clause);
    if (!match.hasMatch())
        return std::nullopt;
    return match.captured(1);
}

std::optional<QString> OfflinePlanner::object(const QString& clause, const QStringList& leadIns)
{
    // Searched without regard to case in the clause itself: lower-casing can change its length.
    for (const QString& leadIn : leadIns) {
        const qsizetype found = clause.indexOf(leadIn, 0, Qt::CaseInsensitive);
        if (found < 0)
            continue;
        // For "click on the Save button" the words are "on the Save button"; the fillers go from
        // the front and "button" from the end, leaving "Save". If nothing is left, the next
        // lead-in is tried.
        QStringList words = clause.mid(found + leadIn.size()).split(u' ', Qt::SkipEmptyParts);
        while (!words.isEmpty() && fillerWords.contains(words.front().toLower()))
            words.removeFirst();
        if (!words.isEmpty() && elementWords.contains(words.back().toLower()))
            words.removeLast();
        const QString result = trimmedOf(words.join(u' '), u"'\"\u201C\u201D"_s);
        if (!result.isEmpty())
            return result;
    }
    return std::nullopt;
}

std::optional<DemoStep> OfflinePlanner::step(const QString& clause, bool isFirst)
{
    const QString lowered = clause.toLower();
    // The order of these tests decides clauses with several verbs: "click the field and type
    // 'Ada'" becomes a typing step because typing is tested first.
    if (has(lowered, typeVerbs))
        return typing(clause);
    // Zoom is the one step here that may go without a target: "zoom in" loses "in" as a filler and
    // leaves none, while "zoom in on the chart" gives "chart".
    if (has(lowered, {u"zoom"_s}))
        return stepWith(StepAction::Zoom{1.8, object(clause, {u"zoom "_s})}, 3);
    if (has(lowered, {u"hover"_s})) {
        const auto target = quotedOrObject(clause, hoverLeadIns);
        return target ? std::optional(stepWith(StepAction::Hover{*target}, 2)) : std::nullopt;
    }
    if (has(lowered, {u"scroll"_s}))
        return stepWith(StepAction::Scroll{lowered.contains(u" up"_s) ? -500.0 : 500.0}, 2);
    if (has(lowered, waitVerbs))
        return waiting(clause);
    if (has(lowered, clickVerbs)) {
        const auto target = quotedOrObject(clause, clickLeadIns);
        return target ? std::optional(stepWith(StepAction::Click{*target}, 2.5)) : std::nullopt;
    }
    if (!isFirst && has(lowered, {u"open"_s})) {
        const auto target = quotedOrObject(clause, {u"open "_s});
        return target ? std::optional(stepWith(StepAction::Click{*target}, 2.5)) : std::nullopt;
    }
    return std::nullopt;
}

DemoScript OfflinePlanner::plan(const QString& prompt, const QUrl& url)
{
    // The first step is always the navigation. The size stays 1 until a clause gives a step, so an
    // "open" before that adds nothing, the page being opened already.
    std::vector<DemoStep> steps{stepWith(StepAction::Navigate{}, 2.5)};
    for (const QString& clause : clauses(prompt))
        if (auto made = step(clause, steps.size() == 1))
            steps.push_back(std::move(*made));
    if (steps.size() == 1)
        throw PlannerError::nothingUnderstood();
    // The script ends on a pause unless it ends on a zoom. "Click 'Sign up', then type 'Ada' into
    // the name field" thus becomes navigate 2.5, click 2.5, type 2.5 and wait 1.5, nine seconds in
    // all.
    if (!steps.back().action.is<StepAction::Zoom>())
        steps.push_back(stepWith(StepAction::Wait{1.5}, 1.5));

    DemoScript script;
    script.url = url;
    script.aspectRatio = AspectRatio::landscape;
    script.backdropPreset = BackdropPreset::obsidianDark;
    script.steps = std::move(steps);
    return script;
}

} // namespace kestrava
