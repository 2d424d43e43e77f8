#pragma once

#include "model/DemoScript.h"
#include "panels/newvideo/SamplePlayback.h"
#include "shell/kit/MovieStart.h"

#include <QBasicTimer>
#include <QObject>
#include <QPointer>
#include <QWidget>

#include <functional>
#include <memory>
#include <optional>
#include <stop_token>

class QMenu;

namespace kestrava {

class AudioEngine;
class KitButton;
class KitLabel;
class MoviePlayer;
class SampleScrubber;

// The welcome window's player of the sample movie: the movie over a row of play, chapters, scrubber, clock and
// mute. It plays once by itself, muted, when the movie is ready in the active window, unless motion is reduced.
// Positions are measured against the sample script, and the movie ends at the script's end or at its own.
class SampleMovie : public QWidget {
    Q_OBJECT
public:
    using Playback = SamplePlayback;

    static constexpr QSize movieSize{400, 225};

    // `movie`: the movie file; none plays nothing and says so.
    SampleMovie(Playback& playback, DemoScript script, std::optional<QString> movie, QWidget* parent = nullptr);
    ~SampleMovie() override;

    // The sample movie beside the program, when it is there.
    static std::optional<QString> url();
    // The chapter of each step in the chapter menu.
    static QString chapterLabel(const DemoStep& step);
    // The step playing at `time`.
    static std::size_t stepAt(const DemoScript& script, double time);

    bool playing() const { return playing_; }
    bool failed() const { return failed_; }
    bool ended() const;
    void toggle();
    void seek(double time);

protected:
    void showEvent(QShowEvent* event) override;
    void hideEvent(QHideEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;
    void timerEvent(QTimerEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;

private:
    class Screen;

    void load();
    void playOnceIfActive();
    bool active() const;
    void setPlaying(bool playing);
    void startPlaying();
    void poll();
    void stop();
    void toggleMute();
    void refresh();

    Playback& playback_;
    DemoScript script_;
    std::optional<QString> movie_;
    bool playing_ = false;
    bool failed_ = false;
    MovieStart start_;
    bool loading_ = false;
    QBasicTimer poll_;
    QPointer<QWidget> window_;

    Screen* screen_ = nullptr;
    KitButton* play_ = nullptr;
    KitButton* chapters_ = nullptr;
    QMenu* chapterMenu_ = nullptr;
    SampleScrubber* scrubber_ = nullptr;
    KitLabel* clock_ = nullptr;
    KitButton* mute_ = nullptr;
};

} // namespace kestrava
