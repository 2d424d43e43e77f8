#include "panels/voice/VoiceNotes.h"

#include "shell/kit/KitLabel.h"

namespace kestrava {

QLabel* VoiceNotes::note(const QString& text)
{
    auto* label = new KitLabel(text, 12, QFont::Normal, Theme::muted);
    label->setWordWrap(true);
    return label;
}

} // namespace kestrava
