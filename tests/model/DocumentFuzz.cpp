// libFuzzer target over the project document reader: any bytes must give a project or one of the
// reader's errors, never a crash, a leak or a scratch file left behind. The replay test of the normal
// build runs the same entry point over the seed documents and the saved crash inputs.
#include "model/ProjectFile.h"

#include <QDir>
#include <QFile>

#include <cstdint>
#include <cstdlib>
#include <exception>

using namespace kestrava;

namespace {

QString input;

} // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    input = QDir::tempPath() + QStringLiteral("/kestrava-fuzz-") + QString::number(Scratch::processID())
        + QStringLiteral(".kestrava");
    Scratch::directory(); // made before the exit handler, so it is destroyed after it
    std::atexit([] {
        QFile::remove(input);
        Scratch::remove();
    });
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    {
        QFile file(input);
        if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate))
            std::abort();
        file.write(reinterpret_cast<const char*>(data), static_cast<qsizetype>(size));
    }
    try {
        const ProjectFile project = ProjectFile::readBlocking(input);
    } catch (const std::exception&) {
    }
    if (!QDir(Scratch::directory()).isEmpty(QDir::Files))
        std::abort(); // a scratch file outlived the project that owned it
    return 0;
}
