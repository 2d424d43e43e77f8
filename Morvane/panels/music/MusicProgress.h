#pragma once

#include "editor/ModelStates.h"

#include <QWidget>

#include <functional>

namespace kestrava {

class KitLabel;

// The row of running music work: a spinner, what runs ("Importing audio…", "Composing music…") and "Stop".
class MusicProgress : public QWidget {
    Q_OBJECT
public:
    static constexpr int height = 34;

    explicit MusicProgress(std::function<void()> stop, QWidget* parent = nullptr);

    void setOperation(MusicOperation operation);

private:
    KitLabel* text_ = nullptr;
};

} // namespace kestrava
