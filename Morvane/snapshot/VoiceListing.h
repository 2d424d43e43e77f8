#pragma once

namespace kestrava {

class Command;

// The voice-over per scene, one line for each narrated scene: its clip's place, length, state and words, or
// "not generated" with the narration.
void printVoice(const Command& command);

} // namespace kestrava
