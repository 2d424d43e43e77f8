#include "panels/voice/VoiceNotes.h"

#include "shell/Theme.h"
#include "shell/kit/Fonts.h"

#include <QLabel>

namespace kestrava {

QLabel* VoiceNotes::note(const QString& text)
{
    auto* label = new QLabel(text);
    label->setTextFormat(Qt::PlainText);
    label->setWordWrap(true);
    label->setFont(Fonts::text(12));
    QPalette colours = label->palette();
    colours.setColor(QPalette::WindowText, Theme::muted());
    label->setPalette(colours);
    return label;
}

} // namespace kestrava
