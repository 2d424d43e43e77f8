#pragma once

#include "AnsweringDialogs.h"
#include "base/Clock.h"
#include "editor/VudovaModel.h"
#include "platform/audio/NullAudioOutput.h"


#include <algorithm>
#include <functional>
#include <memory>
#include <vector>

namespace kestrava::test {

// A page engine without a browser: it records the addresses asked for and runs `onLoad`; a
// recording runs `onRecord`.
class RecordingEngine final : public PageEngine {
public:
    using Recorder = std::function<QCoro::Task<RecordingRun::Take>(
        const DemoScript&, RecordingClock&, const StepStatusHandler&, std::stop_token)>;

    std::vector<QUrl> loads;
    std::function<QCoro::Task<void>(std::stop_token)> onLoad;
    std::function<void(const PageLoadState&)> handler;
    int blanks = 0;
    int stops = 0;
    Recorder onRecord;
    std::vector<InteractionEvent> pointer;
    std::map<QUuid, QPointF> points;

    void setLoadStateHandler(std::function<void(const PageLoadState&)> next) override { handler = std::move(next); }
    QCoro::Task<void> load(QUrl url, std::stop_token token) override
    {
        loads.push_back(url);
        if (onLoad)
            co_await onLoad(token);
    }
    AutomationEngine* automation() override { return nullptr; }
    void blank() override { ++blanks; }
    void stopLoading() override { ++stops; }
    QCoro::Task<RecordingRun::Take> record(DemoScript script, RecordingClock& clock, bool, StepStatusHandler onStatus,
        std::stop_token token) override
    {
        co_return co_await onRecord(script, clock, onStatus, token);
    }
    const std::vector<InteractionEvent>& events() const override { return pointer; }
    const std::map<QUuid, QPointF>& focus() const override { return points; }
};

// A hosted session with a fixed token and model list; it counts the refreshes asked for.
class FixedAccount final : public HostedAccount {
public:
    std::optional<QString> signedIn;
    std::optional<std::vector<AIModel>> models;
    int refreshes = 0;

    void refresh() override { ++refreshes; }
    std::optional<QString> token() const override { return signedIn; }
    std::optional<std::vector<AIModel>> offeredModels() const override { return models; }
    LicenseManager* session() override { return nullptr; }
};

// A model on virtual time with a browserless engine; stored choices isolated unless asked.
struct ModelFixture {
    VirtualClock clock;
    RecordingEngine* engine = nullptr;
    FixedAccount* account = nullptr;
    // The sound output of playback, moved by the virtual clock; made when the model first needs it.
    NullAudioOutput* output = nullptr;
    std::shared_ptr<AnsweringDialogs> dialogs = std::make_shared<AnsweringDialogs>();
    // The voice and music services of every model made here.
    SpeechClient speech;
    MusicClient composer;
    std::unique_ptr<VudovaModel> model;

    explicit ModelFixture(bool isolated = true, SpeechClient speechClient = {}, MusicClient musicClient = {})
        : speech(std::move(speechClient))
        , composer(std::move(musicClient))
    {
        model = make(isolated);
    }

    std::unique_ptr<VudovaModel> make(bool isolated)
    {
        Collaborators collaborators;
        collaborators.choices = StoredChoices(isolated);
        auto ownEngine = std::make_unique<RecordingEngine>();
        auto ownAccount = std::make_unique<FixedAccount>();
        engine = ownEngine.get();
        account = ownAccount.get();
        collaborators.engine = std::move(ownEngine);
        collaborators.license = std::move(ownAccount);
        collaborators.clock = &clock;
        collaborators.audio = [this](Clock& on) {
            auto own = std::make_unique<NullAudioOutput>(on);
            output = own.get();
            return std::make_shared<AudioEngine>(std::move(own));
        };
        collaborators.dialogs = dialogs;
        return std::make_unique<VudovaModel>(speech, composer, std::move(collaborators));
    }

    VudovaModel& operator*() const { return *model; }
    VudovaModel* operator->() const { return model.get(); }
};

// Keeps the model's notices: one batch of changes each.
class ChangeLog {
public:
    explicit ChangeLog(VudovaModel& model)
    {
        QObject::connect(&model, &VudovaModel::notified, &context_,
            [this](const EditorChanges& changes) { seen_.push_back(changes); });
    }

    // The notices that named `id`.
    template <typename Id> int count(Id id) const
    {
        return int(std::count_if(seen_.begin(), seen_.end(), [id](const EditorChanges& c) { return c.contains(id); }));
    }
    std::size_t total() const { return seen_.size(); }
    const std::vector<EditorChanges>& notices() const { return seen_; }
    void clear() { seen_.clear(); }

private:
    QObject context_;
    std::vector<EditorChanges> seen_;
};

} // namespace kestrava::test
