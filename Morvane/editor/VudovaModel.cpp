#include "editor/VudovaModel.h"

#include "base/AppInfo.h"
#include "base/Json.h"
#include "export/ExportFolder.h"
#include "model/SampleProject.h"

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QTimer>
#include <QVariantMap>

#include <algorithm>

namespace kestrava {

namespace {

// A stored truth value: a Boolean, or the text an INI file keeps it as.
std::optional<bool> storedBool(const QVariant& value)
{
    if (value.typeId() == QMetaType::Bool)
        return value.toBool();
    if (value.typeId() == QMetaType::QString && (value.toString() == u"true" || value.toString() == u"false"))
        return value.toString() == u"true";
    return std::nullopt;
}

std::optional<PlannerSource> plannerSourceNamed(const QString& name)
{
    for (const auto& [source, stored] : JsonEnumNames<PlannerSource>::names)
        if (name == QLatin1String(stored.data(), qsizetype(stored.size())))
            return source;
    return std::nullopt;
}

} // namespace

QPointer<VudovaModel> VudovaModel::current_;

const QString VudovaModel::sampleScenario = QStringLiteral(
    "Open the dashboard, click New Project, type 'Q4 Launch', click Create project, then zoom into the revenue "
    "chart.");

VudovaModel::VudovaModel(SpeechClient speech, MusicClient composer, Collaborators collaborators)
    : speech_(std::move(speech))
    , composer_(std::move(composer))
    , services_(std::move(collaborators))
{
    document_.script = SampleProject::script();
    page_.urlText = AppInfo::sampleURL().toString(QUrl::FullyEncoded);
    document_.prompt = sampleScenario;
    readChoices();
    current_ = this;
    setSelectedStepID(document_.script.steps.empty() ? std::nullopt : std::optional(document_.script.steps.front().id));
    document_.regions = SampleProject::zoomRegions(document_.script, {});
    services_.engine->setLoadStateHandler([model = QPointer(this)](const PageLoadState& state) {
        if (model)
            model->setLoadState(state);
    });
    watchAccount();
    notices_.announced = derivedValues();
}

VudovaModel::~VudovaModel()
{
    if (current_ == this)
        current_ = nullptr;
    services_.engine->setLoadStateHandler({});
    services_.license->onChange = {};
    // The backstop of shutDown: tasks resume on this thread's event loop to unwind, and until every
    // one has, they may still touch the model.
    const auto handles = taskHandles();
    for (TaskHandle* handle : handles)
        handle->close();
    const auto running = [&handles] {
        return std::any_of(handles.begin(), handles.end(), [](TaskHandle* h) { return h->isRunning(); });
    };
    while (running() && QCoreApplication::instance())
        QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents | QEventLoop::WaitForMoreEvents);
    // An export stopped in the middle leaves nothing beside its destination.
    if (file_.exportFolder)
        ExportFolder::remove(*file_.exportFolder);
}

VudovaModel* VudovaModel::current()
{
    return current_.data();
}

bool VudovaModel::shutDown(std::chrono::milliseconds limit)
{
    closed_ = true;
    if (walkthrough_.walkthrough)
        walkthrough_.walkthrough->cancel();
    const auto handles = taskHandles();
    for (TaskHandle* handle : handles)
        handle->close();
    const auto running = [&handles] {
        return std::any_of(handles.begin(), handles.end(), [](TaskHandle* h) { return h->isRunning(); });
    };
    const QDeadlineTimer deadline(limit);
    // Wakes the wait below now and then, so the limit holds when nothing else happens.
    QTimer wake;
    wake.start(10);
    while (running() && !deadline.hasExpired())
        QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents | QEventLoop::WaitForMoreEvents);
    return !running();
}

std::vector<TaskHandle*> VudovaModel::taskHandles()
{
    return {&file_.exportTask, &file_.fileTask, &file_.dialogTask, &ai_.revisionTask, &ai_.creationTask, &ai_.planTask,
        &voice_.voiceTask, &voice_.voiceListTask, &music_.musicTask,
        &playback_.playTask, &playback_.playbackSetup, &playback_.thumbnailTask, &playback_.stripTask,
        &run_.runTask, &run_.renderTask, &launch_.previewTask, &page_.pageLoad, &walkthrough_.recognition,
        &walkthrough_.transcriptionTask};
}

void VudovaModel::readChoices()
{
    const StoredChoices& choices = services_.choices;
    if (const auto source = choices.read(QStringLiteral("planner.source")); source && source->typeId() == QMetaType::QString) {
        if (const auto known = plannerSourceNamed(source->toString()))
            ai_.plannerSource = *known;
    }
    if (const auto models = choices.read(QStringLiteral("planner.models")); models && models->canConvert<QVariantMap>()) {
        const QVariantMap map = models->toMap();
        const bool allText = std::all_of(
            map.begin(), map.end(), [](const QVariant& value) { return value.typeId() == QMetaType::QString; });
        if (allText && models->typeId() == QMetaType::QVariantMap)
            for (auto it = map.begin(); it != map.end(); ++it)
                ai_.chosenModels[it.key()] = it.value().toString();
    }
    if (const auto automatic = choices.read(QStringLiteral("voice.automatic"))) {
        if (const auto flag = storedBool(*automatic))
            voice_.autoVoice = *flag;
    }
    if (const auto id = choices.read(QStringLiteral("voice.id")); id && id->typeId() == QMetaType::QString)
        voice_.voiceID = id->toString();
    if (const auto model = choices.read(QStringLiteral("voice.model")); model && model->typeId() == QMetaType::QString)
        voice_.voiceModel = model->toString();
    if (const auto graphite = choices.read(QStringLiteral("vudova.graphite"))) {
        if (const auto flag = storedBool(*graphite))
            panels_.graphite = *flag;
    }
}

void VudovaModel::storeChoice(const char* key, bool value) const
{
    services_.choices.write(QString::fromLatin1(key), value);
}

void VudovaModel::storeChoice(const char* key, const QString& value) const
{
    services_.choices.write(QString::fromLatin1(key), value);
}

void VudovaModel::storeChoice(const char* key, PlannerSource value) const
{
    services_.choices.write(QString::fromLatin1(key), QString::fromUtf8(jsonName(value).data(), qsizetype(jsonName(value).size())));
}

void VudovaModel::storeChoice(const char* key, const ChosenModels& value) const
{
    QVariantMap map;
    for (const auto& [source, model] : value)
        map.insert(source, model);
    services_.choices.write(QString::fromLatin1(key), map);
}

} // namespace kestrava
