/*
 * Drives the ElevenLabs key field, the voice settings panel and the controls that open it with key
 * presses and mouse clicks, then checks both the widgets and the model behind them. The key tests
 * write to the keyring and read it back, while the panel tests load voices from a fake service
 * through the model. A refresh hub follows the model and brings its changes to the widgets. Those
 * refreshes need the event loop, so the tests call settle() between a change in the model and a
 * look at a widget.
 */
#include "panels/voice/VoiceSettings.h"

#include "editor/VoiceFixture.h"
#include "fakes/WireText.h"
#include "model/Keychain.h"
#include "panels/voice/VoiceControls.h"
#include "panels/voice/VoiceList.h"
#include "shell/kit/ElevenLabsKeyField.h"
#include "shell/kit/KitButton.h"
#include "shell/kit/Popover.h"
#include "shell/kit/RefreshHub.h"
#include "support/ModelSeam.h"
#include "support/RecordingDesktop.h"
#include "support/VoiceKeyring.h"
#include "support/WidgetQueries.h"

#include <QAccessible>
#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QTest>

#include <gtest/gtest.h>

#include <map>

using namespace kestrava;
using namespace kestrava::test;

namespace {

// The real key field on the Secret Service of a private keyring; nothing of the test run is isolated.
struct KeyField : ::testing::Test {
    // Members are built in declaration order and destroyed in reverse, so the variable is changed
    // before the fake and the model exist and stays so until both are gone.
    ScopedEnvironment shared{"KESTRAVA_ISOLATED", std::nullopt};
    ElevenLabsFake fake;
    VoiceModel model{SpeechClient::elevenLabs()};
};

} // namespace

TEST_F(KeyField, ShowsTheStoredKeyMaskedAndSavesOnReturnOrSave)
{
    // A key in the environment takes the place of the line edit, so a variable set on the
    // developer's machine would leave this test without a field to type into.
    const ScopedEnvironment environment("ELEVENLABS_API_KEY", std::nullopt);
    ASSERT_TRUE(Keychain::set(QStringLiteral("sk_stored"), voiceKeyAccount));
    ElevenLabsKeyField view(*model);
    view.show();
    settle();
    auto* field = named<QLineEdit>(view, "ElevenLabs API key");
    ASSERT_TRUE(field);
    EXPECT_EQ(field->text(), "sk_stored");
    // QLineEdit::text() returns the real characters in Password mode too, as the mode masks just
    // the display. That is why the text and the echo mode are checked separately.
    EXPECT_EQ(field->echoMode(), QLineEdit::Password);
    EXPECT_EQ(labelTexts(view), QStringList{"ElevenLabs API key"}) << "no result line yet";

    // Blanks and Return: the key is deleted and the line says so.
    field->selectAll();
    // The first typed blank replaces the selected text. Without selectAll() the blanks would be
    // added to sk_stored and Return would save a key instead of removing it.
    QTest::keyClicks(field, "   ");
    QTest::keyClick(field, Qt::Key_Return);
    EXPECT_EQ(storedVoiceKey().status, SecretLookup::Status::absent);
    EXPECT_TRUE(labelTexts(view).contains("Key removed."));
    // One more character takes the line away.
    QTest::keyClicks(field, "x");
    EXPECT_FALSE(labelTexts(view).contains("Key removed."));

    // A new key through the button, stored trimmed.
    field->setText(QStringLiteral(" ") + ElevenLabsFake::key + QStringLiteral(" "));
    QTest::mouseClick(named<KitButton>(view, "Save"), Qt::LeftButton);
    EXPECT_EQ(storedVoiceKey().text, QString::fromLatin1(ElevenLabsFake::key));
    EXPECT_TRUE(labelTexts(view).contains("Saved to your keyring."));
    // The model was built before this test stored anything and the blank save has since removed
    // the first key, so it must notice the new one without being rebuilt.
    EXPECT_TRUE(model->hasVoiceKey());

    // Leaving the field saves nothing.
    field->setText(QStringLiteral("sk_unsaved"));
    // QLineEdit emits editingFinished on losing focus as well as on Return, so a save tied to that
    // signal would write sk_unsaved here.
    field->clearFocus();
    settle();
    EXPECT_EQ(storedVoiceKey().text, QString::fromLatin1(ElevenLabsFake::key));
}

TEST_F(KeyField, AKeyFromTheEnvironmentLeavesTheKeyringAlone)
{
    ASSERT_TRUE(Keychain::set(QStringLiteral("sk_stored"), voiceKeyAccount));
    {
        // Locals die in reverse order, so the view is gone before the variable is restored at the
        // end of this block.
        const ScopedEnvironment environment("ELEVENLABS_API_KEY", std::string("sk_env"));
        ElevenLabsKeyField view(*model);
        view.show();
        settle();
        EXPECT_TRUE(view.keyFromEnvironment());
        // With no line edit there is nothing to type into, so the stored key can't be overwritten
        // from here. The second half of the test finds it unchanged.
        EXPECT_FALSE(view.findChild<QLineEdit*>());
        EXPECT_EQ(
            labelTexts(view), (QStringList{"ElevenLabs API key", "Using ELEVENLABS_API_KEY from the environment."}));
    }
    // std::string() sets the variable to an empty value, whereas std::nullopt stands for no
    // variable at all. Both have to lead to the editable field.
    const ScopedEnvironment empty("ELEVENLABS_API_KEY", std::string());
    ElevenLabsKeyField view(*model);
    view.show();
    settle();
    ASSERT_TRUE(view.findChild<QLineEdit*>()) << "an empty variable counts as none";
    EXPECT_EQ(view.findChild<QLineEdit*>()->text(), "sk_stored");
}

namespace {

// The full panel on a model that speaks through the loopback fake, with a loaded list.
struct Panel : ::testing::Test {
    // The fake is built before the model and outlives it, and the hub is destroyed before the
    // model it follows.
    ElevenLabsFake fake;
    VoiceModel model;
    RefreshHub hub;
    RecordingDesktop desktop;

    // Prepares the hub, the service's answers and the script before a panel is built, because
    // showing a panel already starts the load. One voice is premade and one cloned, which gives
    // the list two groups with a heading each. The two script lines leave narration to be
    // generated.
    Panel()
    {
        hub.follow(*model);
        fake.setVoicePages({nlohmann::json::array({
            {{"voice_id", "aria"}, {"name", "Aria"}, {"category", "premade"}, {"labels", {{"accent", "american"}}}},
            {{"voice_id", "mine"}, {"name", "Mine"}, {"category", "cloned"}, {"labels", nlohmann::json::object()}},
        })});
        fake.setModels(nlohmann::json::array(
            {{{"model_id", speechModel}, {"name", "Multilingual v2"}, {"can_do_text_to_speech", true}}}));
        seam(*model).setScript(narratedScript({QStringLiteral("Hello there."), QStringLiteral("And welcome.")}));
    }

    // Waits for the load that showing the panel has started and returns false if it doesn't finish
    // in time. It watches the model alone, so settle() must follow before rows or labels are read.
    bool loaded() const
    {
        return eventually([this] { return model->voiceListState().kind == VoiceListState::Kind::loaded; });
    }
};

} // namespace

TEST_F(Panel, OpensOnAnUnloadedListWithALoadAndChoosesAVoiceByItsRow)
{
    VoiceSettings panel(*model, hub, false, &desktop);
    panel.show();
    ASSERT_TRUE(loaded());
    settle();
    EXPECT_EQ(fake.requests("GET", "/v2/voices").size(), 1u);
    auto* search = named<QLineEdit>(panel, "Search voices");
    ASSERT_TRUE(search);
    // The number counts voices, not rows: with the two headings the list has four rows.
    EXPECT_EQ(search->placeholderText(), "Search 2 voices");
    const KitButton* generate = named<KitButton>(panel, "Generate narration");
    ASSERT_TRUE(generate);
    EXPECT_TRUE(generate->isVisibleTo(&panel));
    EXPECT_EQ(generate->label(), QStringLiteral("Generate narration"));

    // A failed voice state is cleared by choosing a voice.
    model->setVoiceState(VoiceState::failed(QStringLiteral("Quota exceeded")));
    auto* list = panel.findChild<VoiceList*>();
    ASSERT_TRUE(list);
    settle();
    const auto& rows = list->rows().rows();
    // Headings share the vector with the voices, so the row is looked up by voice id. Its position
    // in the vector is also its row in the item model: the heading is 0 and Mine is 1.
    const auto mine
        = std::find_if(rows.begin(), rows.end(), [](const VoiceRow& row) { return row.voice.id == "mine"; });
    ASSERT_NE(mine, rows.end());
    const QRect rect = list->visualRect(list->model()->index(int(mine - rows.begin()), 0));
    // visualRect() answers in viewport coordinates, so the click goes to the viewport and not to
    // the list itself.
    QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, rect.center() + QPoint(60, 0));
    EXPECT_EQ(model->voiceID(), "mine");
    EXPECT_EQ(model->voiceState(), VoiceState::idle());
    // The model changes within the click, but the label waits for a refresh.
    settle();
    EXPECT_TRUE(labelTexts(panel).contains(QString::fromUtf8("Selected · Mine")));

    // A second showing of a loaded list asks for nothing.
    panel.hide();
    panel.show();
    settle();
    EXPECT_EQ(fake.requests("GET", "/v2/voices").size(), 1u);

    // The filter hides the other group.
    QTest::keyClicks(search, "PREM");
    EXPECT_EQ(list->rows().rows().size(), 2u);
    EXPECT_EQ(list->rows().rows().front().text, "ElevenLabs voices");
}

namespace {

// The voice list's rows as a screen reader finds them: name → whether it is the selected one, with its preview
// label.
std::map<QString, std::pair<bool, QString>> readRows(VoiceList& list)
{
    std::map<QString, std::pair<bool, QString>> read;
    QAccessibleInterface* view = QAccessible::queryAccessibleInterface(&list);
    for (int i = 0; view && i < view->childCount(); ++i) {
        QAccessibleInterface* row = view->child(i);
        if (!row || row->role() != QAccessible::ListItem)
            continue;
        // Headings are list items as well and are read with an empty description. The map is keyed
        // by name, so two rows with the same name would collapse into one entry.
        read[row->text(QAccessible::Name)] = {bool(row->state().selected), row->text(QAccessible::Description)};
    }
    return read;
}

} // namespace

TEST_F(Panel, TheVoiceRowsAreChosenFromTheKeyboardAndReadWithTheirPreviewAndSelection)
{
    VoiceSettings panel(*model, hub, false, &desktop);
    panel.show();
    ASSERT_TRUE(loaded());
    settle();
    auto* list = panel.findChild<VoiceList*>();
    ASSERT_TRUE(list);
    EXPECT_EQ(list->focusPolicy(), Qt::StrongFocus);
    list->setFocus();
    ASSERT_TRUE(list->hasFocus());
    // Looks up the current row anew on each call, so it follows the key presses. The result can be
    // empty, hence the ASSERT before it is dereferenced.
    const auto at = [&] { return list->rows().row(list->currentIndex()); };
    ASSERT_TRUE(at());
    EXPECT_EQ(at()->voice.id, "mine") << "the keyboard starts on the first voice";

    QTest::keyClick(list, Qt::Key_Down);
    ASSERT_TRUE(at());
    EXPECT_EQ(at()->voice.id, "aria") << "the heading between is passed over";
    QTest::keyClick(list, Qt::Key_Return);
    EXPECT_EQ(model->voiceID(), "aria");
    settle();
    using Read = std::map<QString, std::pair<bool, QString>>;
    // Mine has no labels and is read with its category, "Mine, Cloned". Aria has an accent, which
    // is read in place of her category.
    EXPECT_EQ(readRows(*list),
        (Read{{"Your voices", {false, ""}}, {"Mine, Cloned", {false, "Listen to Mine"}},
            {"ElevenLabs voices", {false, ""}}, {"Aria, american", {true, "Listen to Aria"}}}));

    // Up moves back over the heading to Mine while Aria stays chosen, so a Space that chose the
    // row would show as "mine" in the next check.
    QTest::keyClick(list, Qt::Key_Up);
    QTest::keyClick(list, Qt::Key_Space);
    EXPECT_EQ(model->voiceID(), "aria") << "Space previews, it does not choose";
    // Key_Enter is the keypad's key and differs from the Key_Return used above, so both are
    // covered.
    QTest::keyClick(list, Qt::Key_Enter);
    EXPECT_EQ(model->voiceID(), "mine");
    settle();
    EXPECT_EQ(readRows(*list),
        (Read{{"Your voices", {false, ""}}, {"Mine, Cloned", {true, "Listen to Mine"}},
            {"ElevenLabs voices", {false, ""}}, {"Aria, american", {false, "Listen to Aria"}}}));
}

TEST_F(Panel, GenerateClosesThePanelAndStartsTheWorkAndGeneratingDisablesEverything)
{
    // The audio is registered for the fake's default voice, which is not in the loaded list. The
    // model is therefore given that voice directly below instead of through a row.
    fake.setSpeech(ElevenLabsFake::defaultVoice, mp3File(sineTone(1.0, 44100, 2), 44100), 1.0);
    // The panel is built here without its popover, so the flag is set by hand. Finding it cleared
    // after the click shows that the button closes the panel.
    model->setShowVoiceSettings(true);
    VoiceSettings panel(*model, hub, false, &desktop);
    panel.show();
    ASSERT_TRUE(loaded());
    model->setVoiceID(QString::fromLatin1(ElevenLabsFake::defaultVoice));
    settle();
    auto* generate = named<KitButton>(panel, "Generate narration");
    ASSERT_TRUE(generate);
    ASSERT_TRUE(generate->isVisible());
    ASSERT_TRUE(generate->isEnabled());
    QTest::mouseClick(generate, Qt::LeftButton);
    EXPECT_FALSE(model->showVoiceSettings());
    // Checked before any settle(): the work has to be under way when the click returns. The panel
    // is disabled later, with the refresh.
    EXPECT_TRUE(model->isGeneratingVoice());
    settle();
    EXPECT_FALSE(panel.isEnabled()) << "the key field and the switch too";
    ASSERT_TRUE(model.settled());
    EXPECT_EQ(model->history().undoName(), "Generate Voice");
    settle();
    EXPECT_TRUE(panel.isEnabled());
}

TEST_F(Panel, WithoutAKeyTheLinkOpensTheKeysPage)
{
    VoiceModel keyless(speechWithKey(std::nullopt));
    // The fixture's hub follows the fixture's model, so a second model needs a hub of its own.
    RefreshHub ownHub;
    ownHub.follow(*keyless);
    VoiceSettings panel(*keyless, ownHub, true, &desktop);
    panel.show();
    settle();
    // Idle rather than failed: without a key, showing the panel doesn't attempt a load.
    EXPECT_EQ(keyless->voiceListState(), VoiceListState::idle());
    auto* link = named<KitButton>(panel, "Get an ElevenLabs API key");
    ASSERT_TRUE(link && link->isVisible());
    QTest::mouseClick(link, Qt::LeftButton);
    // front() on an empty list is undefined, so the test must stop here if no page was opened.
    ASSERT_EQ(desktop.opened.size(), 1u);
    EXPECT_EQ(desktop.opened.front().path(), "/app/settings/api-keys");
    EXPECT_EQ(desktop.opened.front().scheme(), "https");
}

TEST_F(Panel, TheSettingsButtonOpensThePopoverThatFollowsTheFlag)
{
    QWidget window;
    // The window is the parent and deletes the controls, so they are not deleted here.
    auto* controls = new VoiceControls(*model, hub, &desktop, &window);
    window.show();
    settle();
    auto* settings = named<KitButton>(window, "Voice settings");
    ASSERT_TRUE(settings);
    EXPECT_EQ(settings->symbol(), "slider.horizontal.3") << "lines are pending";
    QTest::mouseClick(settings, Qt::LeftButton);
    settle();
    EXPECT_TRUE(model->showVoiceSettings());
    ASSERT_TRUE(controls->popover());
    EXPECT_TRUE(controls->popover()->isVisible());
    EXPECT_TRUE(controls->popover()->findChild<VoiceSettings*>());
    // The flag works in both directions: the click above set it, and clearing it in the model has
    // to close the popover.
    model->setShowVoiceSettings(false);
    settle();
    // A popover that has been destroyed and one that is merely hidden both count as closed.
    EXPECT_TRUE(!controls->popover() || !controls->popover()->isVisible());

    // While a voice is generated only Stop is offered and the settings are out of reach.
    model->setVoiceState(VoiceState::generating(model->script().steps.front().id, 0, 3));
    settle();
    EXPECT_FALSE(settings->isEnabled());
    auto* stop = named<KitButton>(window, "Stop");
    ASSERT_TRUE(stop && stop->isVisible());
    EXPECT_TRUE(labelTexts(window).contains("Part 1 of 3"));
}
