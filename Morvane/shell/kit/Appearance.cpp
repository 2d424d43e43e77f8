#include "shell/kit/Appearance.h"

#include "shell/kit/Fonts.h"

#include <QApplication>
#include <QStyle>
#include <QStyleFactory>

namespace kestrava {

void applyAppearance(Appearance appearance)
{
    if (QApplication::style()->name().compare(QLatin1String("fusion"), Qt::CaseInsensitive) != 0)
        QApplication::setStyle(QStyleFactory::create(QStringLiteral("Fusion")));
    QApplication::setFont(Fonts::text(13));
    QApplication::setPalette(Theme::palette(appearance));
}

} // namespace kestrava
