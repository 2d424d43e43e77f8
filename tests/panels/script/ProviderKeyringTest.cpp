// The provider key in a real Secret Service: a private keyring on a session bus of the test's own.

#include "ai/AITesting.h"
#include "ai/LicenseManager.h"
#include "editor/ModelFixture.h"
#include "fakes/OpenAICompatibleFake.h"
#include "model/Keychain.h"
#include "panels/script/DirectProviderSettings.h"
#include "platform/secrets/SecretServiceStore.h"
#include "shell/kit/ElevenLabsKeyField.h"
#include "shell/kit/Field.h"
#include "shell/kit/KitLabel.h"
#include "shell/kit/RefreshHub.h"
#include "speech/SpeechClient.h"

#include <QApplication>
#include <QClipboard>
#include <QCoro/QCoroTask>
#include <QLineEdit>
#include <QTest>
#include <QThreadPool>

#include <gtest/gtest.h>

#include <mutex>

using namespace kestrava;
using namespace kestrava::test;

namespace {

std::mutex logged;
QStringList messages;

void keep(QtMsgType, const QMessageLogContext&, const QString& message)
{
    const std::lock_guard lock(logged);
    messages.append(message);
}

} // namespace

TEST(ProviderKeyring, TheStoredKeyIsNeitherShownNorCopiedNorLogged)
{
    const ScopedEnvironment shared{"KESTRAVA_ISOLATED", "0"};
    OpenAICompatibleFake openAI{OpenAICompatibleFake::Flavour::openAI};
    const QString key = QString::fromLatin1(OpenAICompatibleFake::key);
    const QString account = plannerAccount(PlannerSource::openAI);
    ASSERT_TRUE(Keychain::set(key, account));
    ModelFixture fixture;
    RefreshHub hub;
    hub.follow(*fixture);
    fixture->setPlannerSource(PlannerSource::openAI);
    const QtMessageHandler before = qInstallMessageHandler(keep);
    {
        DirectProviderSettings settings(*fixture, hub, PlannerSource::openAI);
        settings.show();
        QApplication::processEvents();
        QCoro::waitFor(settings.settled());
        QApplication::processEvents();
        ASSERT_EQ(openAI.modelRequests().size(), 1u);
        EXPECT_EQ(settings.keyField().text(), key);
        EXPECT_FALSE(settings.keyField().displayText().contains(QStringLiteral("0123456789")));
        QApplication::clipboard()->setText(QStringLiteral("before"));
        settings.keyField().setFocus();
        settings.keyField().selectAll();
        QTest::keySequence(&settings.keyField(), QKeySequence::Copy);
        QTest::keySequence(&settings.keyField(), QKeySequence::Cut);
        EXPECT_EQ(QApplication::clipboard()->text(), QStringLiteral("before"));
        EXPECT_FALSE(settings.status().text().contains(key));

        // A wrong key saved from the field: refused by the provider, still never shown.
        settings.keyField().setText(QStringLiteral("sk-wrong-abcdef0123456789"));
        QTest::keyClick(&settings.keyField(), Qt::Key_Return);
        QCoro::waitFor(settings.settled());
        QApplication::processEvents();
        EXPECT_EQ(Keychain::get(account), QStringLiteral("sk-wrong-abcdef0123456789"));
        EXPECT_FALSE(settings.status().text().contains(QStringLiteral("abcdef0123456789")));
    }
    qInstallMessageHandler(before);
    for (const QString& message : messages) {
        EXPECT_FALSE(message.contains(key)) << message.toStdString();
        EXPECT_FALSE(message.contains(QStringLiteral("abcdef0123456789"))) << message.toStdString();
    }
    EXPECT_TRUE(Keychain::set(std::nullopt, account));
}

TEST(ProviderKeyring, InAnIsolatedRunTheModelAndTheViewsAgreeOnNoStoredKey)
{
    const ScopedEnvironment shared{"KESTRAVA_ISOLATED", "1"};
    const ScopedEnvironment voiceKey{"ELEVENLABS_API_KEY", std::nullopt};
    const ScopedEnvironment session{"KESTRAVA_TEST_SESSION", std::nullopt};
    OpenAICompatibleFake openAI{OpenAICompatibleFake::Flavour::openAI};
    const QString account = plannerAccount(PlannerSource::openAI);
    const QString voice = QStringLiteral("elevenlabs-api-key");
    // Stored before the run; the Keychain keeps nothing from earlier tests.
    SecretServiceStore keyring(Keychain::service);
    Keychain::useStore(nullptr);
    ASSERT_TRUE(keyring.store(account, QString::fromLatin1(OpenAICompatibleFake::key)));
    ASSERT_TRUE(keyring.store(voice, QStringLiteral("sk_voice")));
    ASSERT_TRUE(keyring.store(LicenseManager::sessionItem, QStringLiteral("kst_stored")));

    ModelFixture fixture(true, SpeechClient::elevenLabs());
    RefreshHub hub;
    hub.follow(*fixture);
    fixture->setPlannerSource(PlannerSource::openAI);
    fixture->start();
    {
        DirectProviderSettings settings(*fixture, hub, PlannerSource::openAI);
        settings.show();
        ElevenLabsKeyField voiceField(*fixture);
        voiceField.show();
        QApplication::processEvents();
        QCoro::waitFor(settings.settled());
        // The model's key read runs on the pool; its end is delivered to the model here.
        QThreadPool::globalInstance()->waitForDone();
        QApplication::processEvents();
        EXPECT_EQ(settings.keyField().text(), QString());
        EXPECT_TRUE(openAI.modelRequests().empty());
        EXPECT_EQ(fixture->plannerConfig().key, std::nullopt);
        EXPECT_FALSE(fixture->hasVoiceKey());
        auto* typed = voiceField.findChild<QLineEdit*>();
        ASSERT_TRUE(typed);
        EXPECT_EQ(typed->text(), QString());

        // Nothing typed is saved.
        settings.keyField().setText(QStringLiteral("sk-typed-0123456789"));
        QTest::keyClick(&settings.keyField(), Qt::Key_Return);
        QCoro::waitFor(settings.settled());
        EXPECT_EQ(settings.status().text(), QString::fromUtf8("The keyring couldn’t save this key."));
        EXPECT_FALSE(fixture->saveVoiceKey(QStringLiteral("sk_typed")));
    }
    EXPECT_EQ(LicenseManager(LicenseManager::programSetup()).token(), std::nullopt);
    {
        const ScopedEnvironment given{"KESTRAVA_TEST_SESSION", "kst_given"};
        EXPECT_EQ(LicenseManager(LicenseManager::programSetup()).token(), QStringLiteral("kst_given"));
    }

    EXPECT_EQ(keyring.lookup(account).text, QString::fromLatin1(OpenAICompatibleFake::key));
    EXPECT_EQ(keyring.lookup(voice).text, QStringLiteral("sk_voice"));
    for (const QString& item : {account, voice, LicenseManager::sessionItem}) {
        EXPECT_EQ(Keychain::known(item), std::nullopt) << "the keyring was asked for " << item.toStdString();
        EXPECT_TRUE(keyring.remove(item));
    }
}
