#pragma once

#include <QString>

namespace kestrava {

// The text of an editable field that shows at most `text::shownLimit` units of a longer text: the
// rest is kept aside and follows every edit of the shown part, so the stored text never loses it.
class ShownText {
public:
    // The part of `text` to show; the rest is kept aside.
    QString show(const QString& text);
    // The whole text for what the field shows now.
    QString whole(const QString& showing) const { return showing + rest_; }

private:
    QString rest_;
};

} // namespace kestrava
