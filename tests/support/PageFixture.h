#pragma once

#include <QString>

#include <string>

namespace kestrava::test {

// The text of `name` in tests/fixtures/pages; a test failure when it is missing.
std::string pageFixture(const QString& name);

} // namespace kestrava::test
