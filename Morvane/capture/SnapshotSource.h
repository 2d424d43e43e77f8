#pragma once

#include <QCoro/QCoroTask>
#include <QImage>

#include <optional>

namespace kestrava {

// A view whose pictures a FrameRecorder takes. Main thread only.
class SnapshotSource {
public:
    virtual ~SnapshotSource() = default;

    // The device pixel ratio of the window showing the view; none when the view is in no window.
    virtual std::optional<double> windowScale() const = 0;
    // A picture `width` points wide at the window's scale; throws when none can be taken. Always ends once
    // started: a grab dropped before it is ready can bring down the scene graph.
    virtual QCoro::Task<QImage> snapshot(double width) = 0;
};

} // namespace kestrava
