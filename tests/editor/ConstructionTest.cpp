/*
 * Checks what a newly built VudovaModel holds: the sample project with default settings, or the
 * choices kept in QSettings. The choices are read at construction, so each test fills the store
 * through userSettings() before it builds a ModelFixture. The fixture's flag picks the session:
 * false reads and writes the store, true isolates the model from it. What the setters write is
 * checked through a fresh QSettings or a second model.
 */
#include "ModelFixture.h"

#include "base/AppInfo.h"
#include "model/SampleProject.h"

#include <QSettings>
#include <QVariantMap>

#include <gtest/gtest.h>

using namespace kestrava;
using namespace kestrava::test;

namespace {

// Each call opens the same store anew. Qt keeps QSettings objects on the same names in step within
// a process, so a value set through one call is seen by the next.
QSettings userSettings()
{
    return QSettings(QStringLiteral("Kestrava"), QStringLiteral("Kestrava"));
}

// Stored choices in the test's own settings folder, emptied before and after each test.
class StoredChoicesTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // Clearing first as well covers values left by a run that ended before its TearDown.
        userSettings().clear();
    }
    void TearDown() override { userSettings().clear(); }
};

} // namespace

TEST(Construction, StartsOnTheSampleProject)
{
    ModelFixture model;
    const DemoScript& script = model->script();
    ASSERT_FALSE(script.steps.empty());
    EXPECT_EQ(model->selectedStepID(), script.steps.front().id);
    // Built from the model's own script, so that the step ids of both lists can be equal.
    const auto sample = SampleProject::zoomRegions(script, {});
    // An assertion that ends the test, because the loop below indexes both lists by the sample's
    // size.
    ASSERT_EQ(model->regions().size(), sample.size());
    EXPECT_FALSE(sample.empty());
    for (std::size_t i = 0; i < sample.size(); ++i) {
        EXPECT_EQ(model->regions()[i].stepID, sample[i].stepID);
        EXPECT_EQ(model->regions()[i].start, sample[i].start);
        EXPECT_EQ(model->regions()[i].end, sample[i].end);
    }
    EXPECT_EQ(model->recording(), std::nullopt);
    EXPECT_EQ(model->mode(), VudovaModel::Mode::live);
    EXPECT_EQ(model->urlText(), QStringLiteral("vudova://sample"));
    EXPECT_EQ(model->prompt(), VudovaModel::sampleScenario);
    EXPECT_EQ(model->exportSettings(), ExportSettings{});
    EXPECT_EQ(model->settings(), VudovaSettings{});
    EXPECT_TRUE(model->tracksOpen());
    EXPECT_EQ(model->timelineZoom(), 1.0);
    EXPECT_NE(model->documentID(), model->saveID());
    EXPECT_EQ(VudovaModel::current(), model.model.get());
    EXPECT_FALSE(model->history().canUndo());

    // Destroying the model must also clear the current() pointer; the fixture must not be
    // dereferenced after this.
    model.model.reset();
    EXPECT_EQ(VudovaModel::current(), nullptr);
}

TEST_F(StoredChoicesTest, AreReadAtConstructionAndWrittenOnEveryWrite)
{
    {
        QSettings stored = userSettings();
        stored.setValue("planner.source", "gemini");
        stored.setValue("planner.models", QVariantMap{{"gemini", "gemini-2.5-pro"}});
        stored.setValue("voice.automatic", false);
        stored.setValue("voice.id", "voice-7");
        stored.setValue("voice.model", "eleven_turbo_v2_5");
        stored.setValue("vudova.graphite", true);
    }
    ModelFixture model(false);
    EXPECT_EQ(model->plannerSource(), PlannerSource::gemini);
    EXPECT_EQ(model->chosenModels(), (ChosenModels{{"gemini", "gemini-2.5-pro"}}));
    EXPECT_FALSE(model->autoVoice());
    EXPECT_EQ(model->voiceID(), QStringLiteral("voice-7"));
    EXPECT_EQ(model->voiceModel(), QStringLiteral("eleven_turbo_v2_5"));
    EXPECT_TRUE(model->graphite());

    // With the key removed, setting the voice the model already has must bring it back: a setter
    // writes even when the value does not change.
    userSettings().remove("voice.id");
    model->setVoiceID(model->voiceID());
    model->setPlannerSource(PlannerSource::openRouter);
    // The model name is filed under the source chosen just before, so the order counts. Its
    // surrounding blanks are trimmed: "  openai/gpt-4o\n" is stored as "openai/gpt-4o" under
    // "openRouter".
    model->setPlannerModel(QStringLiteral("  openai/gpt-4o\n"));
    model->editGraphite([](bool& dark) { dark = !dark; });
    model->setAutoVoice(true);

    const QSettings stored = userSettings();
    EXPECT_EQ(stored.value("voice.id").toString(), QStringLiteral("voice-7"));
    EXPECT_EQ(stored.value("planner.source").toString(), QStringLiteral("openRouter"));
    EXPECT_EQ(stored.value("planner.models").toMap().value("openRouter").toString(), QStringLiteral("openai/gpt-4o"));
    // Compared as text because QVariant gives "false" both for a bool and for the string a
    // settings file may hand back.
    EXPECT_EQ(stored.value("vudova.graphite").toString(), QStringLiteral("false"));
    EXPECT_EQ(stored.value("voice.automatic").toString(), QStringLiteral("true"));

    ModelFixture reopened(false);
    EXPECT_EQ(reopened->plannerSource(), PlannerSource::openRouter);
    EXPECT_EQ(reopened->plannerModel(), QStringLiteral("openai/gpt-4o"));
    EXPECT_FALSE(reopened->graphite());
    EXPECT_TRUE(reopened->autoVoice());
}

TEST_F(StoredChoicesTest, ValuesOfTheWrongKindGiveTheDefaults)
{
    struct Case {
        const char* key;
        QVariant stored;
    };
    // One bad value per case: an unknown source, a number as a model name, a word as a bool and a
    // number as a bool. QVariant's own conversion would turn 3 into true, yet graphite must stay
    // false.
    const std::vector<Case> cases{
        {"planner.source", "nowhere"},
        {"planner.models", QVariantMap{{"openAI", 5}}},
        {"voice.automatic", "maybe"},
        {"vudova.graphite", 3},
    };
    for (const Case& item : cases) {
        SCOPED_TRACE(item.key);
        // Removes the previous case's value, so that each one is tested alone.
        userSettings().clear();
        userSettings().setValue(item.key, item.stored);
        ModelFixture model(false);
        EXPECT_EQ(model->plannerSource(), PlannerSource::kestrava);
        EXPECT_TRUE(model->chosenModels().empty());
        EXPECT_TRUE(model->autoVoice());
        EXPECT_FALSE(model->graphite());
    }
}

TEST_F(StoredChoicesTest, AnIsolatedSessionNeitherReadsNorWritesThem)
{
    // All three differ from the defaults expected below, so reading any of them would show.
    userSettings().setValue("planner.source", "gemini");
    userSettings().setValue("voice.automatic", false);
    userSettings().setValue("vudova.graphite", true);

    ModelFixture model(true);
    EXPECT_EQ(model->plannerSource(), PlannerSource::kestrava);
    EXPECT_TRUE(model->chosenModels().empty());
    EXPECT_TRUE(model->autoVoice());
    EXPECT_EQ(model->voiceID(), QString());
    EXPECT_EQ(model->voiceModel(), QStringLiteral("eleven_multilingual_v2"));
    EXPECT_FALSE(model->graphite());

    model->setPlannerSource(PlannerSource::openAI);
    model->setVoiceID(QStringLiteral("voice-9"));
    // The store still holds "gemini" rather than the new openAI, and no "voice.id" key has
    // appeared.
    EXPECT_EQ(userSettings().value("planner.source").toString(), QStringLiteral("gemini"));
    EXPECT_FALSE(userSettings().contains("voice.id"));
}
