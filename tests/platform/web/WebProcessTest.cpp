#include "platform/web/WebProcess.h"

#include <QFile>

#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdint>
#include <utility>
#include <vector>

namespace kestrava {
namespace {

// The read-only mappings of the web engine's core library in this process, and how much of the file's own pages in them
// is resident (KiB; the relocated constants there were written once and are the process's own).
struct EngineCode {
    std::vector<std::pair<std::uintptr_t, std::uintptr_t>> ranges;
    long residentKiB = 0;

    static EngineCode read()
    {
        EngineCode code;
        QFile smaps(QStringLiteral("/proc/self/smaps"));
        if (!smaps.open(QIODevice::ReadOnly))
            return code;
        bool inside = false;
        for (const QByteArray& line : smaps.readAll().split('\n')) {
            const QList<QByteArray> fields = line.simplified().split(' ');
            if (fields.size() >= 5 && fields[0].contains('-') && !fields[0].endsWith(':')) {
                const QList<QByteArray> bounds = fields[0].split('-');
                inside = fields.size() >= 6 && fields[5].contains("libQt6WebEngineCore") && !fields[1].contains('w');
                if (inside)
                    code.ranges.emplace_back(bounds[0].toULongLong(nullptr, 16), bounds[1].toULongLong(nullptr, 16));
            } else if (inside && line.startsWith("Rss:")) {
                code.residentKiB += fields.value(1).toLong();
            } else if (inside && line.startsWith("Anonymous:")) {
                code.residentKiB -= fields.value(1).toLong();
            }
        }
        return code;
    }
};

// Another process mapping the same pages (as a second program using the engine does) keeps them from being reclaimed;
// this process lets go of them all the same.
TEST(WebProcessTest, LetsGoOfTheEngineCodeThatAnotherProcessSharesToo)
{
    const EngineCode before = EngineCode::read();
    ASSERT_FALSE(before.ranges.empty()) << "the engine's library is loaded";
    const auto touch = [&before] {
        const auto pageSize = static_cast<std::uintptr_t>(sysconf(_SC_PAGESIZE));
        unsigned char sum = 0;
        for (const auto& [start, end] : before.ranges)
            for (std::uintptr_t page = start; page < end; page += pageSize)
                sum += *reinterpret_cast<const volatile unsigned char*>(page);
        return sum;
    };
    touch();
    ASSERT_GT(EngineCode::read().residentKiB, 20000);

    // A child maps the pages itself (a fork copies the mappings of a file but not their page entries, which the child's
    // reads fill), then waits.
    int mapped[2];
    int hold[2];
    ASSERT_EQ(pipe(mapped), 0);
    ASSERT_EQ(pipe(hold), 0);
    const pid_t sharer = fork();
    ASSERT_GE(sharer, 0);
    if (sharer == 0) {
        close(hold[1]);
        char byte = static_cast<char>(touch());
        const bool told = ::write(mapped[1], &byte, 1) == 1;
        const bool held = ::read(hold[0], &byte, 1) >= 0;
        _exit(told && held ? 0 : 1);
    }
    close(hold[0]);
    char byte = 0;
    ASSERT_EQ(::read(mapped[0], &byte, 1), 1);
    returnWebEngineCode();
    const long after = EngineCode::read().residentKiB;
    close(hold[1]);
    waitpid(sharer, nullptr, 0);
    close(mapped[0]);
    close(mapped[1]);
    EXPECT_LT(after, 1024);
}

} // namespace
} // namespace kestrava
