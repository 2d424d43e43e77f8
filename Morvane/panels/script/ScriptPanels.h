#pragma once

namespace kestrava {

class VudovaView;

// Places the script pane and its companions in the editor window.
struct ScriptPanels {
    static void install(VudovaView& window);
};

} // namespace kestrava
