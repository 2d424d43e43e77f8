/*
 * Runs the planner settings and the frame permission box as real widgets on a real model, with an
 * in-memory key store and a local fake in place of the OpenAI service. A test picks a source on
 * the model, often stores a key first, then calls open(), and for sources with a key waits in
 * loaded() until the key and the catalogue are there. It then acts through clicks and key presses
 * and checks the widgets, the model, the stored key and the requests the fake received. The store
 * has to be filled before open(), since opening is what loads the key.
 */
#include "panels/script/PlannerSettings.h"

#include "ai/AITesting.h"
#include "editor/ModelFixture.h"
#include "fakes/OpenAICompatibleFake.h"
#include "model/Keychain.h"
#include "panels/script/DirectProviderSettings.h"
#include "panels/script/FramePermission.h"
#include "panels/script/ModelList.h"
#include "platform/secrets/MemorySecretStore.h"
#include "shell/kit/Field.h"
#include "shell/kit/KitButton.h"
#include "shell/kit/KitLabel.h"
#include "shell/kit/RefreshHub.h"
#include "support/Eventually.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QCoro/QCoroTask>
#include <QTest>

#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

using namespace kestrava;
using namespace kestrava::test;

namespace {

const QString openAIKey = QString::fromLatin1(OpenAICompatibleFake::key);

// Builds the entries of a model listing in the shape the OpenAI API uses, in the order given. The
// tests rely on that order to show that the list sorts for itself.
nlohmann::json models(std::initializer_list<const char*> ids)
{
    nlohmann::json data = nlohmann::json::array();
    for (const char* id : ids)
        data.push_back({{"id", id}, {"object", "model"}, {"owned_by", "openai"}});
    return data;
}

// The planner settings on a real model, with keys in a store of the test's own and OpenAI at its loopback fake.
class PlannerSettingsTest : public ::testing::Test {
protected:
    PlannerSettingsTest()
    {
        Keychain::useStore(std::make_shared<MemorySecretStore>());
        hub.follow(model());
    }
    ~PlannerSettingsTest() override
    {
        // The widget goes first, while the store is still in place. Left to member destruction it
        // would outlive the store, because members are destroyed only after this body has run.
        settings.reset();
        Keychain::useStore(nullptr);
    }

    VudovaModel& model() { return *fixture; }
    void settle()
    {
        QApplication::processEvents();
        QApplication::processEvents();
    }
    void click(QWidget& widget)
    {
        QTest::mouseClick(&widget, Qt::LeftButton, {}, widget.rect().center());
        settle();
    }
    // An empty action leaves the account buttons to the settings themselves; a given one replaces
    // what they do.
    void open(std::function<void()> accountAction = {})
    {
        settings = std::make_unique<PlannerSettings>(model(), hub, std::move(accountAction));
        settings->show();
        settle();
    }
    DirectProviderSettings& direct()
    {
        // EXPECT only records the failure, and the next line still dereferences the pointer, as
        // gtest's ASSERT cannot be used in a function that returns a value. Tests therefore check
        // loaded() first, which returns false when there are no provider settings.
        EXPECT_NE(settings->direct(), nullptr);
        return *settings->direct();
    }
    // Waits for the key and catalogue work of the provider settings.
    bool loaded()
    {
        // The first settle lets a pending source change reach the widget, so that direct() is the
        // panel of the current source. The last one lets the finished work reach the labels and
        // the list.
        settle();
        if (!settings->direct())
            return false;
        QCoro::waitFor(direct().settled());
        settle();
        return true;
    }
    void choose(PlannerSource source)
    {
        QComboBox& provider = settings->provider();
        const int index = provider.findData(int(source));
        provider.setCurrentIndex(index);
        // Qt emits activated only when the user picks an entry, not for setCurrentIndex, so the
        // signal is sent by hand.
        Q_EMIT provider.activated(index);
        settle();
    }

    // The session may write the keyring; stored choices stay isolated in the fixture.
    const ScopedEnvironment shared{"KESTRAVA_ISOLATED", "0"};
    OpenAICompatibleFake openAI{OpenAICompatibleFake::Flavour::openAI};
    ModelFixture fixture;
    RefreshHub hub;
    std::unique_ptr<PlannerSettings> settings;
};

} // namespace

TEST_F(PlannerSettingsTest, TheBuiltInPlannerLeadsToTheHostedModelsAndTheAccountWhenItsDetailsArrive)
{
    model().setPlannerSource(PlannerSource::builtIn);
    open();
    EXPECT_EQ(settings->provider().currentText(), QStringLiteral("Built-in"));
    ASSERT_TRUE(settings->useModel().isVisible());
    click(settings->useModel());
    EXPECT_EQ(model().plannerSource(), PlannerSource::kestrava);
    EXPECT_TRUE(settings->isVisible());
    EXPECT_TRUE(settings->signIn().isVisible());
    EXPECT_FALSE(settings->accountButton().isVisible());
    // Until the account reports its own models the box offers the presets.
    EXPECT_EQ(settings->hostedModel().count(), int(plannerPresets(PlannerSource::kestrava).size()));

    // Setting these members tells nobody; the settings learn of the sign-in and the two models
    // only through onChange().
    fixture.account->signedIn = QStringLiteral("token");
    fixture.account->models = std::vector<AIModel>{{"fast", "Fast"}, {"deep", "Deep"}};
    fixture.account->onChange();
    settle();
    EXPECT_FALSE(settings->signIn().isVisible());
    EXPECT_TRUE(settings->accountButton().isVisible());
    ASSERT_EQ(settings->hostedModel().count(), 2);
    // The stored model is not offered: the first offered one is shown.
    EXPECT_EQ(settings->hostedModel().currentText(), QStringLiteral("Fast"));
    settings->hostedModel().setCurrentIndex(1);
    Q_EMIT settings->hostedModel().activated(1);
    EXPECT_EQ(model().plannerModel(), QStringLiteral("deep"));

    // Without a host's action the settings close before the account sheet opens.
    model().setShowPlannerSettings(true);
    click(settings->accountButton());
    EXPECT_FALSE(model().showPlannerSettings());
    EXPECT_TRUE(model().showAccount());
}

TEST_F(PlannerSettingsTest, AHostsAccountActionIsAllTheButtonsDo)
{
    model().setPlannerSource(PlannerSource::kestrava);
    int asked = 0;
    // With an action from the host a click must only call it: the counter goes to 1, the settings
    // stay open and no account sheet appears.
    open([&] { ++asked; });
    model().setShowPlannerSettings(true);
    click(settings->signIn());
    EXPECT_EQ(asked, 1);
    EXPECT_TRUE(model().showPlannerSettings());
    EXPECT_FALSE(model().showAccount());
}

TEST_F(PlannerSettingsTest, AStoredKeyLoadsTheCatalogueAndSavingTrimsOrRemovesIt)
{
    // Four ids are served but three are listed: dall-e-3 is left out of both the count and the
    // list. Three is also too few for the search field to appear.
    openAI.setModels(models({"gpt-5.4", "gpt-5.4-mini", "dall-e-3", "o3-mini"}));
    Keychain::set(openAIKey, plannerAccount(PlannerSource::openAI));
    model().setPlannerSource(PlannerSource::openAI);
    open();
    ASSERT_TRUE(loaded());
    DirectProviderSettings& keyed = direct();
    EXPECT_EQ(keyed.keyField().text(), openAIKey);
    EXPECT_EQ(keyed.keyField().echoMode(), QLineEdit::Password);
    EXPECT_EQ(keyed.status().text(), QStringLiteral("3 models from OpenAI"));
    EXPECT_EQ(keyed.list().shownIds(), (std::vector<QString>{"gpt-5.4", "gpt-5.4-mini", "o3-mini"}));
    EXPECT_FALSE(keyed.search().isVisible());
    // Opening with a stored key asks for the catalogue exactly once; the counts further down build
    // on this.
    ASSERT_EQ(openAI.modelRequests().size(), 1u);
    EXPECT_EQ(openAI.modelRequests()[0].header("authorization"), "Bearer " + std::string(OpenAICompatibleFake::key));

    // A click on a listed model chooses it.
    const QRect row = keyed.list().rowRect(QStringLiteral("o3-mini"));
    // The click goes to the viewport because an item view receives mouse events there, and the
    // row's rectangle is used in the same coordinates.
    QTest::mouseClick(keyed.list().viewport(), Qt::LeftButton, {}, row.center());
    settle();
    EXPECT_EQ(model().plannerModel(), QStringLiteral("o3-mini"));

    keyed.keyField().setText(QStringLiteral("  ") + openAIKey + QStringLiteral(" \n"));
    click(keyed.saveButton());
    // The request reaches the fake before its answer reaches the widget, so the wait also needs
    // loading() to end. Saving fetches the catalogue again, which makes this the second request.
    ASSERT_TRUE(eventually([&] { return openAI.modelRequests().size() == 2u && !keyed.loading(); }));
    settle();
    EXPECT_EQ(Keychain::get(plannerAccount(PlannerSource::openAI)), openAIKey);
    EXPECT_EQ(keyed.keyField().text(), openAIKey);

    // Return on an empty field saves it, and saving nothing removes the key. The list then falls
    // back to the presets, reloading is disabled and no third request is sent.
    keyed.keyField().clear();
    QTest::keyClick(&keyed.keyField(), Qt::Key_Return);
    ASSERT_TRUE(eventually([&] {
        // The label changes only when events are handled, so the condition settles each time it is
        // tried.
        settle();
        return keyed.status().text() == QStringLiteral("Key removed.");
    }));
    EXPECT_EQ(Keychain::get(plannerAccount(PlannerSource::openAI)), std::nullopt);
    EXPECT_EQ(keyed.list().shown(), int(plannerPresets(PlannerSource::openAI).size()));
    EXPECT_FALSE(keyed.reloadButton().isEnabled());
    EXPECT_EQ(openAI.modelRequests().size(), 2u);
}

TEST_F(PlannerSettingsTest, AWrongKeysRefusalNeverShowsTheKey)
{
    const QString wrong = QStringLiteral("sk-wrong-0123456789abcdef");
    Keychain::set(wrong, plannerAccount(PlannerSource::openAI));
    model().setPlannerSource(PlannerSource::openAI);
    open();
    ASSERT_TRUE(loaded());
    ASSERT_EQ(openAI.modelRequests().size(), 1u);
    EXPECT_TRUE(direct().status().isVisible());
    // Without this check an empty status would satisfy the next one trivially. That one looks for
    // the tail of the key only, so a message may still show its beginning.
    EXPECT_FALSE(direct().status().text().isEmpty());
    EXPECT_FALSE(direct().status().text().contains(QStringLiteral("0123456789abcdef")));
    // The list still offers the presets.
    EXPECT_EQ(direct().list().shown(), int(plannerPresets(PlannerSource::openAI).size()));
}

TEST_F(PlannerSettingsTest, APaddedModelIdIsKeptAsTypedAndReachesTheProviderTrimmed)
{
    // Seven models are one more than the six that go without a search field.
    openAI.setModels(models({"gpt-5.4", "gpt-4.1", "gpt-4.1-mini", "gpt-4o", "o3-mini", "o4-mini", "gpt-5.4-mini"}));
    Keychain::set(openAIKey, plannerAccount(PlannerSource::openAI));
    model().setPlannerSource(PlannerSource::openAI);
    open();
    ASSERT_TRUE(loaded());
    DirectProviderSettings& keyed = direct();
    ASSERT_TRUE(keyed.search().isVisible());
    EXPECT_EQ(keyed.search().placeholderText(), QStringLiteral("Search 7 models"));
    QTest::keyClicks(&keyed.search(), QStringLiteral("MINI"));
    settle();
    // The result is sorted and not in the served order: gpt-5.4-mini was served last and stands
    // second. The capitals in the search make no difference.
    EXPECT_EQ(keyed.list().shownIds(), (std::vector<QString>{"gpt-4.1-mini", "gpt-5.4-mini", "o3-mini", "o4-mini"}));
    keyed.search().clear();
    QTest::keyClicks(&keyed.search(), QStringLiteral("nothing like it"));
    settle();
    EXPECT_TRUE(keyed.noMatch().isVisible());

    // Selecting everything first makes the typing replace the id already shown instead of adding
    // to it.
    keyed.modelId().selectAll();
    QTest::keyClicks(&keyed.modelId(), QStringLiteral(" gpt-custom "));
    settle();
    // The blanks stay in the stored choice and in the field, so a refresh does not change the text
    // under the user's cursor. Only plannerConfig() trims, turning " gpt-custom " into
    // "gpt-custom".
    EXPECT_EQ(model().chosenModels().at(QStringLiteral("openAI")), QStringLiteral(" gpt-custom "));
    EXPECT_EQ(keyed.modelId().text(), QStringLiteral(" gpt-custom "));
    EXPECT_EQ(model().plannerConfig().model, QStringLiteral("gpt-custom"));

    // An edit with AI sends the trimmed id.
    openAI.reply(OpenAICompatibleFake::completion(R"({"steps": []})"));
    model().setRevisionPrompt(QStringLiteral("Shorten the captions"));
    model().reviseVideo();
    ASSERT_TRUE(eventually([&] { return !model().revisionActive(); }));
    ASSERT_EQ(openAI.chatRequests().size(), 1u);
    EXPECT_EQ(openAI.lastChatBody().at("model"), "gpt-custom");

    // Cleared, the field stays empty instead of falling back to a preset.
    keyed.modelId().selectAll();
    QTest::keyClick(&keyed.modelId(), Qt::Key_Backspace);
    settle();
    EXPECT_EQ(keyed.modelId().text(), QString());
}

TEST_F(PlannerSettingsTest, SwitchingProvidersStartsAfreshWithTheOtherProvidersKey)
{
    Keychain::set(openAIKey, plannerAccount(PlannerSource::openAI));
    model().setPlannerSource(PlannerSource::openAI);
    open();
    ASSERT_TRUE(loaded());
    // Typed but not saved, so it must be gone after the switch. The store holds no Gemini key,
    // which leaves the field empty with its placeholder.
    direct().keyField().setText(QStringLiteral("typed, never saved"));
    choose(PlannerSource::gemini);
    EXPECT_EQ(model().plannerSource(), PlannerSource::gemini);
    ASSERT_TRUE(loaded());
    EXPECT_EQ(direct().source(), PlannerSource::gemini);
    EXPECT_EQ(direct().keyField().text(), QString());
    EXPECT_EQ(direct().keyField().placeholderText(), QStringLiteral("Gemini API key"));
    EXPECT_FALSE(direct().status().isVisible());
}

TEST_F(PlannerSettingsTest, FramePermissionNamesTheProviderAndIsWithdrawnWhenItChanges)
{
    struct Host {
        FilmChoice choice;
    } host;
    model().setPlannerSource(PlannerSource::openAI);
    // The box keeps no choice of its own: it reads and writes the host's through these two
    // functions. Both capture host by reference, so host is declared first and outlives it.
    FramePermission consent(model(), hub, {[&] { return host.choice; }, [&](FilmChoice c) { host.choice = c; }});
    consent.show();
    settle();
    EXPECT_FALSE(consent.box().isChecked());
    EXPECT_EQ(consent.box().toolTip(),
        QStringLiteral("Send three uncropped previews per scene to OpenAI for camera moves, transitions and titles. "
                       "Only for this video."));
    click(consent.box());
    EXPECT_EQ(host.choice.frameProvider, PlannerSource::openAI);
    EXPECT_TRUE(consent.box().isChecked());

    model().setPlannerSource(PlannerSource::gemini);
    settle();
    EXPECT_EQ(host.choice.frameProvider, std::nullopt);
    EXPECT_FALSE(consent.box().isChecked());
    // Going back to the first provider does not bring the permission back, because the switch
    // cleared the stored value and did not merely hide it.
    model().setPlannerSource(PlannerSource::openAI);
    settle();
    EXPECT_FALSE(consent.box().isChecked());

    // The built-in planner never shows consent, even after a click.
    model().setPlannerSource(PlannerSource::builtIn);
    settle();
    click(consent.box());
    // The click does store the built-in source with the host, so a match between the stored and
    // the current source is not enough to check the box.
    EXPECT_EQ(host.choice.frameProvider, PlannerSource::builtIn);
    EXPECT_FALSE(consent.box().isChecked());
    // A disabled choice shows unchecked whatever it holds.
    model().setPlannerSource(PlannerSource::kestrava);
    settle();
    host.choice.frameProvider = PlannerSource::kestrava;
    host.choice.disabled = true;
    // The host's choice was changed directly and not through the model, so the hub has nothing to
    // report and the refresh is called by hand.
    consent.refresh();
    EXPECT_FALSE(consent.box().isChecked());
    EXPECT_TRUE(consent.box().toolTip().contains(QStringLiteral("Kestrava via OpenRouter")));
}
