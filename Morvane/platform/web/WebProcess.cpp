#include "platform/web/WebProcess.h"

#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QWebEngineUrlScheme>
#include <QtWebEngineQuick/qtwebenginequickglobal.h>

#include <link.h>
#include <sys/mman.h>
#include <sys/types.h>
#include <sys/wait.h>
#include <unistd.h>

#include <csignal>
#include <cstdint>
#include <optional>
#include <vector>

namespace kestrava {

namespace {

// The parent of process `pid`: the second field after the parenthesised name in its /proc stat line.
std::optional<pid_t> parentOf(const QString& pid)
{
    QFile stat(QStringLiteral("/proc/%1/stat").arg(pid));
    if (!stat.open(QIODevice::ReadOnly))
        return std::nullopt;
    const QByteArray line = stat.readAll();
    const QList<QByteArray> fields = line.mid(line.lastIndexOf(')') + 1).simplified().split(' ');
    bool ok = false;
    const long parent = fields.value(1).toLong(&ok);
    if (!ok)
        return std::nullopt;
    return static_cast<pid_t>(parent);
}

// The engine's helpers that `parent` started: Chromium's processes, marked by their "--type=" argument.
std::vector<pid_t> helpersOf(pid_t parent)
{
    std::vector<pid_t> helpers;
    for (const QString& name : QDir(QStringLiteral("/proc")).entryList(QDir::Dirs | QDir::NoDotAndDotDot)) {
        bool numeric = false;
        const long pid = name.toLong(&numeric);
        if (!numeric || parentOf(name) != parent)
            continue;
        QFile cmdline(QStringLiteral("/proc/%1/cmdline").arg(name));
        if (!cmdline.open(QIODevice::ReadOnly))
            continue;
        for (const QByteArray& argument : cmdline.readAll().split('\0'))
            if (argument.startsWith("--type=")) {
                helpers.push_back(static_cast<pid_t>(pid));
                break;
            }
    }
    return helpers;
}

// The loaded object holding `address`, and the ranges of its segments that are never written.
struct ReadOnlySegments {
    std::uintptr_t address = 0;
    std::vector<std::pair<std::uintptr_t, std::size_t>> ranges;
};

int findReadOnlySegments(dl_phdr_info* object, std::size_t, void* data)
{
    auto* found = static_cast<ReadOnlySegments*>(data);
    bool holds = false;
    std::vector<std::pair<std::uintptr_t, std::size_t>> ranges;
    for (int i = 0; i < object->dlpi_phnum; ++i) {
        const ElfW(Phdr)& segment = object->dlpi_phdr[i];
        if (segment.p_type != PT_LOAD)
            continue;
        const std::uintptr_t start = object->dlpi_addr + segment.p_vaddr;
        if (found->address >= start && found->address < start + segment.p_memsz)
            holds = true;
        if (!(segment.p_flags & PF_W))
            ranges.emplace_back(start, segment.p_memsz);
    }
    if (!holds)
        return 0;
    found->ranges = std::move(ranges);
    return 1;
}

} // namespace

void prepareWebProcess(std::initializer_list<QByteArray> privateSchemes)
{
    for (const QByteArray& name : privateSchemes) {
        QWebEngineUrlScheme scheme(name);
        scheme.setSyntax(QWebEngineUrlScheme::Syntax::Host);
        scheme.setFlags(QWebEngineUrlScheme::SecureScheme | QWebEngineUrlScheme::LocalScheme);
        QWebEngineUrlScheme::registerScheme(scheme);
    }
    if (geteuid() == 0)
        qputenv("QTWEBENGINE_DISABLE_SANDBOX", "1");
    QtWebEngineQuick::initialize();
}

void endWebProcesses()
{
    // Pages still ending would outlive their zygote, so they go first; the zygotes hold nothing that needs a gentle
    // end.
    const std::vector<pid_t> zygotes = helpersOf(::getpid());
    for (const pid_t zygote : zygotes)
        for (const pid_t page : helpersOf(zygote))
            ::kill(page, SIGKILL);
    for (const pid_t zygote : zygotes) {
        ::kill(zygote, SIGKILL);
        ::waitpid(zygote, nullptr, 0);
    }
}

void returnWebEngineCode()
{
    // Any function of the engine's core library finds it.
    ReadOnlySegments segments;
    segments.address = reinterpret_cast<std::uintptr_t>(&QWebEngineUrlScheme::registerScheme);
    dl_iterate_phdr(findReadOnlySegments, &segments);
    const auto page = static_cast<std::uintptr_t>(sysconf(_SC_PAGESIZE));
    for (const auto& [start, length] : segments.ranges) {
        const std::uintptr_t first = start / page * page;
        // These pages are never written, so dropping them keeps the contents: they come back from the file when
        // touched. Unlike reclaiming, dropping also lets go of the pages that other processes map too.
        madvise(reinterpret_cast<void*>(first), start + length - first, MADV_DONTNEED);
    }
}

} // namespace kestrava
