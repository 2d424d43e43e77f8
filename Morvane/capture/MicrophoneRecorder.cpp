#include "capture/MicrophoneRecorder.h"

#include "base/AppInfo.h"
#include "platform/audio/AudioRecorder.h"
#include "platform/media/MediaError.h"

namespace kestrava {

using Issue = MicrophoneTake::Issue;

MicrophoneRecorder::MicrophoneRecorder() = default;

MicrophoneRecorder::~MicrophoneRecorder()
{
    discard();
}

QCoro::Task<void> MicrophoneRecorder::authorize()
{
    if (AppInfo::isolatedSession())
        throw Issue(Issue::Case::permission);
    if (!AudioRecorder::hasDefaultInput())
        throw Issue(Issue::Case::missing);
    co_return;
}

void MicrophoneRecorder::prepare()
{
    if (AppInfo::isolatedSession())
        throw Issue(Issue::Case::permission);
    Scratch::Media media(Scratch::file(QStringLiteral("microphone"), QStringLiteral("m4a")));
    auto recorder
        = std::make_unique<AudioRecorder>(media.path(), AudioRecorder::Settings{sampleRate, channels, bitRate});
    if (!recorder->prepare())
        throw Issue(Issue::Case::missing);
    discard();
    recorder_ = std::move(recorder);
    media_ = std::move(media);
}

QCoro::Task<MicrophoneTake> MicrophoneRecorder::finish()
{
    if (!recorder_ || !media_)
        throw Issue(Issue::Case::invalid);
    auto recorder = std::move(recorder_);
    Scratch::Media media = std::move(*media_);
    media_.reset();
    const bool complete = recorder->stop();
    recorder.reset();
    if (!complete)
        throw Issue(Issue::Case::invalid);
    const QUrl url = QUrl::fromLocalFile(media.path());
    try {
        co_return co_await MicrophoneTake::recording(url, offset, std::move(media));
    } catch (const MediaError&) {
        throw Issue(Issue::Case::invalid);
    }
}

void MicrophoneRecorder::discard()
{
    if (recorder_)
        recorder_->stop();
    recorder_.reset();
    media_.reset();
}

} // namespace kestrava
