#include "export/AudioMixError.h"

namespace kestrava {

AudioMixError::AudioMixError(Case kind, const QString& sentence)
    : UserError(sentence)
    , kind_(kind)
{
}

AudioMixError AudioMixError::unsupported(const QString& name)
{
    return {Case::unsupported, name + QStringLiteral(" is not 44.1 kHz audio, so it cannot be mixed.")};
}

AudioMixError AudioMixError::outOfMemory()
{
    return {Case::outOfMemory, QStringLiteral("There was not enough memory to mix the voice track.")};
}

} // namespace kestrava
