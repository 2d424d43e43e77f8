#pragma once

#include "ModelFixture.h"
#include "fakes/FakeHttpServer.h"
#include "model/Scratch.h"
#include "capture/AutomationEngine.h"
#include "platform/web/WebWindow.h"
#include "support/Eventually.h"
#include "support/PageFixture.h"

#include <QDir>

#include <memory>

namespace kestrava::test {

// A model with the real browser engine off screen, its page shown at the landscape viewport as
// the stage shows it, a fixed hosted session and a loopback site that serves the product page at
// "/product". It keeps every progress label the model showed.
struct LiveModel {
    FakeHttpServer site;
    FixedAccount* account = nullptr;
    NullAudioOutput* output = nullptr;
    std::unique_ptr<VudovaModel> model;
    std::unique_ptr<WebWindow> stage;
    std::vector<QString> labels;

    explicit LiveModel(SpeechClient speech = {}, MusicClient composer = {})
    {
        site.on("GET", "/product", FakeResponse::bytes(pageFixture(QStringLiteral("product.html")), "text/html"));
        Collaborators collaborators;
        collaborators.choices = StoredChoices(true);
        collaborators.engine = PageEngine::live();
        auto ownAccount = std::make_unique<FixedAccount>();
        account = ownAccount.get();
        collaborators.license = std::move(ownAccount);
        collaborators.audio = [this](Clock& on) {
            auto own = std::make_unique<NullAudioOutput>(on);
            output = own.get();
            return std::make_shared<AudioEngine>(std::move(own));
        };
        model = std::make_unique<VudovaModel>(std::move(speech), std::move(composer), std::move(collaborators));
        stage = std::make_unique<WebWindow>(model->engine().automation()->webView(), QSize(1440, 810));
        QObject::connect(model.get(), &VudovaModel::notified, model.get(), [this](const EditorChanges& changes) {
            if (changes.contains(EditorProperty::progressLabel) && model->progressLabel())
                labels.push_back(*model->progressLabel());
        });
    }

    ~LiveModel()
    {
        stage.reset();
        model.reset();
    }

    QString address(const std::string& path) const { return QString::fromStdString(site.baseUrl() + path); }

    // Types `path` of the site into the address field and starts a video of it.
    void makeVideo(const std::string& path, std::optional<MusicBrief> music = std::nullopt, FilmChoice film = {},
        std::optional<VideoIntent> intent = VideoIntent::shortVideo)
    {
        model->setUrlText(address(path));
        model->makeVideo(AspectRatio::landscape, intent, std::nullopt, std::move(music), film);
    }

    // The creation and everything it started have ended.
    bool settles(int milliseconds = 120'000) const
    {
        return eventually(
            [&] {
                return !model->progressLabel() && model->runState().kind != RunState::Kind::running
                    && !model->renderingCut() && !model->scriptLocked();
            },
            milliseconds);
    }

    VudovaModel* operator->() const { return model.get(); }
};

inline QStringList scratchFiles()
{
    return QDir(Scratch::directory()).entryList(QDir::Files);
}

} // namespace kestrava::test
