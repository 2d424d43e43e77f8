#pragma once

class QAbstractButton;

namespace kestrava {

// Gives a button of a choice the "selected" accessibility state while it is the current choice (`selected`), and
// no state for it otherwise. Call it first, before the button is named or shown (its accessible interface is made
// once), and again whenever the choice changes.
void markSelectable(QAbstractButton& button, bool selected);

} // namespace kestrava
