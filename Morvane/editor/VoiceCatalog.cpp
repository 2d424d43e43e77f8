#include "editor/VudovaModel.h"

#include "base/Cancelled.h"
#include "base/Text.h"
#include "model/EnumCases.h"
#include "model/StoredKeys.h"
#include "speech/VoiceSynthesizer.h"

#include <QFutureWatcher>

#include <algorithm>

namespace kestrava {

namespace {

const QString defaultSpeechModel = QStringLiteral("eleven_multilingual_v2");

} // namespace

QCoro::Task<void> VudovaModel::loadVoices(std::stop_token token)
{
    const QUuid load = QUuid::createUuid();
    setVoiceLoad(load);
    const std::optional<QString> key = speech_.key ? speech_.key() : std::nullopt;
    if (!key) {
        setVoices({});
        setVoiceModels({});
        setVoiceListState(VoiceListState::idle());
        co_return;
    }
    setVoiceListState(VoiceListState::loading());
    setVoiceModelNotice(std::nullopt);

    std::stop_source catalogueStop;
    std::stop_callback forward(token, [&catalogueStop] { catalogueStop.request_stop(); });
    QCoro::Task<std::vector<AIModel>> catalogue = VoiceSynthesizer::models(*key, catalogueStop.get_token());
    std::vector<Voice> voices;
    std::optional<QString> failure;
    try {
        voices = co_await VoiceSynthesizer::voices(*key, token);
    } catch (const std::exception& error) {
        failure = QString::fromUtf8(error.what());
    }
    std::vector<AIModel> models;
    if (failure)
        catalogueStop.request_stop();
    try {
        models = co_await std::move(catalogue);
    } catch (const std::exception&) {
        // No catalogue: the common models are offered below.
    }
    throwIfCancelled(token);
    if (voice_.voiceLoad != load)
        co_return;
    if (failure) {
        setVoiceListState(VoiceListState::failed(*failure));
        co_return;
    }

    setVoices(voices);
    if (models.empty()) {
        setVoiceModels(VoiceSynthesizer::presets());
        setVoiceModelNotice(QStringLiteral("Couldn’t load the model catalog. Showing common models."));
    } else {
        setVoiceModels(std::move(models));
    }
    const auto& offered = voice_.voiceModels;
    if (std::none_of(offered.begin(), offered.end(), [&](const AIModel& model) { return model.id == voice_.voiceModel; }))
        setVoiceModel(QString());
    if (std::none_of(voices.begin(), voices.end(), [&](const Voice& voice) { return voice.id == voice_.voiceID; }))
        setVoiceID(QString());
    if (voice_.voiceID.isEmpty() && voice_.autoVoice) {
        const std::optional<Voice> suggested = VoiceSynthesizer::suggestedVoice(voices);
        setVoiceID(suggested ? suggested->id : QString());
    }
    setVoiceListState(voices.empty() ? VoiceListState::failed(VoiceError(VoiceError::Kind::noVoices).description())
                                     : VoiceListState::loaded());
}

void VudovaModel::reloadVoices()
{
    voice_.voiceListTask.start([this](std::stop_token token) { return loadVoices(std::move(token)); });
}

bool VudovaModel::saveVoiceKey(const QString& key)
{
    const Batch batch(*this);
    const QString trimmed = text::trimmed(key);
    const bool unchanged = trimmed == VoiceSynthesizer::knownKey().value_or(QString());
    if (!StoredKeys::set(trimmed, VoiceSynthesizer::keyAccount))
        return false;
    setHasVoiceKey(speech_.key && speech_.key().has_value());
    if (!unchanged) {
        setVoiceID(QString());
        setVoiceModel(defaultSpeechModel);
    }
    setVoices({});
    reloadVoices();
    return true;
}

void VudovaModel::refreshKeys()
{
    if (voice_.readingKeys)
        return;
    voice_.readingKeys = true;
    QStringList accounts{VoiceSynthesizer::keyAccount};
    for (const PlannerSource source : allCases<PlannerSource>())
        if (source != PlannerSource::builtIn && source != PlannerSource::kestrava)
            accounts << plannerAccount(source);
    auto* read = new QFutureWatcher<void>(this);
    connect(read, &QFutureWatcher<void>::finished, this, [this, read] {
        read->deleteLater();
        voice_.readingKeys = false;
        const Batch batch(*this);
        setHasVoiceKey(speech_.key && speech_.key().has_value());
    });
    read->setFuture(StoredKeys::readAhead(std::move(accounts)));
}

} // namespace kestrava
