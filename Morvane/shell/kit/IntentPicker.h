#pragma once

#include "model/VideoIntent.h"
#include "shell/kit/Binding.h"

#include <QWidget>

#include <vector>

class QAbstractButton;

namespace kestrava {

// The three kinds of video as a row of tiles sharing the width: a symbol, a title and a line of description
// each. A click writes the tile's kind into the binding, also when it is chosen already.
class IntentPicker : public QWidget {
    Q_OBJECT
public:
    struct Tile {
        VideoIntent intent;
        const char* title;
        const char* description;
        const char* symbol;
    };
    static const std::vector<Tile>& tiles();

    explicit IntentPicker(Binding<VideoIntent> intent, QWidget* parent = nullptr);

    // Marks the tile the binding holds; the owner calls it when the value changed outside.
    void refresh();

private:
    Binding<VideoIntent> intent_;
    std::vector<QAbstractButton*> buttons_;
};

} // namespace kestrava
