#include "shell/kit/KeyResult.h"

#include "base/Text.h"
#include "shell/kit/Wording.h"

namespace kestrava {

std::optional<KeyResult> KeyResult::of(std::optional<bool> saved, const QString& field)
{
    if (!saved)
        return std::nullopt;
    if (!*saved)
        return KeyResult{Wording::adapt(QStringLiteral("Could not save to the keychain.")), Theme::danger};
    if (text::trimmed(field).isEmpty())
        return KeyResult{QStringLiteral("Key removed."), Theme::accent};
    return KeyResult{Wording::adapt(QStringLiteral("Saved to your keychain.")), Theme::accent};
}

} // namespace kestrava
