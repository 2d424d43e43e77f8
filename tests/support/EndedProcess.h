#pragma once

#include <QtGlobal>

namespace kestrava::test {

// The id of a process that has ended and been reaped.
qint64 endedProcess();

} // namespace kestrava::test
