/*
 * Checks that LocalPath hands out a path only when its bytes survive the trip through decoded
 * text. The first test feeds it raw bytes, URLs and text holding replacement characters. The
 * second moves the process into real folders, because a relative path also depends on the current
 * folder's name.
 */
#include "model/LocalPath.h"

#include "support/NonUtf8Folder.h"
#include "support/TempDir.h"

#include <QDir>
#include <QFile>

#include <gtest/gtest.h>

#include <unistd.h>

using namespace kestrava;

TEST(LocalPath, BytesThatDoNotSurviveDecodingAreRefused)
{
    const struct {
        QByteArray bytes;
        bool faithful;
    } cases[] = {
        {"/tmp/Demo.kestrava", true},
        {"/tmp/Ünïcödé/Démo.kestrava", true},
        {"/tmp/nonutf8-\xff\xfe/x.kestrava", false},
        {"/tmp/cut-\xc3", false},
        {"/tmp/\xed\xa0\x80", false}, // an encoded surrogate
    };
    for (const auto& item : cases) {
        EXPECT_EQ(LocalPath::faithful(item.bytes), item.faithful) << item.bytes.toStdString();
        // Percent-encoding carries the raw bytes into the URL as ASCII, so 0xFF arrives as %FF;
        // "/" stays unencoded to keep the folders apart.
        const QUrl url(QStringLiteral("file://") + QString::fromLatin1(item.bytes.toPercentEncoding("/")));
        EXPECT_EQ(LocalPath::ofUrl(url).has_value(), item.faithful) << item.bytes.toStdString();
    }
    // The ".." removes "a b", and the accented name comes through unchanged.
    EXPECT_EQ(LocalPath::ofUrl(QUrl::fromLocalFile(QStringLiteral("/tmp/a b/../Démo.kestrava"))),
        QStringLiteral("/tmp/Démo.kestrava"));
    EXPECT_EQ(LocalPath::ofUrl(QUrl(QStringLiteral("https://example.com/Demo.kestrava"))), std::nullopt);
    // Text that stands for bytes that did not decode, as a decoded command line or dialog gives it.
    EXPECT_EQ(LocalPath::absolute(QStringLiteral("/tmp/nonutf8-\uFFFD\uFFFD/x.kestrava")), std::nullopt);
    EXPECT_EQ(LocalPath::ofUrl(QUrl::fromLocalFile(QStringLiteral("/tmp/nonutf8-\uFFFD/x.kestrava"))), std::nullopt);
}

TEST(LocalPath, ARelativePathIsTakenFromTheCurrentFolderOnlyWhenItsNameSurvives)
{
    const test::TempDir dir;
    const test::NonUtf8Folder odd(dir);
    ASSERT_TRUE(odd.made);
    const QByteArray before = QFile::encodeName(QDir::currentPath());

    ASSERT_EQ(::chdir(QFile::encodeName(dir.path()).constData()), 0);
    EXPECT_EQ(LocalPath::absolute(QStringLiteral("sub/../x.kestrava")),
        QDir(QDir::currentPath()).absoluteFilePath(QStringLiteral("x.kestrava")));
    // Entered by its raw bytes, since a QString could not name this folder.
    ASSERT_EQ(::chdir(odd.bytes.constData()), 0);
    EXPECT_EQ(LocalPath::absolute(QStringLiteral("x.kestrava")), std::nullopt);
    EXPECT_EQ(LocalPath::absolute(dir.file(QStringLiteral("x.kestrava"))), dir.file(QStringLiteral("x.kestrava")))
        << "an absolute path does not depend on the current folder";
    // The current folder belongs to the whole process, so it is put back before the temporary
    // folders go and other tests run.
    ASSERT_EQ(::chdir(before.constData()), 0);
}
