// Commands that drive a walkthrough from a command file: open a session for a page, hand it a prepared microphone
// recording, load the page, start, feed and end the take, fill in its review and write or keep the video, and
// export the sample page's take as the sample project's media.

#include "base/AppInfo.h"
#include "base/Text.h"
#include "capture/AutomationEngine.h"
#include "capture/WalkthroughReview.h"
#include "capture/WalkthroughSession.h"
#include "editor/VudovaModel.h"
#include "model/SourceCapture.h"
#include "snapshot/CommandTable.h"
#include "snapshot/ReportText.h"

#include <QDir>
#include <QFile>
#include <QSaveFile>

#include <algorithm>

namespace kestrava {

namespace {

using Task = QCoro::Task<void>;
using Kind = WalkthroughSession::Phase::Kind;

constexpr int productLimit = 100;
constexpr int briefLimit = 240;

// The camera-template choice a new walkthrough review starts with.
FilmChoice walkthroughFilm()
{
    FilmChoice film;
    film.goal = FilmGoal::walkthrough;
    return film;
}

TranscriptionChoice transcriptionChoice(const QString& argument)
{
    if (argument == QLatin1String("scribe"))
        return {TranscriptionChoice::Scribe{}};
    if (argument == QLatin1String("later"))
        return {};
    return {TranscriptionChoice::Device{argument}};
}

Task walk(Command& c)
{
    c.model().startWalkthrough(c.argument(), std::nullopt, std::nullopt, walkthroughFilm());
    co_await c.pause(0.35);
}

Task fixtureMic(Command& c)
{
    const std::shared_ptr<WalkthroughSession> session = c.model().walkthrough();
    if (!AppInfo::isolatedSession() || !session || session->phase().kind != Kind::setup)
        co_return;
    const std::optional<QUrl> file = c.file();
    if (!file)
        co_return;
    session->fixtureMic = *file;
    session->micEnabled = true;
    session->choicesChanged();
    co_await c.pause(0.35);
}

Task micMode(Command& c)
{
    if (!AppInfo::isolatedSession())
        co_return;
    VudovaModel& model = c.model();
    const TranscriptionChoice choice = transcriptionChoice(c.argument());
    if (const std::shared_ptr<WalkthroughSession> session = model.walkthrough()) {
        session->transcription = choice;
        session->choicesChanged();
        co_await c.pause(0.35);
        co_return;
    }
    model.transcribeMic(choice);
    co_await c.waitWhile([&model] {
        const auto review = model.walkthroughReview();
        return review && review->transcribing().has_value();
    });
    co_await c.pause(0.35);
}

Task micInfo(Command& c)
{
    const VudovaModel& model = c.model();
    const MicrophoneTake* take
        = model.recording() && model.recording()->microphone ? &*model.recording()->microphone : nullptr;
    const auto review = model.walkthroughReview();
    const auto spoken = review ? std::count_if(review->cues().begin(), review->cues().end(),
                            [](const WalkthroughCue& cue) { return !cue.spoken.isEmpty(); })
                               : 0;
    std::optional<QString> error = review ? review->speechIssue() : std::nullopt;
    if (!error && model.walkthrough())
        error = model.walkthrough()->micIssue();
    c.print(QStringLiteral("mic: ") + report::truth(take != nullptr) + QStringLiteral(", original: ")
        + report::truth(model.usingMic()) + QStringLiteral(", sound on: ")
        + report::truth(model.settings().voiceEnabled) + QStringLiteral(", words: ")
        + QString::number(take ? take->words.size() : 0) + QStringLiteral(", spoken scenes: ") + QString::number(spoken)
        + QStringLiteral(", choose: ") + report::truth(model.needsSpeechChoice()) + QStringLiteral(", error: ")
        + error.value_or(QStringLiteral("none")));
    co_return;
}

Task sound(Command& c)
{
    VudovaModel& model = c.model();
    const QString& choice = c.argument();
    const auto review = model.walkthroughReview();
    if (choice == QLatin1String("remove"))
        model.removeMicrophone();
    else if (choice == QLatin1String("clear"))
        model.clearTranscript();
    else if (choice == QLatin1String("skip")) {
        if (review)
            review->setSkipSpeech(true);
    } else if (choice == QLatin1String("dub") || choice == QLatin1String("original")) {
        if (review)
            review->setWantsDub(choice == QLatin1String("dub"));
    } else
        model.chooseMicrophone(choice == QLatin1String("mic"));
    co_await c.pause(0.3);
}

Task musicChoice(Command& c)
{
    if (const auto review = c.model().walkthroughReview()) {
        std::optional<MusicBrief> music;
        for (const auto& [mood, title] : JsonEnumNames<MusicMood>::names)
            if (c.argument() == QString::fromUtf8(title.data(), qsizetype(title.size())))
                music = MusicBrief{mood, QString(), std::nullopt};
        review->setMusic(music);
    }
    co_await c.pause(0.35);
}

Task keepLocal(Command& c)
{
    c.model().keepWalkthroughLocal();
    co_await c.pause(0.35);
}

Task reviewWalk(Command& c)
{
    c.model().reviewWalkthrough();
    co_await c.pause(0.4);
}

Task walkAddress(Command& c)
{
    if (const std::shared_ptr<WalkthroughSession> session = c.model().walkthrough()) {
        session->address = c.argument();
        session->choicesChanged();
    }
    co_return;
}

Task walkSource(Command& c)
{
    const std::shared_ptr<WalkthroughSession> session = c.model().walkthrough();
    if (!session)
        co_return;
    session->kind = c.argument() == QLatin1String("window") ? CaptureSource::Kind::window : CaptureSource::Kind::web;
    session->choicesChanged();
    co_await c.pause(0.35);
}

// Opens the new-project form of the sample page, names the project or saves it; answers whether the form shows.
constexpr char sampleScript[] = R"(
const form = document.getElementById("project-form");
const field = document.getElementById("project-name");
if (action === "open") {
    if (form && !form.classList.contains("open"))
        document.getElementById("new-project")?.click();
} else if (action === "name") {
    if (field) {
        field.focus();
        field.value = "April launch";
    }
} else if (action === "save") {
    if (form && field && field.value !== "")
        form.requestSubmit();
}
return String(!!form && form.classList.contains("open"));
)";

Task sampleAction(Command& c)
{
    const std::shared_ptr<WalkthroughSession> session = c.model().walkthrough();
    if (!AppInfo::isolatedSession() || !session || !session->isRecording())
        co_return;
    WebView& page = session->engine().webView();
    const QUrl address = page.url();
    if (address.scheme() != QLatin1String("vudova") || address.host() != QLatin1String("sample"))
        co_return;
    Json arguments = Json::object();
    arguments["action"] = c.argument().toStdString();
    QString shown = QStringLiteral("unknown");
    try {
        const Json answer = co_await page.call(
            WebWorld::page, QString::fromUtf8(sampleScript), std::move(arguments), std::stop_token());
        if (answer.is_string())
            shown = QString::fromStdString(answer.get<std::string>());
    } catch (const WebScriptError&) {
    }
    c.print(QStringLiteral("sampleAction ") + c.argument() + QStringLiteral(": form visible ") + shown);
    co_await c.pause(0.25);
}

Task openWalk(Command& c)
{
    const std::shared_ptr<WalkthroughSession> session = c.model().walkthrough();
    if (!session || session->kind != CaptureSource::Kind::web)
        co_return;
    session->choose();
    co_await c.waitWhile([&session] { return session->phase().kind == Kind::loading || session->authorizing(); });
    co_await c.pause(0.4);
    c.print(QStringLiteral("walk ready: ") + report::state(session->phase()) + QLatin1Char(' ')
        + session->issue().value_or(QStringLiteral("ok")));
}

Task startWalk(Command& c)
{
    const std::shared_ptr<WalkthroughSession> session = c.model().walkthrough();
    if (!session)
        co_return;
    session->recordWeb();
    co_await c.waitWhile([&session] { return session->isCounting(); });
    c.print(QStringLiteral("walk start: ") + report::state(session->phase()));
}

Task point(Command& c)
{
    const std::shared_ptr<WalkthroughSession> session = c.model().walkthrough();
    const std::vector<double>& numbers = c.numbers();
    if (session)
        session->track(QPointF(numbers[0], numbers[1]), numbers.size() > 2);
    co_return;
}

Task endWalk(Command& c)
{
    VudovaModel& model = c.model();
    const std::shared_ptr<WalkthroughSession> session = model.walkthrough();
    if (!session)
        co_return;
    session->stop();
    bool first = true;
    co_await c.waitWhile([&] {
        const bool processing = session->phase().kind == Kind::processing && (first || model.walkthrough());
        first = false;
        return processing;
    });
    co_await c.waitWhile([&model] {
        const auto review = model.walkthroughReview();
        return review && review->reading();
    });
    co_await c.waitWhile([&model] {
        const auto review = model.walkthroughReview();
        return review && review->transcribing().has_value();
    });
    co_await c.pause(0.65);
    const std::vector<InteractionEvent>& events = session->events();
    const auto clicks
        = std::count_if(events.begin(), events.end(), [](const InteractionEvent& e) { return e.clicked; });
    const auto review = model.walkthroughReview();
    const std::size_t scenes = review ? review->cues().size() : 0;
    const auto labelled = review ? std::count_if(review->cues().begin(), review->cues().end(),
                              [](const WalkthroughCue& cue) { return !cue.label.isEmpty(); })
                                 : 0;
    c.print(QStringLiteral("walk end: ") + session->issue().value_or(QStringLiteral("ok")) + QStringLiteral(", ")
        + QString::number(events.size()) + QStringLiteral(" points, ") + QString::number(clicks)
        + QStringLiteral(" clicks, ") + QString::number(scenes) + QStringLiteral(" scenes, ")
        + QString::number(labelled) + QStringLiteral(" recognized, ") + QString::number(model.regions().size())
        + QStringLiteral(" zooms"));
}

Task exitWalk(Command& c)
{
    if (const std::shared_ptr<WalkthroughSession> session = c.model().walkthrough())
        session->cancel();
    co_await c.pause(0.35);
}

Task brief(Command& c)
{
    VudovaModel& model = c.model();
    if (const auto review = model.walkthroughReview()) {
        review->setDescription(text::truncatedToGraphemes(c.argument(), briefLimit));
        review->setLanguage(model.language());
    }
    co_return;
}

Task product(Command& c)
{
    if (const auto review = c.model().walkthroughReview())
        review->setProduct(text::truncatedToGraphemes(c.argument(), productLimit));
    co_return;
}

Task writeWalk(Command& c)
{
    VudovaModel& model = c.model();
    model.writeWalkthrough();
    co_await c.waitWhile([&model] { return model.scriptLocked() || model.renderingCut() || model.revisionActive(); });
    const auto review = model.walkthroughReview();
    const auto& steps = model.script().steps;
    const auto captions
        = std::count_if(steps.begin(), steps.end(), [](const DemoStep& step) { return step.caption.has_value(); });
    c.print(QStringLiteral("walk script: ") + (review ? review->issue() : std::nullopt).value_or(QStringLiteral("ok"))
        + QStringLiteral(", ") + QString::number(captions) + QStringLiteral(" captions, ")
        + QString::number(model.currentVoice().size()) + QStringLiteral(" lines, MP4 ")
        + report::truth(model.firstCutURL().has_value()));
}

Task closeWalk(Command& c)
{
    c.model().hideWalkthroughReview();
    co_await c.pause(0.4);
}

// The sample page's take as the sample project's movie and pointer log; file errors are ignored.
Task source(Command& c)
{
    const VudovaModel& model = c.model();
    const std::optional<Recording>& recording = model.recording();
    if (!recording || model.script().url != AppInfo::sampleURL())
        co_return;
    const std::optional<QUrl> place = c.file();
    if (!place)
        co_return;
    const QDir folder(place->toLocalFile());
    QFile::copy(recording->rawURL.toLocalFile(), folder.filePath(QStringLiteral("Source.mp4")));
    SourceCapture capture;
    capture.events = recording->events;
    for (const DemoStep& step : model.script().steps) {
        const auto region = std::find_if(model.regions().begin(), model.regions().end(),
            [&step](const ZoomRegion& zoom) { return zoom.stepID == step.id; });
        capture.focus.push_back(region == model.regions().end() ? std::nullopt : std::optional(region->focus));
    }
    QSaveFile file(folder.filePath(QStringLiteral("Source.json")));
    if (file.open(QIODevice::WriteOnly)) {
        file.write(QByteArray::fromStdString(capture.toJson().dump()));
        file.commit();
    }
    co_return;
}

} // namespace

void addWalkthroughCommands(CommandTable& table)
{
    table.add(1, {{"walk", "ADDRESS", "start a walkthrough of the web page at ADDRESS"}}, walk);
    table.add(2, {{"fixtureMic", "FILE", "take the walkthrough's microphone sound from FILE"}}, fixtureMic);
    table.add(3,
        {{"micMode", "scribe|later|LANGUAGE", "choose how the microphone take is transcribed"},
            {"transcribe", "scribe|later|LANGUAGE", "transcribe the microphone take that way and wait for it"}},
        micMode);
    table.add(4, {{"micInfo", "", "print the microphone take's report"}}, micInfo);
    table.add(5, {{"sound", "remove|clear|skip|dub|original|mic", "decide what becomes of the recorded voice"}}, sound);
    table.add(
        6, {{"musicChoice", "MOOD", "choose the review's music mood by its title (none for other text)"}}, musicChoice);
    table.add(7, {{"keepLocal", "", "keep the take as edited and close the review"}}, keepLocal);
    table.add(8, {{"reviewWalk", "", "open or close the review of the take"}}, reviewWalk);
    table.add(9, {{"walkAddress", "ADDRESS", "set the walkthrough's page address"}}, walkAddress);
    table.add(10, {{"walkSource", "window|web", "record a window or a web page"}}, walkSource);
    table.add(11,
        {{"sampleAction", "open|name|save", "work the sample page's project form during a take and print it"}},
        sampleAction);
    table.add(12, {{"openWalk", "", "load the walkthrough's page and print its state"}}, openWalk);
    table.add(13, {{"startWalk", "", "start the walkthrough's take after its countdown"}}, startWalk);
    table.add(14, {{"point", "X Y [CLICK]", "move the walkthrough's pointer to X Y; a third number clicks there"}},
        point, CommandTable::Guard::atLeast(2));
    table.add(15, {{"endWalk", "", "end the take, wait for its review and print what was recorded"}}, endWalk);
    table.add(16, {{"exitWalk", "", "cancel the walkthrough"}}, exitWalk);
    table.add(17, {{"brief", "TEXT", "set the review's description of the video"}}, brief);
    table.add(18, {{"product", "NAME", "set the review's product name"}}, product);
    table.add(19, {{"writeWalk", "", "write the video from the review and print its script"}}, writeWalk);
    table.add(20, {{"closeWalk", "", "close the walkthrough review"}}, closeWalk);
    table.add(21, {{"source", "FOLDER", "copy the sample's take and pointer log into FOLDER"}}, source);
}

} // namespace kestrava
