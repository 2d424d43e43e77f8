#pragma once

#include "model/ZoomRegion.h"

#include <QPointer>
#include <QWidget>

class QAbstractButton;

namespace kestrava {

class SliderRow;
class VudovaModel;

// The block on top of the style inspector while a zoom region is framed: its title with "Remove zoom" and "Done",
// the zoom scale, and the buttons that centre the frame or give it back to the recorded pointer.
class FramingBlock : public QWidget {
    Q_OBJECT
public:
    explicit FramingBlock(VudovaModel& model, QWidget* parent = nullptr);

    // Shows `region`, the framed one.
    void refresh(const ZoomRegion& region);

    QAbstractButton& removeButton() const { return *remove_; }
    QAbstractButton& doneButton() const { return *done_; }
    QAbstractButton& centerButton() const { return *center_; }
    QAbstractButton& restoreButton() const { return *restore_; }
    SliderRow& zoom() const { return *zoom_; }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QPointer<VudovaModel> model_;
    ZoomRegion region_;
    QAbstractButton* remove_ = nullptr;
    QAbstractButton* done_ = nullptr;
    QAbstractButton* center_ = nullptr;
    QAbstractButton* restore_ = nullptr;
    SliderRow* zoom_ = nullptr;
};

} // namespace kestrava
