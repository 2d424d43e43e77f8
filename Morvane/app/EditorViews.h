#pragma once

#include "panels/walkthrough/ReviewParts.h"

namespace kestrava {

class VudovaView;

// The neighbours' views of the walkthrough review's footer, over the editor's model and hub.
ReviewParts reviewParts(VudovaView& editor);

// Puts the panels' views into the editor window's slots.
void placeEditorViews(VudovaView& editor);

} // namespace kestrava
