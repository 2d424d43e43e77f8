#pragma once

#include <QString>

namespace kestrava {

// Menu items, buttons and labels with a buddy read "&" as the mark of a mnemonic: the next character becomes an
// Alt shortcut and the "&" is not shown. No text of the program or of its data means one.
struct Mnemonic {
    // `text` as such a place takes it to show it whole and assign no shortcut: every "&" doubled.
    static QString escaped(const QString& text);
    // What such a place shows of `text`: "&&" as "&", a lone "&" left out.
    static QString shown(const QString& text);
};

} // namespace kestrava
