#include "support/TempDir.h"

#include <QDir>
#include <QFile>

#include <gtest/gtest.h>

namespace kestrava::test {

TempDir::TempDir()
    : dir_(QDir::tempPath() + QStringLiteral("/kestrava-test-XXXXXX"))
{
    EXPECT_TRUE(dir_.isValid()) << dir_.errorString().toStdString();
}

QString TempDir::write(const QString& name, const QByteArray& bytes) const
{
    const QString path = file(name);
    QFile out(path);
    EXPECT_TRUE(out.open(QIODevice::WriteOnly)) << path.toStdString();
    EXPECT_EQ(out.write(bytes), bytes.size());
    return path;
}

} // namespace kestrava::test
