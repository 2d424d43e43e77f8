#pragma once

#include "model/Scratch.h"
#include "model/SourceRange.h"
#include "model/UserError.h"
#include "model/VoiceWord.h"

#include <QCoro/QCoroTask>
#include <QString>
#include <QUrl>
#include <QUuid>

#include <map>
#include <optional>
#include <vector>

namespace kestrava {

// One microphone recording that belongs to a recording: where its audio sits on the take's source
// timeline, its transcript and the user's per-scene corrections.
struct MicrophoneTake {
    // The microphone and transcription failures, one sentence each.
    class Issue : public UserError {
    public:
        enum class Case {
            provider,
            permission,
            missing,
            stopped,
            invalid,
            silent,
            noLocalModel,
            unavailable,
            needsKey,
            unreadable
        };

        // A speech service's own message, shown unchanged.
        static Issue provider(const QString& message);
        explicit Issue(Case kind);

        Case kind() const { return kind_; }

    private:
        Issue(Case kind, const QString& sentence);
        Case kind_;
    };

    // One stretch of the audio placed on the output timeline.
    struct Portion {
        // start and length in the audio file, duration in the output; no spans.
        SourceRange source;
        // Output seconds where the stretch starts.
        double destination = 0;

        bool operator==(const Portion&) const = default;
    };

    static constexpr double maxOffset = 3600;
    static constexpr double minDuration = 0.05;
    static constexpr double maxDuration = 3602;

    // The audio-only file of the take.
    QUrl url;
    // Source time of the file's time zero.
    double offset = 0;
    // Seconds of audio.
    double duration = 0;
    // In time order; seconds from the start of the audio file.
    std::vector<VoiceWord> words;
    // Transcript text typed for a scene, by step id; it replaces the scene's words.
    std::map<QUuid, QString> corrections;
    std::optional<Scratch::Media> media;

    // A take of an audio file. Throws Issue(invalid) for a file with video, without sound, of a duration outside
    // 0.05 to 3602 s or for an offset outside 0 to 3600 s; MediaError when the file cannot be read.
    static MicrophoneTake fromFile(const QUrl& url, double offset, std::optional<Scratch::Media> media);
    // fromFile() on a worker thread.
    static QCoro::Task<MicrophoneTake> recording(QUrl url, double offset, std::optional<Scratch::Media> media);

    // The transcript of a scene: its correction when there is one, else the words whose middle lies in the
    // scene's kept pieces, joined by spaces.
    QString text(const SourceRange& scene, std::optional<QUuid> sceneID = std::nullopt) const;
    // The stretches of audio a scene plays, in output order, the scene starting at `start` output seconds.
    std::vector<Portion> portions(const SourceRange& scene, double start) const;

    bool operator==(const MicrophoneTake&) const = default;
};

} // namespace kestrava
