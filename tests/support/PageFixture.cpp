#include "support/PageFixture.h"

#include <QFile>

#include <gtest/gtest.h>

namespace kestrava::test {

std::string pageFixture(const QString& name)
{
    QFile file(QStringLiteral(KESTRAVA_PAGE_FIXTURES "/") + name);
    if (!file.open(QIODevice::ReadOnly))
        ADD_FAILURE() << "missing fixture " << name.toStdString();
    return file.readAll().toStdString();
}

} // namespace kestrava::test
