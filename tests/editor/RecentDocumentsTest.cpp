#include "editor/RecentDocuments.h"

#include "support/TempDir.h"

#include <QFile>
#include <QSettings>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

namespace kestrava {
namespace {

using testing::ElementsAre;

class RecentDocumentsTest : public ::testing::Test {
protected:
    QUrl document(const QString& name) const
    {
        return QUrl::fromLocalFile(files_.write(name, "KESTRAVA-4\n"));
    }

    std::vector<QUrl> listed() const { return RecentDocuments(choices_).files(); }
    void add(const QUrl& file) const { RecentDocuments(choices_).add(file); }

    // The user's settings live in the test's own configuration folder (XDG_CONFIG_HOME).
    void SetUp() override { QSettings(QStringLiteral("Kestrava"), QStringLiteral("Kestrava")).clear(); }

    test::TempDir files_;
    const StoredChoices choices_{false};
};

TEST_F(RecentDocumentsTest, NewestFirstAndEachOnce)
{
    const QUrl a = document(QStringLiteral("a.kestrava"));
    const QUrl b = document(QStringLiteral("b.kestrava"));
    add(a);
    add(b);
    EXPECT_THAT(listed(), ElementsAre(b, a));
    add(a);
    EXPECT_THAT(listed(), ElementsAre(a, b));
}

TEST_F(RecentDocumentsTest, KeepsTheTenNewest)
{
    std::vector<QUrl> added;
    for (int i = 0; i < 12; ++i) {
        added.push_back(document(QStringLiteral("p%1.kestrava").arg(i)));
        add(added.back());
    }
    const std::vector<QUrl> expected(added.rbegin(), added.rbegin() + RecentDocuments::limit);
    EXPECT_EQ(listed(), expected);
}

TEST_F(RecentDocumentsTest, ListsOnlyExistingLowerCaseProjectFiles)
{
    const QUrl capitals = document(QStringLiteral("Upper.KESTRAVA"));
    const QUrl other = document(QStringLiteral("notes.txt"));
    const QUrl gone = document(QStringLiteral("gone.kestrava"));
    const QUrl kept = document(QStringLiteral("kept.kestrava"));
    for (const QUrl& file : {capitals, other, gone, kept})
        add(file);
    ASSERT_TRUE(QFile::remove(gone.toLocalFile()));
    EXPECT_THAT(listed(), ElementsAre(kept));

    // A missing file is dropped for good; it does not come back with a new file at its path.
    add(document(QStringLiteral("new.kestrava")));
    document(QStringLiteral("gone.kestrava"));
    EXPECT_THAT(listed(), ElementsAre(QUrl::fromLocalFile(files_.file(QStringLiteral("new.kestrava"))), kept));
}

TEST_F(RecentDocumentsTest, IgnoresAddressesThatAreNoFiles)
{
    add(QUrl(QStringLiteral("https://example.com/a.kestrava")));
    EXPECT_TRUE(listed().empty());
}

TEST_F(RecentDocumentsTest, AnIsolatedSessionLeavesTheListAlone)
{
    const QUrl kept = document(QStringLiteral("kept.kestrava"));
    add(kept);
    const StoredChoices isolated(true);
    RecentDocuments(isolated).add(document(QStringLiteral("other.kestrava")));
    EXPECT_TRUE(RecentDocuments(isolated).files().empty());
    EXPECT_THAT(listed(), ElementsAre(kept));
}

} // namespace
} // namespace kestrava
