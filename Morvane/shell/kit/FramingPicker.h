#pragma once

#include "model/FrameSizing.h"
#include "shell/kit/Binding.h"
#include "shell/kit/KitButton.h"

class QAction;

namespace kestrava {

// How a recording made for another shape goes into the frame: a pull-down drawn as a plain accent button that
// names the current choice, with the two choices in a "Framing" section of its menu. Choosing one writes it into
// the binding; what changes is the owner's call.
class FramingPicker : public KitButton {
    Q_OBJECT
public:
    struct Choice {
        FrameSizing sizing;
        const char* title;
        const char* symbol;
        const char* help;
    };
    static const std::vector<Choice>& choices();
    // The tooltip for `sizing`.
    static QString help(FrameSizing sizing);

    explicit FramingPicker(Binding<FrameSizing> sizing, QWidget* parent = nullptr);

    // Shows the binding's value; the owner calls it when the value changed outside.
    void refresh();
    QAction& action(FrameSizing sizing) const;

private:
    Binding<FrameSizing> sizing_;
    std::vector<QAction*> actions_;
};

} // namespace kestrava
