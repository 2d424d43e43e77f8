#pragma once

#include "base/TaskHandle.h"
#include "speech/Voice.h"

#include <QByteArray>
#include <QCoro/QCoroTask>
#include <QObject>
#include <QString>
#include <QUrl>

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <stop_token>

namespace kestrava {

class AudioEngine;
class AudioPlayer;

// Downloads and plays the short sample of one voice at a time. Every preview has a generation: stopping or
// starting another one moves it on, so an answer that arrives for an older preview changes nothing and plays
// nothing. Main thread only.
class VoiceAudition : public QObject {
    Q_OBJECT
public:
    // A sample of this many bytes or more is refused.
    static constexpr qint64 sampleLimit = 8'000'000;
    static constexpr int redirectLimit = 5;
    static const QString failure;

    // `engine` gives the sound output of the previews, made on first use: by default the system's, or the null
    // output where there is no sound server.
    using Engine = std::function<std::shared_ptr<AudioEngine>()>;
    explicit VoiceAudition(Engine engine = {}, QObject* parent = nullptr);
    ~VoiceAudition() override;

    // The voice whose sample is loading or playing.
    const std::optional<QString>& current() const { return current_; }
    bool buffering() const { return buffering_; }
    // The sentence of the last preview that failed.
    const std::optional<QString>& failed() const { return failed_; }

    // Stops the running preview; unless it was of `voice`, starts `voice`'s (when it has a sample).
    void toggle(const Voice& voice);
    void stop();

    // The sample at `url`: a GET without cookies or cache, 12 seconds at most without data, following up to five
    // redirects to https addresses only; the body must be shorter than `sampleLimit` and the answer 200. Throws
    // on any failure, Cancelled when the token stops.
    static QCoro::Task<QByteArray> fetchSample(QUrl url, std::stop_token token);

Q_SIGNALS:
    // current, buffering or failed changed.
    void changed();

private:
    QCoro::Task<void> preview(QUrl url, std::uint64_t generation, std::stop_token token);
    bool stale(std::uint64_t generation, const std::stop_token& token) const;
    void fail(std::uint64_t generation, const std::stop_token& token);
    void ended(std::uint64_t generation, const std::stop_token& token);

    Engine makeEngine_;
    std::shared_ptr<AudioEngine> engine_;
    std::optional<QString> current_;
    bool buffering_ = false;
    std::optional<QString> failed_;
    std::shared_ptr<AudioPlayer> player_;
    std::uint64_t generation_ = 0;
    TaskHandle request_;
};

} // namespace kestrava
