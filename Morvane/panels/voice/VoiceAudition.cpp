/*
 * Downloads a voice sample, decodes it on a worker and plays it, all in one coroutine that
 * `toggle` starts. After each wait for the download, the decoder or the playback timer, the
 * coroutine checks that its generation is still the current one. `stop` raises the generation and
 * cancels the token, so a coroutine that resumes late leaves the shared state alone. A preview
 * that runs its course finishes in `ended` or `fail`, which clear that state and emit `changed`.
 */
#include "panels/voice/VoiceAudition.h"

#include "base/AppInfo.h"
#include "base/Cancelled.h"
#include "base/Clock.h"
#include "base/Worker.h"
#include "model/VudovaHTTP.h"
#include "platform/audio/AudioEngine.h"
#include "platform/audio/AudioPlayer.h"
#include "platform/media/AudioReader.h"

#include <stdexcept>

namespace kestrava {

namespace {

constexpr double pollSeconds = 0.12;

// Any other status but 200, such as 304, makes `fetchSample` throw.
bool isRedirect(int status)
{
    return status == 301 || status == 302 || status == 303 || status == 307 || status == 308;
}

} // namespace

const QString VoiceAudition::failure = QStringLiteral("Couldn’t play this preview. Try another voice.");

VoiceAudition::VoiceAudition(Engine engine, QObject* parent)
    : QObject(parent)
    , makeEngine_(std::move(engine))
{
    if (!makeEngine_)
        makeEngine_ = [] { return AudioEngine::forDefaultOutput(Clock::system()); };
}

// Does the work of `stop` without emitting `changed` from an object that is being destroyed.
VoiceAudition::~VoiceAudition()
{
    ++generation_;
    request_.cancel();
    if (player_)
        player_->stop();
}

void VoiceAudition::toggle(const Voice& voice)
{
    // Compared before `stop`, which clears `current_`; afterwards a second click on the same voice
    // would restart it.
    const bool same = current_ == voice.id;
    stop();
    failed_.reset();
    if (same || !voice.preview) {
        Q_EMIT changed();
        return;
    }
    current_ = voice.id;
    buffering_ = true;
    // Read after `stop` has raised it: if that made it 5, this preview carries 5 and goes stale
    // once a later stop makes it 6.
    const std::uint64_t generation = generation_;
    const QUrl url = *voice.preview;
    Q_EMIT changed();
    request_.start([this, url, generation](std::stop_token token) { return preview(url, generation, token); });
}

void VoiceAudition::stop()
{
    ++generation_;
    request_.cancel();
    if (player_) {
        player_->stop();
        player_.reset();
    }
    const bool was = current_ || buffering_;
    current_.reset();
    buffering_ = false;
    if (was)
        Q_EMIT changed();
}

bool VoiceAudition::stale(std::uint64_t generation, const std::stop_token& token) const
{
    return token.stop_requested() || generation != generation_;
}

void VoiceAudition::fail(std::uint64_t generation, const std::stop_token& token)
{
    if (stale(generation, token))
        return;
    current_.reset();
    buffering_ = false;
    player_.reset();
    failed_ = failure;
    Q_EMIT changed();
}

void VoiceAudition::ended(std::uint64_t generation, const std::stop_token& token)
{
    if (stale(generation, token))
        return;
    current_.reset();
    buffering_ = false;
    player_.reset();
    Q_EMIT changed();
}

QCoro::Task<QByteArray> VoiceAudition::fetchSample(QUrl url, std::stop_token token)
{
    for (int redirects = 0;; ++redirects) {
        HttpRequest request;
        request.url = url;
        request.timeout = std::chrono::seconds(12);
        request.bodyLimit = sampleLimit;
        const HttpReply reply = co_await VudovaHTTP::perform(std::move(request), token);
        if (isRedirect(reply.status)) {
            // A relative location is resolved against the current address. The count starts at 0,
            // so five redirects are followed and the sixth throws.
            const QUrl next = url.resolved(QUrl(QString::fromUtf8(reply.location)));
            if (redirects >= redirectLimit || next.scheme() != QLatin1String("https") || next.host().isEmpty())
                throw std::runtime_error("refused redirect");
            url = next;
            continue;
        }
        if (reply.status != 200)
            throw std::runtime_error("no sample");
        co_return reply.body;
    }
}

QCoro::Task<void> VoiceAudition::preview(QUrl url, std::uint64_t generation, std::stop_token token)
{
    std::shared_ptr<AudioPlayer> player;
    try {
        QByteArray body = co_await fetchSample(url, token);
        if (stale(generation, token))
            co_return;
        // g++ 12 destroys a closure written inside a co_await expression twice: name it first.
        auto decode = [body = std::move(body)](std::stop_token stop) mutable {
            return decodeMp3(std::move(body), {AudioEngine::sampleRate, AudioEngine::channels}, stop);
        };
        PcmBuffer sound = co_await onWorker(token, std::move(decode));
        if (stale(generation, token))
            co_return;
        if (!engine_)
            engine_ = makeEngine_();
        player = std::make_shared<AudioPlayer>(engine_, std::move(sound));
    } catch (const Cancelled&) {
        // Cancelling is not a failure, so no message is set.
        co_return;
    } catch (const std::exception&) {
        fail(generation, token);
        co_return;
    }
    if (AppInfo::isolatedSession())
        player->setVolume(0);
    buffering_ = false;
    // The coroutine keeps its own reference, so the player outlives a `stop` that resets `player_`
    // during the sleep below.
    player_ = player;
    Q_EMIT changed();
    if (!player->play()) {
        fail(generation, token);
        co_return;
    }
    // The end of the sound is found by polling, so `current` can stay set for about 0.12 s after
    // it.
    while (player->isPlaying()) {
        co_await Clock::system().sleep(pollSeconds, token);
        if (stale(generation, token))
            co_return;
    }
    ended(generation, token);
}

} // namespace kestrava
