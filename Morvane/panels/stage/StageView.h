#pragma once

#include <QPointer>
#include <QWidget>

namespace kestrava {

class RefreshHub;
class StageCanvas;
class StageHeader;
class VudovaModel;

// The centre column of the editor window: the stage header (left out in focus mode) over the stage canvas, fitted
// into the rest of the column in the project's shape, with its shadow. It keeps no project state.
class StageView : public QWidget {
    Q_OBJECT

public:
    StageView(VudovaModel& model, RefreshHub& hub, QWidget* parent = nullptr);

    StageHeader& header() const { return *header_; }
    StageCanvas& canvas() const { return *canvas_; }

private:
    class Area;

    StageHeader* header_ = nullptr;
    Area* area_ = nullptr;
    StageCanvas* canvas_ = nullptr;
};

} // namespace kestrava
