#include "base/ShownText.h"

#include "base/Text.h"

namespace kestrava {

QString ShownText::show(const QString& text)
{
    const qsizetype length = text::shownLength(text);
    rest_ = text.mid(length);
    return text.left(length);
}

} // namespace kestrava
