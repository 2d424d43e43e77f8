#include "export/VoiceKeyCommand.h"

#include "model/Keychain.h"

#include <QString>

#include <unistd.h>

#include <cerrno>
#include <cstdio>

namespace kestrava {

namespace {

int fail(const char* reason)
{
    const QByteArray line = QByteArrayLiteral("The ElevenLabs key was not saved: ") + reason + ".\n";
    std::size_t written = 0;
    while (written < static_cast<std::size_t>(line.size())) {
        const ssize_t n = ::write(STDERR_FILENO, line.constData() + written, line.size() - written);
        if (n <= 0)
            break;
        written += static_cast<std::size_t>(n);
    }
    return 1;
}

int report(const char* line)
{
    std::fputs(line, stdout);
    std::fflush(stdout);
    return 0;
}

} // namespace

int VoiceKeyCommand::store(const QByteArray& input)
{
    const QString key = QString::fromUtf8(input).trimmed();
    if (key.isEmpty())
        return fail("no key on standard input");
    const QString name = QString::fromUtf8(account);
    // Storing the key is what the user asked of this road, so it writes the keyring even from a test runner,
    // past the isolation of StoredKeys.
    if (Keychain::get(name) == key)
        return report("The ElevenLabs key is already configured.\n");
    if (!Keychain::set(key, name))
        return fail("the keychain refused it");
    return report("Saved the ElevenLabs key to the keychain.\n");
}

QByteArray VoiceKeyCommand::readStandardInput()
{
    QByteArray input;
    char buffer[4096];
    for (;;) {
        const ssize_t n = ::read(STDIN_FILENO, buffer, sizeof buffer);
        if (n > 0)
            input.append(buffer, n);
        else if (n == 0 || errno != EINTR)
            break;
    }
    return input;
}

} // namespace kestrava
