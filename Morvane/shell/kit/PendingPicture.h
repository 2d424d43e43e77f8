#pragma once

class QWidget;

namespace kestrava {

// A view whose picture is drawn off the main thread or is still moving: it says while a picture it has asked for has
// not arrived, or its motion has not ended, so that a picture of its window can wait for what the window is about to
// show.
class PendingPicture {
public:
    virtual bool picturePending() const = 0;

    // A visible view inside `window`, or `window` itself, whose picture has not arrived or that still moves.
    static bool anyIn(const QWidget& window);

protected:
    ~PendingPicture() = default;
};

} // namespace kestrava
