#include "shell/kit/PendingPicture.h"

#include <QWidget>

#include <algorithm>

namespace kestrava {

namespace {

bool pending(const QWidget& view)
{
    const auto* picture = dynamic_cast<const PendingPicture*>(&view);
    return picture && view.isVisible() && picture->picturePending();
}

} // namespace

bool PendingPicture::anyIn(const QWidget& window)
{
    if (pending(window))
        return true;
    const QList<QWidget*> views = window.findChildren<QWidget*>();
    return std::any_of(views.begin(), views.end(), [](const QWidget* view) { return pending(*view); });
}

} // namespace kestrava
