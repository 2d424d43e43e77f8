#pragma once

#include "capture/TranscriptionChoice.h"
#include "capture/WalkthroughBrief.h"
#include "capture/WalkthroughCue.h"
#include "model/CaptureSource.h"
#include "model/DemoScript.h"
#include "model/FilmChoice.h"
#include "model/MusicBrief.h"
#include "model/Recording.h"
#include "model/VideoLanguage.h"

#include <QObject>
#include <QSet>
#include <QString>
#include <QUuid>

#include <optional>
#include <vector>

namespace kestrava {

// The state behind the walkthrough review: the product name, the note, one cue
// per reviewed scene kept in step with the script and the transcript, and the
// choices for the video. Lives on the main thread; `changed` is emitted only
// when a stored value really changes.
class WalkthroughReview : public QObject {
    Q_OBJECT

public:
    static constexpr int maxScenes = 8;
    static constexpr qsizetype spokenLimit = 700;
    // The user-perceived characters the product name and the description keep; the review's fields cut them.
    static constexpr int productLimit = 100;
    static constexpr int descriptionLimit = 240;

    // The plain-value snapshot kept in the editor's undo history.
    struct Draft {
        WalkthroughBrief brief;
        VideoLanguage language = VideoLanguage::match;
        QSet<QUuid> touched;
        bool visible = false; // whether the review was showing
        bool wantsDub = false;
        FilmChoice film;
        std::optional<MusicBrief> music;
        bool skipSpeech = false;
        friend bool operator==(const Draft&, const Draft&) = default;
    };

    WalkthroughReview(const CaptureSource& source, std::vector<WalkthroughCue> cues, VideoLanguage language,
        QObject* parent = nullptr);
    // Restores a snapshot; the film choice comes back without a frame provider.
    explicit WalkthroughReview(const Draft& draft, QObject* parent = nullptr);

    const QString& product() const { return product_; }
    const QString& description() const { return description_; }
    const std::vector<WalkthroughCue>& cues() const { return cues_; }
    VideoLanguage language() const { return language_; }
    const std::optional<QString>& issue() const { return issue_; }
    bool reading() const { return reading_; }
    const QSet<QUuid>& touched() const { return touched_; }
    const std::optional<TranscriptionChoice>& transcribing() const { return transcribing_; }
    const std::optional<QString>& speechIssue() const { return speechIssue_; }
    bool wantsDub() const { return wantsDub_; }
    const std::optional<MusicBrief>& music() const { return music_; }
    const FilmChoice& film() const { return film_; }
    bool skipSpeech() const { return skipSpeech_; }
    bool shortened() const { return shortened_; }

    void setProduct(const QString& value) { assign(product_, value); }
    void setDescription(const QString& value) { assign(description_, value); }
    void setCues(const std::vector<WalkthroughCue>& value) { assign(cues_, value); }
    void setLanguage(VideoLanguage value) { assign(language_, value); }
    void setIssue(const std::optional<QString>& value) { assign(issue_, value); }
    void setReading(bool value) { assign(reading_, value); }
    void setTouched(const QSet<QUuid>& value) { assign(touched_, value); }
    void setTranscribing(const std::optional<TranscriptionChoice>& value) { assign(transcribing_, value); }
    void setSpeechIssue(const std::optional<QString>& value) { assign(speechIssue_, value); }
    void setWantsDub(bool value) { assign(wantsDub_, value); }
    void setMusic(const std::optional<MusicBrief>& value) { assign(music_, value); }
    void setFilm(const FilmChoice& value) { assign(film_, value); }
    void setSkipSpeech(bool value) { assign(skipSpeech_, value); }
    void setShortened(bool value) { assign(shortened_, value); }

    Draft draft(bool visible) const;
    WalkthroughBrief brief() const { return {product_, description_, cues_}; }
    // Whether any scene has spoken text (spaces count).
    bool hasSpeech() const;
    // Goes on without the recorded speech as notes.
    void clearSpeech();
    // One cue per reviewed step of `script` (all steps, or 8 spread over them),
    // keeping the cues of steps that still exist.
    void sync(const DemoScript& script);
    // The cues' spoken text from the microphone transcript of `recording`.
    void syncSpeech(const std::optional<Recording>& recording, const DemoScript& script);

Q_SIGNALS:
    void changed();

private:
    template <typename T> void assign(T& field, const T& value)
    {
        if (field == value)
            return;
        field = value;
        Q_EMIT changed();
    }

    QString product_;
    QString description_;
    std::vector<WalkthroughCue> cues_;
    VideoLanguage language_ = VideoLanguage::match;
    std::optional<QString> issue_;
    bool reading_ = false;
    QSet<QUuid> touched_;
    std::optional<TranscriptionChoice> transcribing_;
    std::optional<QString> speechIssue_;
    bool wantsDub_ = false;
    std::optional<MusicBrief> music_;
    FilmChoice film_;
    bool skipSpeech_ = false;
    bool shortened_ = false;
};

} // namespace kestrava
