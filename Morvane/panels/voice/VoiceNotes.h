#pragma once

#include <QString>

class QLabel;

namespace kestrava {

// The small muted texts of the voice panels.
struct VoiceNotes {
    // 12-pixel muted text that wraps onto as many lines as it needs, shown as plain text.
    static QLabel* note(const QString& text);
};

} // namespace kestrava
