/*
 * Plays the sample movie with a transport of play, chapters, scrubber, clock and mute. The player,
 * time, mute choice and pending autoplay live in the playback object passed in, while the widget
 * itself tracks whether it is playing, loading or failed. Showing the widget loads the movie, and
 * a start runs from toggle() through setPlaying() to startPlaying(), which seeks first and plays
 * once the seek is done. From then on a timer copies the player's time into the playback, whose
 * changed() signal brings refresh() to update the controls.
 */
#include "panels/newvideo/SampleMovie.h"

#include "base/AppInfo.h"
#include "model/ResourceFiles.h"
#include "panels/newvideo/SampleScrubber.h"
#include "platform/audio/AudioEngine.h"
#include "platform/audio/MoviePlayer.h"
#include "shell/Theme.h"
#include "shell/kit/Fonts.h"
#include "shell/kit/Format.h"
#include "shell/kit/KitButton.h"
#include "shell/kit/KitLabel.h"
#include "shell/kit/Mnemonic.h"
#include "shell/kit/Motion.h"
#include "shell/kit/MovieOpening.h"
#include "shell/kit/Spinner.h"
#include "shell/kit/Symbols.h"

#include <QActionGroup>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QMenu>
#include <QPainter>
#include <QPainterPath>
#include <QTimerEvent>
#include <QVBoxLayout>

#include <cmath>

namespace kestrava {

namespace {

constexpr int pollMilliseconds = 80;
constexpr int frameMilliseconds = 16;
constexpr double endReach = 0.01;

} // namespace

// The movie area: the picture of the player, a spinner while it loads, or the unavailable note. A click plays or
// pauses.
class SampleMovie::Screen : public QWidget {
public:
    explicit Screen(SampleMovie& movie)
        : movie_(movie)
    {
        setFixedSize(movieSize);
        setAccessibleName(QStringLiteral("Velmora project demo"));
        auto* column = new QVBoxLayout(this);
        column->setAlignment(Qt::AlignCenter);
        spinner_ = new Spinner(16);
        spinner_->setColour(ThemeColour{0xFFFFFF, 0xFFFFFF, 0.8});
        column->addWidget(spinner_, 0, Qt::AlignCenter);
    }

    // The frame timer runs only while playing, and the isActive() test keeps the frequent
    // refreshes during playback from restarting it. The closing update() repaints a paused picture
    // too.
    void refresh()
    {
        spinner_->setVisible(!movie_.playback_.player() && !movie_.failed_);
        if (movie_.playing_ && !frames_.isActive())
            frames_.start(frameMilliseconds, this);
        else if (!movie_.playing_)
            frames_.stop();
        update();
    }

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        p.setRenderHint(QPainter::SmoothPixmapTransform);
        QPainterPath shape;
        shape.addRoundedRect(QRectF(rect()), 10, 10);
        p.setClipPath(shape);
        p.fillRect(rect(), Qt::black);
        // Failure is tested before the player, because a movie that fails while playing leaves its
        // player in place.
        if (movie_.failed_) {
            const QColor light(0xFF, 0xFF, 0xFF, 0xE0);
            Symbols::paint(p, QRectF(width() / 2.0 - 14, 58, 28, 28), u"film", light);
            p.setPen(light);
            p.setFont(Fonts::text(15, QFont::DemiBold));
            p.drawText(QRectF(0, 98, width(), 24), Qt::AlignCenter, QStringLiteral("Sample video unavailable"));
            p.setPen(QColor(0xFF, 0xFF, 0xFF, 0x99));
            p.setFont(Fonts::text(12.5));
            p.drawText(
                QRectF(0, 124, width(), 22), Qt::AlignCenter, QStringLiteral("You can still open the sample project."));
            return;
        }
        // Until the player has a frame to give, the black fill stays.
        if (const auto& player = movie_.playback_.player())
            if (const std::optional<QImage> frame = player->currentFrame())
                p.drawImage(QRectF(rect()), *frame);
    }

    void mousePressEvent(QMouseEvent*) override { movie_.toggle(); }

    void timerEvent(QTimerEvent* event) override
    {
        if (event->timerId() == frames_.timerId())
            update();
    }

private:
    SampleMovie& movie_;
    Spinner* spinner_ = nullptr;
    QBasicTimer frames_;
};

SamplePlayback::SamplePlayback(std::function<std::shared_ptr<AudioEngine>()> engine)
    : makeEngine_(std::move(engine))
{
}

SamplePlayback::~SamplePlayback() = default;

// Like the other setters, it signals only a real change. load() hands in the same player again
// each time the widget is shown, and that stays silent.
void SamplePlayback::setPlayer(std::shared_ptr<MoviePlayer> player)
{
    if (player_ == player)
        return;
    player_ = std::move(player);
    Q_EMIT changed();
}

void SamplePlayback::setTime(double time)
{
    if (time_ == time)
        return;
    time_ = time;
    Q_EMIT changed();
}

void SamplePlayback::setAutoplayPending(bool pending)
{
    if (autoplayPending_ == pending)
        return;
    autoplayPending_ = pending;
    Q_EMIT changed();
}

void SamplePlayback::setMuted(bool muted)
{
    if (muted_ == muted)
        return;
    muted_ = muted;
    Q_EMIT changed();
}

// The engine is made on first request and then kept. A factory that returned null is asked again
// next time, and without a factory the result is null.
std::shared_ptr<AudioEngine> SamplePlayback::engine()
{
    if (!engine_ && makeEngine_)
        engine_ = makeEngine_();
    return engine_;
}

// The transport is built in full before the closing refresh(), which uses the controls without
// null checks. startTimes() must give an entry for each step, as the two are read with the same
// index.
SampleMovie::SampleMovie(Playback& playback, DemoScript script, std::optional<QString> movie, QWidget* parent)
    : QWidget(parent)
    , playback_(playback)
    , script_(std::move(script))
    , movie_(std::move(movie))
{
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    screen_ = new Screen(*this);
    column->addWidget(screen_, 0, Qt::AlignCenter);

    auto* transport = new QWidget;
    transport->setFixedHeight(50);
    auto* row = new QHBoxLayout(transport);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(12);
    play_ = new KitButton(PlainButtonStyle{});
    play_->setFixedSize(24, 30);
    connect(play_, &QAbstractButton::clicked, this, [this] { toggle(); });
    row->addWidget(play_);

    chapters_ = new KitButton(PlainButtonStyle{});
    chapters_->setFont(Fonts::text(13));
    chapters_->setFixedWidth(130);
    chapters_->setToolTip(QStringLiteral("Jump to a step in the sample"));
    chapters_->setAccessibleName(QStringLiteral("Jump to a step in the sample"));
    chapterMenu_ = new QMenu(chapters_);
    const std::vector<double> starts = script_.startTimes();
    for (std::size_t i = 0; i < script_.steps.size(); ++i) {
        // Menus read an ampersand as a shortcut mark, so the label is escaped to show it as text.
        QAction* item = chapterMenu_->addAction(Mnemonic::escaped(chapterLabel(script_.steps[i])));
        item->setCheckable(true);
        // Copied for the handler, since the list of start times ends with the constructor.
        const double start = starts[i];
        connect(item, &QAction::triggered, this, [this, start] { seek(start); });
    }
    chapters_->setMenu(chapterMenu_);
    row->addWidget(chapters_);

    scrubber_ = new SampleScrubber(script_, [this](double time) { seek(time); });
    row->addWidget(scrubber_, 1);
    clock_ = new KitLabel({}, 11.5);
    clock_->setFont(Fonts::mono(11.5));
    row->addWidget(clock_);
    mute_ = new KitButton(PlainButtonStyle{});
    mute_->setFixedSize(26, 30);
    connect(mute_, &QAbstractButton::clicked, this, [this] { toggleMute(); });
    row->addWidget(mute_);
    column->addWidget(transport);

    // The signal covers only what the playback holds. playing_ and failed_ are the widget's own,
    // so the code that changes them sees to the refresh() itself.
    connect(&playback_, &SamplePlayback::changed, this, [this] { refresh(); });
    // Reduced motion stops a playing movie where it stands.
    Motion::onChange(this, [this](bool reduced) {
        if (reduced)
            stop();
    });
    refresh();
}

SampleMovie::~SampleMovie()
{
    if (window_)
        window_->removeEventFilter(this);
}

// Without the file there is no path, and a SampleMovie constructed with no path shows the
// unavailable note when it loads.
std::optional<QString> SampleMovie::url()
{
    const QString path = resourcePath(QStringLiteral("Velmora.mp4"));
    if (!QFileInfo(path).isFile())
        return std::nullopt;
    return path;
}

// Three kinds of step get fixed words written for this sample, so two zoom steps would read the
// same. Other kinds use the step's title.
QString SampleMovie::chapterLabel(const DemoStep& step)
{
    switch (step.action.kind()) {
    case StepAction::Kind::wait:
        return QStringLiteral("Hold final frame");
    case StepAction::Kind::zoom:
        return QStringLiteral("Zoom into chart");
    case StepAction::Kind::navigate:
        return QStringLiteral("Open dashboard");
    default:
        return step.title();
    }
}

// Searches from the back for the last step that has begun, which relies on ascending start times.
// With starts 0, 2 and 5, a time of 4.9 gives step 1 and 5 gives step 2. A time before the first
// start, or an empty script, gives 0, so callers must check the index before using it.
std::size_t SampleMovie::stepAt(const DemoScript& script, double time)
{
    const std::vector<double> starts = script.startTimes();
    for (std::size_t i = starts.size(); i > 0; --i)
        if (time >= starts[i - 1])
            return i - 1;
    return 0;
}

bool SampleMovie::ended() const
{
    return playback_.time() >= script_.totalDuration() - endReach;
}

// The widget may have moved to another window since it was last shown, so the filter moves along.
// window_ has to be set before load(), because autoplay asks it whether the window is active.
void SampleMovie::showEvent(QShowEvent* event)
{
    QWidget::showEvent(event);
    if (window() != window_) {
        if (window_)
            window_->removeEventFilter(this);
        window_ = window();
        window_->installEventFilter(this);
    }
    load();
}

void SampleMovie::hideEvent(QHideEvent* event)
{
    QWidget::hideEvent(event);
    stop();
}

bool SampleMovie::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == window_) {
        if (event->type() == QEvent::WindowActivate)
            playOnceIfActive();
        else if (event->type() == QEvent::WindowDeactivate)
            stop();
    }
    return QWidget::eventFilter(watched, event);
}

// Runs at each show. A failure is final for this widget, a player already in the playback is
// reused, and loading_ prevents a second opening while one is under way.
void SampleMovie::load()
{
    if (failed_)
        return;
    if (!movie_) {
        failed_ = true;
        refresh();
        return;
    }
    const auto ready = [this](std::shared_ptr<MoviePlayer> player) {
        if (!player || player->status() != MoviePlayer::Status::readyToPlay) {
            failed_ = true;
            refresh();
            return;
        }
        // An isolated session silences the player without touching the playback, so the mute
        // button still shows the user's choice.
        player->setMuted(playback_.muted() || AppInfo::isolatedSession());
        playback_.setPlayer(std::move(player));
        // Has to follow setPlayer(), as playOnceIfActive() takes the player from the playback.
        playOnceIfActive();
    };
    if (playback_.player()) {
        ready(playback_.player());
        return;
    }
    if (loading_)
        return;
    loading_ = true;
    const qreal ratio = devicePixelRatioF();
    // The size is in device pixels: at a ratio of 2 the movie is opened with twice the width and
    // height of the screen area.
    const QSize size(int(std::lround(movieSize.width() * ratio)), int(std::lround(movieSize.height() * ratio)));
    openMovie(this, playback_.engine(), *movie_, size, [this, ready](std::shared_ptr<MoviePlayer> player) {
        loading_ = false;
        ready(std::move(player));
    });
}

bool SampleMovie::active() const
{
    return window_ && window_->isActiveWindow();
}

// Called both when the player is ready and when the window becomes active, so the later of the two
// starts the movie. The flag is cleared even under reduced motion, so switching that off later
// does not start playback unasked.
void SampleMovie::playOnceIfActive()
{
    const auto& player = playback_.player();
    if (!playback_.autoplayPending() || !active() || !player || player->status() != MoviePlayer::Status::readyToPlay)
        return;
    playback_.setAutoplayPending(false);
    if (!Motion::reduced())
        toggle();
}

// Using the control cancels a pending autoplay. Pausing keeps the last polled time, and the next
// start seeks back to exactly that time.
void SampleMovie::toggle()
{
    if (!playback_.player() || failed_)
        return;
    playback_.setAutoplayPending(false);
    if (playing_) {
        setPlaying(false);
        playback_.player()->pause();
        return;
    }
    setPlaying(true);
}

// The generation grows at each start and stop, which outdates seeks still under way. If start 5 is
// paused (6) and started again (7), the callback of 5 finds another number and gives up, although
// playing_ is true again. Polling stops here and resumes only when the new seek has finished.
void SampleMovie::setPlaying(bool playing)
{
    if (playing_ == playing)
        return;
    playing_ = playing;
    ++generation_;
    poll_.stop();
    if (playing_)
        startPlaying();
    refresh();
}

// Starts from the stored time, or from the beginning if the movie had ended.
void SampleMovie::startPlaying()
{
    const std::shared_ptr<MoviePlayer> player = playback_.player();
    if (!player)
        return;
    const int generation = generation_;
    const QPointer<SampleMovie> self = this;
    // The player's own callback must not hold the player.
    player->seek(ended() ? 0.0 : playback_.time(), [self, generation](bool finished) {
        // The callback may arrive after the widget is destroyed, paused or restarted, or its
        // player taken away, so all of that is tested before anything is used.
        if (!self || self->generation_ != generation || !self->playing_ || !self->playback_.player())
            return;
        if (!finished) {
            self->setPlaying(false);
            self->playback_.player()->pause();
            return;
        }
        // Playing and polling wait for the seek. On a replay, a poll before it could still read
        // the old time at the end and stop the movie at once.
        self->playback_.player()->play();
        self->poll_.start(pollMilliseconds, self);
    });
}

void SampleMovie::timerEvent(QTimerEvent* event)
{
    if (event->timerId() == poll_.timerId())
        poll();
}

void SampleMovie::poll()
{
    const std::shared_ptr<MoviePlayer> player = playback_.player();
    if (!playing_ || !player)
        return;
    // failed_ is set first so that the refresh() inside setPlaying() already shows the note and
    // disables the controls.
    if (player->status() == MoviePlayer::Status::failed) {
        failed_ = true;
        setPlaying(false);
        player->pause();
        return;
    }
    const double total = script_.totalDuration();
    const double now = player->currentTime();
    // std::clamp would pass NaN through, so a time that is not finite leaves the stored one
    // unchanged.
    if (std::isfinite(now))
        playback_.setTime(std::clamp(now, 0.0, total));
    // The player stops its time at the movie's end, so a movie shorter than the script ends there too.
    const bool mediaEnded = now >= player->duration() - endReach;
    // Either end finishes playback, and the time then jumps to the script's total. With a script
    // of 20 and a movie of 18.5, reaching 18.495 stores 20, so ended() holds and the next start
    // replays from 0.
    if (playback_.time() >= total - endReach || mediaEnded) {
        playback_.setTime(total);
        setPlaying(false);
        player->pause();
    }
}

// A jump leaves the movie paused at the new place, even if it was playing. The time is stored
// before the player seeks, so the controls move at once.
void SampleMovie::seek(double time)
{
    playback_.setAutoplayPending(false);
    setPlaying(false);
    const std::shared_ptr<MoviePlayer> player = playback_.player();
    if (player)
        player->pause();
    playback_.setTime(time);
    if (player) {
        const QPointer<Screen> screen = screen_;
        // The frame timer is off while paused, so the new picture needs a repaint of its own when
        // the seek is done.
        player->seek(time, [screen](bool) {
            if (screen)
                screen->update();
        });
    }
}

// Leaves a pending autoplay in place: a window that loses focus before the first start can still
// begin the movie when it returns.
void SampleMovie::stop()
{
    setPlaying(false);
    if (const auto& player = playback_.player())
        player->pause();
}

// Unmuting a paused movie also starts it, in keeping with the button's help text, while muting
// leaves playback as it is.
void SampleMovie::toggleMute()
{
    playback_.setMuted(!playback_.muted());
    if (const auto& player = playback_.player())
        player->setMuted(playback_.muted() || AppInfo::isolatedSession());
    if (!playback_.muted() && !playing_)
        toggle();
}

void SampleMovie::keyPressEvent(QKeyEvent* event)
{
    // Goes through the button's click so that Space and the mouse take the same path. With the
    // button disabled, the key is passed on.
    if (event->key() == Qt::Key_Space && event->modifiers() == Qt::NoModifier && play_->isEnabled()) {
        play_->click();
        event->accept();
        return;
    }
    QWidget::keyPressEvent(event);
}

// Runs at each polled time change, so the symbols and the chapter label are set only when they
// differ.
void SampleMovie::refresh()
{
    const bool usable = playback_.player() && !failed_;
    const QString symbol = playing_ ? QStringLiteral("pause.fill")
        : ended()                   ? QStringLiteral("arrow.counterclockwise")
                                    : QStringLiteral("play.fill");
    if (play_->symbol() != symbol)
        play_->setSymbol(symbol, std::nullopt, 14);
    const QString playHelp = playing_ ? QStringLiteral("Pause sample")
        : ended()                     ? QStringLiteral("Replay sample")
                                      : QStringLiteral("Play sample");
    play_->setToolTip(playHelp);
    play_->setAccessibleName(playHelp);
    const std::size_t current = stepAt(script_, playback_.time());
    // The menu holds one item per step in script order, so an item's position is its step number.
    // setChecked() does not emit triggered, so marking the current chapter causes no seek.
    const QList<QAction*> items = chapterMenu_->actions();
    for (int i = 0; i < items.size(); ++i)
        items[i]->setChecked(std::size_t(i) == current);
    // An empty script yields index 0 with no step behind it, and the label is then empty.
    const QString chapter = current < script_.steps.size() ? chapterLabel(script_.steps[current]) : QString();
    if (chapters_->label() != chapter)
        chapters_->setLabel(chapter);
    scrubber_->setTime(playback_.time());
    clock_->sync(Format::clock(playback_.time()));
    const QString speaker = playback_.muted() ? QStringLiteral("speaker.slash") : QStringLiteral("speaker.wave.2");
    if (mute_->symbol() != speaker)
        mute_->setSymbol(speaker, std::nullopt, 15);
    const QString muteHelp
        = playback_.muted() ? QStringLiteral("Play with voiceover") : QStringLiteral("Mute voiceover");
    mute_->setToolTip(muteHelp);
    mute_->setAccessibleName(muteHelp);
    for (QWidget* control : std::initializer_list<QWidget*>{play_, chapters_, scrubber_, mute_})
        control->setEnabled(usable);
    screen_->refresh();
}

} // namespace kestrava
