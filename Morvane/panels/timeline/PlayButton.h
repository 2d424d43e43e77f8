#pragma once

#include <QAbstractButton>

namespace kestrava {

class Spinner;

// The transport's play and pause button: a disc in the text colour with the symbol in the panel colour, or a
// spinner while playback prepares its sound.
class PlayButton : public QAbstractButton {
    Q_OBJECT
public:
    static constexpr int side = 35;

    explicit PlayButton(QWidget* parent = nullptr);

    void setState(bool playing, bool preparing);
    bool playing() const { return playing_; }
    bool preparing() const { return preparing_; }

    QSize sizeHint() const override { return {side, side}; }

protected:
    void paintEvent(QPaintEvent* event) override;
    bool hitButton(const QPoint& position) const override;

private:
    Spinner* spinner_ = nullptr;
    bool playing_ = false;
    bool preparing_ = false;
};

} // namespace kestrava
