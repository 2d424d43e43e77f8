/*
 * Runs the editor model against a keyring that holds back or refuses its answers, to check that
 * keys arrive in the background, are read once and then follow saves and deletes. The fixture
 * fills a SlowKeyring and installs it as the Keychain's store; the model's lookups then block on a
 * condition variable until a test opens the gate. The tests poll for a key to appear and then read
 * the keyring's counters, which share one mutex with the items and both flags.
 */
#include "ModelFixture.h"
#include "fakes/WireText.h"
#include "model/Keychain.h"
#include "speech/VoiceSynthesizer.h"
#include "support/Eventually.h"

#include <QCoreApplication>
#include <QThread>

#include <gtest/gtest.h>

#include <condition_variable>
#include <map>
#include <mutex>

using namespace kestrava;
using namespace kestrava::test;

namespace {

// A keyring that answers only once it is let through, like a Secret Service waiting on an unlock prompt, and not
// at all while it is unreachable. A lookup on the main thread is counted and answered as unreachable, so that a
// fault shows instead of hanging.
class SlowKeyring final : public SecretStore {
public:
    SecretLookup lookup(const QString& account) override
    {
        std::unique_lock lock(mutex_);
        if (QThread::currentThread() == QCoreApplication::instance()->thread()) {
            ++onMainThread_;
            return SecretLookup::unavailable();
        }
        // Counted before the reachability check and the wait, so asked() also covers lookups that
        // were refused or are still held. The second test waits on a refused one.
        ++asked_[account];
        if (!reachable_)
            return SecretLookup::unavailable();
        // Waiting releases the mutex, so store(), open() and the counters stay usable while a
        // lookup is held. With the gate already open the predicate is true at once and nothing
        // waits.
        opened_.wait(lock, [this] { return open_; });
        const auto item = items_.find(account);
        return item == items_.end() ? SecretLookup::absent() : SecretLookup::found(item->second);
    }
    bool store(const QString& account, const QString& text) override
    {
        const std::lock_guard lock(mutex_);
        items_[account] = text;
        return true;
    }
    bool remove(const QString& account) override
    {
        const std::lock_guard lock(mutex_);
        items_.erase(account);
        return true;
    }

    void open()
    {
        {
            // Set under the mutex, so a lookup that has just found the gate shut cannot miss the
            // notification before it sleeps.
            const std::lock_guard lock(mutex_);
            open_ = true;
        }
        opened_.notify_all();
    }
    void setReachable(bool reachable)
    {
        const std::lock_guard lock(mutex_);
        reachable_ = reachable;
    }
    int asked(const QString& account) const
    {
        const std::lock_guard lock(mutex_);
        const auto count = asked_.find(account);
        return count == asked_.end() ? 0 : count->second;
    }
    int onMainThread() const
    {
        const std::lock_guard lock(mutex_);
        return onMainThread_;
    }

private:
    mutable std::mutex mutex_;
    std::condition_variable opened_;
    bool open_ = false;
    bool reachable_ = true;
    std::map<QString, QString> items_;
    std::map<QString, int> asked_;
    int onMainThread_ = 0;
};

struct KeyRead : testing::Test {
    ScopedEnvironment shared{"KESTRAVA_ISOLATED", std::nullopt};
    ScopedEnvironment environment{"ELEVENLABS_API_KEY", std::nullopt};
    std::shared_ptr<SlowKeyring> keyring = std::make_shared<SlowKeyring>();
    const QString planner = plannerAccount(PlannerSource::openAI);

    KeyRead()
    {
        keyring->store(VoiceSynthesizer::keyAccount, QStringLiteral("sk_voice"));
        keyring->store(planner, QStringLiteral("sk_planner"));
        Keychain::useStore(keyring);
    }
    ~KeyRead() override
    {
        // Releases a lookup that is still held, so that it does not stay blocked on the gate after
        // the test.
        keyring->open();
        Keychain::useStore(nullptr);
    }
};

} // namespace

TEST_F(KeyRead, KeysAreReadOnceOffTheMainThreadAndFollowEverySaveAndDelete)
{
    ModelFixture fixture(true, SpeechClient::elevenLabs());
    VudovaModel& model = *fixture.model;
    model.setPlannerSource(PlannerSource::openAI);
    model.start();
    EXPECT_FALSE(model.hasVoiceKey()) << "the window goes on while the keyring has not answered";
    EXPECT_FALSE(model.plannerConfig().key);

    keyring->open();
    ASSERT_TRUE(eventually([&] { return model.hasVoiceKey(); }));
    // Not waited for: the planner key has to be in place by the time the voice key shows.
    EXPECT_EQ(model.plannerConfig().key, QStringLiteral("sk_planner"));

    ASSERT_TRUE(Keychain::set(QStringLiteral("sk_changed"), planner));
    EXPECT_EQ(model.plannerConfig().key, QStringLiteral("sk_changed"));
    ASSERT_TRUE(Keychain::set(std::nullopt, planner));
    EXPECT_FALSE(model.plannerConfig().key);
    ASSERT_TRUE(model.saveVoiceKey(QString()));
    EXPECT_FALSE(model.hasVoiceKey());

    // The one lookup per account is the first read; the save and the two deletes since then
    // reached the model without another.
    EXPECT_EQ(keyring->asked(VoiceSynthesizer::keyAccount), 1);
    EXPECT_EQ(keyring->asked(planner), 1);
    EXPECT_EQ(keyring->onMainThread(), 0);
}

TEST_F(KeyRead, AKeyringThatCouldNotAnswerIsAskedAgainWhileKeysReadBeforeAreKept)
{
    keyring->setReachable(false);
    keyring->open();
    ModelFixture fixture(true, SpeechClient::elevenLabs());
    VudovaModel& model = *fixture.model;
    model.setPlannerSource(PlannerSource::openAI);
    model.start();
    ASSERT_TRUE(eventually([&] { return keyring->asked(planner) == 1; }));
    EXPECT_FALSE(model.hasVoiceKey());

    keyring->setReachable(true);
    // Asking again at each poll makes the number of lookups vary, hence the baseline taken below
    // instead of a fixed count.
    ASSERT_TRUE(eventually([&] {
        model.refreshKeys();
        return model.hasVoiceKey();
    }));
    EXPECT_EQ(model.plannerConfig().key, QStringLiteral("sk_planner"));

    const int voiceAsks = keyring->asked(VoiceSynthesizer::keyAccount);
    const int plannerAsks = keyring->asked(planner);
    model.refreshKeys();
    QElapsedTimer waited;
    waited.start();
    // Used as a pause, its result dropped: 300 ms in which an unwanted lookup would show up in the
    // counters.
    eventually([&waited] { return waited.elapsed() > 300; });
    EXPECT_EQ(keyring->asked(VoiceSynthesizer::keyAccount), voiceAsks);
    EXPECT_EQ(keyring->asked(planner), plannerAsks);
    EXPECT_TRUE(model.hasVoiceKey());
    EXPECT_EQ(keyring->onMainThread(), 0);
}
