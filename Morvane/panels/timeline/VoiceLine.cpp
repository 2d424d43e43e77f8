/*
 * Draws one step's narration as a block in the voice row, which can be dragged to another time or
 * clicked to edit. VoiceLine handles the frame, the mouse and the popover, while one of two
 * children paints the content: SpokenLine when a clip matches the narration, PendingLine
 * otherwise. place() and the hub's watch both end in refresh(), which sets the geometry, picks the
 * child and hands it its values. A drag writes the new start to the model instead of moving the
 * block itself.
 */
#include "panels/timeline/VoiceLine.h"

#include "editor/VudovaModel.h"
#include "panels/timeline/TimelineGeometry.h"
#include "platform/media/AudioPeaks.h"
#include "shell/Theme.h"
#include "shell/kit/Fonts.h"
#include "shell/kit/Format.h"
#include "shell/kit/Motion.h"
#include "shell/kit/Paint.h"
#include "shell/kit/Popover.h"
#include "shell/kit/RefreshHub.h"
#include "shell/kit/Spinner.h"
#include "shell/kit/Symbols.h"

#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>

#include <algorithm>
#include <cmath>

namespace kestrava {

namespace {

constexpr double radius = 6;
// Padding inside the block. TimelineGeometry::inset, used in refresh(), is a separate value: where
// time zero lies on the canvas.
constexpr double inset = 7;
constexpr double waveTop = 5;
constexpr double waveHeight = 14;
constexpr double rowSpacing = 4;
constexpr double disabledOpacity = 0.35;

// Used for painting the words and for measuring them in wordsFit(); with different fonts the
// measured fit would not match what is drawn.
QFont wordFont()
{
    return Fonts::text(11, QFont::Medium);
}

QFont lineFont()
{
    return Fonts::text(11.5, QFont::Medium);
}

// Reads the peaks of `url` and hands them to `line` unless the reading was stopped or the line has gone.
QCoro::Task<void> readPeaks(
    QPointer<SpokenLine> line, QUrl url, std::function<void(std::vector<float>)> done, std::stop_token token)
{
    // The coroutine goes on after its caller has returned, so its parameters are taken by value;
    // references could dangle once it is suspended here.
    std::vector<float> samples = co_await AudioPeaks::load(url.toLocalFile(), SpokenLine::bins, token);
    // Checked after the wait, because the line may have been destroyed or the reading stopped
    // meanwhile. `done` uses the line without a check of its own.
    if (!token.stop_requested() && line)
        done(std::move(samples));
}

} // namespace

SpokenLine::SpokenLine(QWidget* parent)
    : QWidget(parent)
{
    // The child covers the whole block, so mouse events have to pass through it to reach
    // VoiceLine.
    setAttribute(Qt::WA_TransparentForMouseEvents);
}

// Finds the last word that has started by `t`, counted from the clip's start; the words must be in
// order of start. With starts 0.2 and 0.8 in a clip of 1.5 seconds, 0.5 gives word 0, which stays
// active through the pause, while 0.1 and 1.6 give none.
std::optional<std::size_t> SpokenLine::activeWord(const VoiceClip& clip, double t)
{
    // Written as a negated range so that a NaN time is rejected too.
    if (!(t >= 0 && t <= clip.duration) || clip.words.empty())
        return std::nullopt;
    for (std::size_t i = clip.words.size(); i-- > 0;)
        if (clip.words[i].start <= t)
            return i;
    return std::nullopt;
}

void SpokenLine::showClip(const VoiceClip& clip, double start, double scale, bool spread, double opacity)
{
    start_ = start;
    scale_ = scale;
    spread_ = spread;
    opacity_ = opacity;
    // refresh() calls this often, so the audio is read again only for a new url. The old samples
    // are cleared at once, or the previous clip's wave would show under the new text.
    if (clip.url != loading_) {
        loading_ = clip.url;
        samples_.clear();
        const QPointer<SpokenLine> self(this);
        const QUrl url = clip.url;
        peaks_.start([self, url](std::stop_token token) {
            return readPeaks(
                self, url, [self, url](std::vector<float> samples) { self->loaded(url, std::move(samples)); },
                std::move(token));
        });
    }
    clip_ = clip;
    update();
}

void SpokenLine::loaded(const QUrl& url, std::vector<float> samples)
{
    // A result for an earlier url may arrive after the clip has changed; it is dropped.
    if (url != loading_)
        return;
    samples_ = std::move(samples);
    update();
}

// Repaints only if the playhead was or is within a second of the clip. For a clip from 10 to 13
// seconds, a move from 5 to 6 paints nothing, while a jump from 13.5 to 20 still repaints because
// of where it came from.
void SpokenLine::setPlayhead(double seconds)
{
    const double before = playhead_ - start_;
    const double now = seconds - start_;
    playhead_ = seconds;
    const auto inside = [this](double t) { return t >= -1 && t <= clip_.duration + 1; };
    if (inside(before) || inside(now))
        update();
}

void SpokenLine::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setOpacity(opacity_);
    const double t = playhead_ - start_;
    const double w = width() - 2 * inset;
    if (!samples_.empty() && w > 0) {
        const std::size_t count = samples_.size();
        // About one bar per 2.7 points and at least one: 100 points give 37 bars. Each is 1.75
        // wide, which leaves a gap between them.
        const std::size_t bars = std::max<std::size_t>(1, std::size_t(std::max(w / 2.7, 0.0)));
        QPainterPath passed;
        QPainterPath ahead;
        // Right to left: the rasterizer keeps a row's cells sorted from the left, so a bar added left of the others
        // takes the first place at once instead of walking past all of them (the same pixels, a long line drawn
        // several times faster).
        for (std::size_t i = bars; i-- > 0;) {
            const std::size_t index = std::min(i * count / bars, count - 1);
            // Silence keeps a thin mark: a sample of 0.5 gives 7 points, while 0.05 would give 0.7
            // and is raised to 1.3.
            const double bar = std::max(waveHeight * samples_[index], 1.3);
            const double x = w * double(i) / double(bars);
            (x <= t * scale_ ? passed : ahead)
                .addRoundedRect(QRectF(inset + x, waveTop + (waveHeight - bar) / 2, 1.75, bar), 0.85, 0.85);
        }
        // Each colour has gathered its bars in one path, so two fills draw the whole wave.
        painter.fillPath(passed, Theme::voice());
        painter.fillPath(ahead, withOpacity(Theme::voice(), 0.67));
    }

    const std::optional<std::size_t> active = activeWord(clip_, t);
    // Outside the clip, or before its first word, all words share one tone; otherwise the active
    // word stands out from the muted rest.
    const auto colour = [&active](std::size_t i) {
        if (!active)
            return withOpacity(Theme::text(), 0.85);
        return i == *active ? Theme::text() : Theme::muted();
    };
    const QFont font = wordFont();
    const QFontMetricsF metrics(font);
    painter.setFont(font);
    const double top = waveTop + waveHeight + rowSpacing;
    // Puts each word at the time it is spoken. The caller sets `spread_` only if wordsFit() found
    // room, and the left clamp here has to match the one there.
    if (spread_) {
        for (std::size_t i = 0; i < clip_.words.size(); ++i) {
            painter.setPen(colour(i));
            painter.drawText(
                QPointF(std::max(inset, clip_.words[i].start * scale_), top + metrics.ascent()), clip_.words[i].text);
        }
        return;
    }
    // One sentence, cut at the line's end.
    const double right = width() - inset;
    double x = inset;
    // A clip without word timings has nothing to highlight, so its plain text is drawn in one
    // piece.
    if (clip_.words.empty()) {
        painter.setPen(withOpacity(Theme::text(), 0.85));
        painter.drawText(QPointF(x, top + metrics.ascent()), metrics.elidedText(clip_.text, Qt::ElideRight, right - x));
        return;
    }
    for (std::size_t i = 0; i < clip_.words.size() && x < right; ++i) {
        // The space belongs to the word that follows it, so it counts in that word's advance.
        const QString word = (i > 0 ? QStringLiteral(" ") : QString()) + clip_.words[i].text;
        const double advance = metrics.horizontalAdvance(word);
        // The word that crosses the edge is shortened to the room left: with the edge at 100, a
        // word 30 wide at 80 gets 20 points. `x` then lies past the edge and ends the loop.
        painter.setPen(colour(i));
        painter.drawText(QPointF(x, top + metrics.ascent()),
            x + advance > right ? metrics.elidedText(word, Qt::ElideRight, right - x) : word);
        x += advance;
    }
}

PendingLine::PendingLine(QWidget* parent)
    : QWidget(parent)
{
    setAttribute(Qt::WA_TransparentForMouseEvents);
    auto* spinner = new Spinner(12, this);
    spinner->setColour(Theme::voice);
    spinner_ = spinner;
    spinner_->hide();
}

void PendingLine::showText(const QString& text, bool generating, double opacity)
{
    text_ = text;
    generating_ = generating;
    opacity_ = opacity;
    // Centred by the current height, so the widget has to be sized before this call, as refresh()
    // does.
    spinner_->setGeometry(int(inset), (height() - 12) / 2, 12, 12);
    spinner_->setVisible(generating);
    update();
}

void PendingLine::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setOpacity(opacity_);
    double x = inset;
    const double right = width() - inset;
    if (generating_) {
        painter.setPen(Theme::voice());
        // Skips the spinner, 12 points wide, and a gap of 5.
        x += 12 + 5;
        if (right - x < 1)
            return;
        painter.setFont(lineFont());
        painter.drawText(QRectF(x, 0, right - x, height()), Qt::AlignLeft | Qt::AlignVCenter | Qt::TextSingleLine,
            QStringLiteral("Generating…"));
        return;
    }
    const double side = Symbols::side(11);
    Symbols::paint(painter, QRectF(x, (height() - side) / 2, side, side), u"text.quote", Theme::muted());
    x += side + 5;
    if (right - x < 1)
        return;
    // The font only where text fits: a narrow line shows its symbol alone.
    const QFont font = lineFont();
    painter.setPen(Theme::muted());
    painter.setFont(font);
    const QFontMetricsF metrics(font);
    // Allows at most two lines and centres them as a block. With a height of 40 and a line spacing
    // of 14, two lines make a block of 28 that starts at 6; a height below one line still gets
    // one.
    const double lines = std::min(2.0, std::floor(height() / metrics.lineSpacing()));
    const double block = std::max(lines, 1.0) * metrics.lineSpacing();
    painter.drawText(QRectF(x, (height() - block) / 2, right - x, block),
        Qt::AlignLeft | Qt::AlignVCenter | Qt::TextWordWrap, text_);
}

// A conflict outranks a stale voice, and both outrank the emphasis, which only strengthens the
// normal border: its opacity goes from 0.32 to 0.75 and is 0.535 at half emphasis.
VoiceLine::Look VoiceLine::look(bool spoken, bool dragging, bool conflict, bool stale, double emphasis)
{
    Look result;
    result.fillOpacity = spoken ? (dragging ? 0.26 : 0.16) : 0.055;
    result.dashed = !spoken;
    result.border = conflict ? Theme::danger()
        : stale              ? Theme::playhead()
                             : withOpacity(Theme::voice(), 0.32 + (0.75 - 0.32) * std::clamp(emphasis, 0.0, 1.0));
    return result;
}

// Tests conflict before stale, as look() does, so the tip explains the border colour on show.
QString VoiceLine::help(const std::optional<VoiceClip>& clip, bool conflict, bool stale, double start)
{
    if (!clip)
        return QStringLiteral("Not generated yet. Click to edit the line or generate it.");
    if (conflict)
        return QStringLiteral("This line runs into the next one or past the end. Drag it earlier, shorten it, or fit "
                              "the steps to the voice.");
    if (stale)
        return QStringLiteral("The text or voice changed since this was spoken. Click to regenerate.");
    return Format::timecode(start) + QStringLiteral(" to ") + Format::timecode(start + clip->duration)
        + QStringLiteral(". Drag to retime, click to edit.");
}

// True if every word, placed at its time, ends 4 points before the next one starts and the last
// ends inside the padding. At 50 points a second, words starting at 0 and 1 second leave the first
// from 7 to 46, so it may be 39 wide. Without words the answer is false, which leads to the
// sentence layout.
bool VoiceLine::wordsFit(const std::vector<VoiceWord>& words, double scale, double width)
{
    if (words.empty())
        return false;
    const QFontMetricsF metrics(wordFont());
    for (std::size_t i = 0; i < words.size(); ++i) {
        const double left = std::max(inset, words[i].start * scale);
        const double limit = i + 1 < words.size() ? words[i + 1].start * scale - 4 : width - inset;
        if (left + metrics.horizontalAdvance(words[i].text) > limit)
            return false;
    }
    return true;
}

VoiceLine::VoiceLine(VudovaModel& model, RefreshHub& hub, QWidget& canvas)
    : QWidget(&canvas)
    , model_(&model)
    , hub_(hub)
    , canvas_(canvas)
{
    spoken_ = new SpokenLine(this);
    pending_ = new PendingLine(this);
    emphasis_.setStartValue(0.0);
    emphasis_.setEndValue(0.0);
    connect(&emphasis_, &QVariantAnimation::valueChanged, this, [this] { update(); });
    using P = EditorProperty;
    hub.watch(this,
        {{P::voiceState, P::settings, P::recording, P::voiceID, P::voiceModel, P::hasVoiceKey},
            {EditorDerived::scriptLocked}},
        [this] { refresh(); });
    // Playhead moves go straight to the child that draws them and skip the full refresh.
    hub.watchPlayhead(this, [this](double seconds) { spoken_->setPlayhead(seconds); });
}

// A clip counts only while its text equals the step's narration. Once the narration is edited, the
// block is drawn as pending although the model still holds the old clip.
std::optional<VoiceClip> VoiceLine::shownClip() const
{
    if (!model_)
        return std::nullopt;
    const auto clip = model_->voice().find(step_.id);
    if (clip == model_->voice().end() || !step_.narration || clip->second.text != *step_.narration)
        return std::nullopt;
    return clip->second;
}

void VoiceLine::place(const DemoStep& step, const VoicePlace& place, double scale)
{
    step_ = step;
    place_ = place;
    scale_ = scale;
    refresh();
}

void VoiceLine::refresh()
{
    if (!model_)
        return;
    const VudovaModel& model = *model_;
    const std::optional<VoiceClip> clip = shownClip();
    const double start = this->start();
    // Without a clip the spoken length is unknown, so the block takes the step's duration.
    const double length = clip ? clip->duration : step_.duration;
    // The width stops 3 points short of the end to leave a gap and does not go below 12: at 50
    // points a second, 2 seconds give 97, while 0.2 seconds would give 7 and get 12.
    setGeometry(TimelineGeometry::points(TimelineGeometry::inset + start * scale_),
        int(TimelineGeometry::band(TrackRow::voice).y), TimelineGeometry::points(std::max(12.0, length * scale_ - 3)),
        int(height));
    // Names, tips and cursors send events when set, so only changed ones are.
    if (const QString name = QStringLiteral("Voiceover line: ") + step_.narration.value_or(QString());
        name != accessibleName())
        setAccessibleName(name);
    if (const QString tip = help(clip, place_.conflict, model.voiceIsStale(step_), start); tip != toolTip())
        setToolTip(tip);
    // A widget without a cursor of its own reports its parent's, so an equal shape alone does not
    // prove that one was set here.
    if (const Qt::CursorShape shape = clip ? Qt::OpenHandCursor : Qt::ArrowCursor;
        !testAttribute(Qt::WA_SetCursor) || shape != cursor().shape())
        setCursor(shape);
    // While the script is locked the mouse passes through the block, which rules out new hovers,
    // drags and clicks.
    setAttribute(Qt::WA_TransparentForMouseEvents, model.scriptLocked());

    const double opacity = model.settings().voiceEnabled ? 1 : disabledOpacity;
    const bool generating
        = model.voiceState().kind == VoiceState::Kind::generating && model.voiceState().step == step_.id;
    // The children are sized before they are filled, because showText() places its spinner by its
    // own height.
    spoken_->setGeometry(rect());
    pending_->setGeometry(rect());
    spoken_->setVisible(clip.has_value());
    pending_->setVisible(!clip);
    if (clip) {
        // A clip being generated anew is dimmed to half, on top of the dimming for a voice track
        // that is off: 0.35 becomes 0.175.
        spoken_->showClip(
            *clip, start, scale_, wordsFit(clip->words, scale_, width()), opacity * (generating ? 0.5 : 1));
        // showClip() does not touch the playhead, so a line placed while it stands still gets its
        // position here.
        spoken_->setPlayhead(model.playhead());
    } else {
        pending_->showText(step_.narration.value_or(QString()), generating, opacity);
    }
    update();
}

void VoiceLine::paintEvent(QPaintEvent*)
{
    if (!model_)
        return;
    const VudovaModel& model = *model_;
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    // This painter's opacity does not reach the child widgets; they were given theirs in
    // refresh().
    if (!model.settings().voiceEnabled)
        painter.setOpacity(disabledOpacity);
    // A set `dragOrigin_` doubles as the sign that a drag is under way.
    const Look look = VoiceLine::look(
        shownClip().has_value(), dragOrigin_.has_value(), place_.conflict, model.voiceIsStale(step_), emphasis());
    const QRectF box = rect();
    QPainterPath shape;
    shape.addRoundedRect(box, radius, radius);
    const QColor panel = Theme::panel();
    const QColor tint = withOpacity(Theme::voice(), look.fillOpacity);
    QPen pen(look.border, 1);
    if (look.dashed)
        pen.setDashPattern({4, 3});
    painter.setPen(pen);
    painter.setBrush(Qt::NoBrush);
    paintInBands(painter, rect(), [&] {
        painter.fillPath(shape, panel);
        painter.fillPath(shape, tint);
        // Moved in by half the pen's width so that the whole stroke falls inside the widget; the
        // corner radius shrinks to match.
        painter.drawRoundedRect(box.adjusted(0.5, 0.5, -0.5, -0.5), radius - 0.5, radius - 0.5);
    });
}

void VoiceLine::enterEvent(QEnterEvent*)
{
    hovered_ = true;
    emphasise();
}

void VoiceLine::leaveEvent(QEvent*)
{
    hovered_ = false;
    emphasise();
}

void VoiceLine::emphasise()
{
    // The block also stays emphasised while it is being edited, even after the mouse has left.
    Motion::animate(emphasis_, hovered_ || editing() ? 1.0 : 0.0, Theme::quick, isVisible());
}

void VoiceLine::mousePressEvent(QMouseEvent* event)
{
    if (event->button() != Qt::LeftButton)
        return QWidget::mousePressEvent(event);
    // Only records the press; whether it was a click or a drag is settled on release.
    drag_.press(*event, *this, canvas_);
}

void VoiceLine::mouseMoveEvent(QMouseEvent* event)
{
    const auto change = drag_.move(*event, *this, canvas_);
    // A step without a voice entry has no start that could be moved.
    if (!change || !model_ || !model_->voice().count(step_.id))
        return;
    // The start is taken once, at the first movement, and the translation is added to it. Adding
    // to the current start would count earlier movement again, since moveVoice() changes it. From
    // 4 seconds, 25 points at a scale of 50 give 4.5.
    if (!dragOrigin_)
        dragOrigin_ = start();
    model_->moveVoice(step_.id, *dragOrigin_ + change->translation.x() / (scale_ > 0 ? scale_ : 1));
}

void VoiceLine::mouseReleaseEvent(QMouseEvent* event)
{
    if (event->button() != Qt::LeftButton)
        return QWidget::mouseReleaseEvent(event);
    const TrackGesture::Release release = drag_.release(*event, *this, canvas_);
    if (release.dragEnded) {
        // Ends the dragging look, and the repaint brings back the lighter fill.
        dragOrigin_.reset();
        update();
    } else if (release.click) {
        edit();
    }
}

void VoiceLine::edit()
{
    // Without an `editor_` to build the content, a click does nothing.
    if (!model_ || model_->scriptLocked() || !editor_)
        return;
    // A line has at most one popover, so an earlier one goes before the new one is made.
    delete popover_;
    auto* popover = new Popover(window());
    popover_ = popover;
    QPointer<Popover> guard(popover);
    popover->setContent(editor_(*model_, hub_, step_.id));
    const QPointer<VudovaModel> model = model_;
    // Closes the editor if the script becomes locked while it is open.
    popover->closeWhen(hub_, {{}, {EditorDerived::scriptLocked}}, [model] { return model && model->scriptLocked(); });
    const QPointer<VoiceLine> self(this);
    // The hook may run after the line or the popover has gone, so it holds both through QPointers.
    // The popover is deleted later because it is still running its own hide code here.
    popover->setHideHook([guard, self] {
        if (guard)
            guard->deleteLater();
        if (self) {
            // Clears the pointer only if it still names this popover; a newer one must stay.
            if (self->popover_ == guard)
                self->popover_.clear();
            self->hovered_ = false;
            self->emphasise();
        }
    });
    // Forgets the hover, so the emphasis rests on editing() until the mouse enters again.
    hovered_ = false;
    popover->open(*this, Popover::Edge::above);
    emphasise();
}

} // namespace kestrava
