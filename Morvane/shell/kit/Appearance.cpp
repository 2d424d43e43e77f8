#include "shell/kit/Appearance.h"

#include "shell/kit/Fonts.h"
#include "shell/kit/KitStyle.h"

#include <QApplication>

namespace kestrava {

void applyAppearance(Appearance appearance)
{
    if (!qobject_cast<KitStyle*>(QApplication::style()))
        QApplication::setStyle(new KitStyle);
    QApplication::setFont(Fonts::text(13));
    QApplication::setPalette(Theme::palette(appearance));
}

} // namespace kestrava
