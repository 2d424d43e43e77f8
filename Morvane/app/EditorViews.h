#pragma once

namespace kestrava {

class VudovaView;

// Puts the panels' views into the editor window's slots.
void placeEditorViews(VudovaView& editor);

} // namespace kestrava
