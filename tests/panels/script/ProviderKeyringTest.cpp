// The provider key in a real Secret Service: a private keyring on a session bus of the test's own.

#include "ai/AITesting.h"
#include "editor/ModelFixture.h"
#include "fakes/OpenAICompatibleFake.h"
#include "model/Keychain.h"
#include "panels/script/DirectProviderSettings.h"
#include "shell/kit/Field.h"
#include "shell/kit/KitLabel.h"
#include "shell/kit/RefreshHub.h"

#include <QApplication>
#include <QClipboard>
#include <QCoro/QCoroTask>
#include <QTest>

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
