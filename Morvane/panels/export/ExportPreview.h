#pragma once

#include "base/TaskHandle.h"
#include "model/Recording.h"

#include <QImage>
#include <QPointer>
#include <QWidget>

#include <optional>

namespace kestrava {

class RefreshHub;
class Spinner;
class VudovaModel;

// The export popover's picture: the frame at the playhead drawn as the export will show it, in the project's
// shape. The recording's picture is read once per showing; until it arrives the selected scene's thumbnail stands
// in, or a spinner.
class ExportPreview : public QWidget {
    Q_OBJECT
public:
    ExportPreview(VudovaModel& model, RefreshHub& hub, QWidget* parent = nullptr);

    // The recording's picture at `seconds`, at most 900 × 900, read no later than 0.05 s before its end; none
    // when it cannot be read.
    static QCoro::Task<std::optional<QImage>> snapshot(Recording recording, double seconds);
    // The largest rectangle of the shape's reference size that fits `area`, centred in it.
    static QRectF canvas(QSizeF area, AspectRatio aspect);

    bool hasFrame() const { return frame_.has_value(); }

protected:
    void paintEvent(QPaintEvent* event) override;
    void showEvent(QShowEvent* event) override;
    void hideEvent(QHideEvent* event) override;

private:
    std::optional<QImage> picture() const;
    void refresh();

    QPointer<VudovaModel> model_;
    std::optional<QImage> frame_;
    Spinner* spinner_ = nullptr;
    bool read_ = false;
    TaskHandle reading_;
};

} // namespace kestrava
