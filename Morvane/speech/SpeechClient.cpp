/*
 * Fills the speech seam with VoiceSynthesizer's key lookup and synthesis functions.
 */
#include "speech/SpeechClient.h"

#include "speech/VoiceSynthesizer.h"

namespace kestrava {

SpeechClient SpeechClient::elevenLabs()
{
    return SpeechClient{&VoiceSynthesizer::knownKey, &VoiceSynthesizer::synthesize};
}

} // namespace kestrava
