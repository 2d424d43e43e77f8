#pragma once

#include <QString>
#include <QWidget>

#include <optional>

namespace kestrava {

class WalkthroughSession;

// The live microphone meter of the walkthrough desk: a microphone and nine level bars, or a crossed-out
// microphone with "Off" when the microphone failed. It has no timer: the desk calls sync() when the session
// changed.
class MicrophoneLevel : public QWidget {
    Q_OBJECT
public:
    static constexpr int bars = 9;
    static constexpr int spacing = 6;
    static constexpr int barWidth = 3;
    static constexpr int barHeight = 12;
    static constexpr int barGap = 2;
    static constexpr QSize symbolSize{11, 16};

    explicit MicrophoneLevel(const WalkthroughSession& session, QWidget* parent = nullptr);

    // Reads the session's level and microphone issue.
    void sync();
    // Shows a level from 0 to 1, or the issue instead of the bars; repaints only when the drawing changes.
    void sync(double level, std::optional<QString> issue);

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override { return sizeHint(); }

protected:
    void paintEvent(QPaintEvent* event) override;
    void changeEvent(QEvent* event) override;

private:
    static int litBars(double level);
    QFont offFont() const;
    void describe();

    const WalkthroughSession& session_;
    double level_ = 0;
    std::optional<QString> issue_;
};

} // namespace kestrava
