#pragma once

#include "base/TaskHandle.h"
#include "editor/ModelStates.h"
#include "model/DemoStep.h"
#include "model/VoiceClip.h"
#include "panels/timeline/TrackGesture.h"
#include "shell/kit/Popover.h"

#include <QColor>
#include <QPointer>
#include <QVariantAnimation>
#include <QWidget>

#include <optional>
#include <vector>

namespace kestrava {

class PendingLine;
class RefreshHub;
class SpokenLine;
class VudovaModel;

// The content of a spoken line: its waveform, whose bars light up as the playhead passes, and its words, spread at
// their times when they fit, else as one sentence; the word under the playhead stands out. The peaks are read off
// the main thread, once per audio file.
class SpokenLine : public QWidget {
    Q_OBJECT
public:
    static constexpr int bins = 384;

    explicit SpokenLine(QWidget* parent = nullptr);

    void showClip(const VoiceClip& clip, double start, double scale, bool spread, double opacity);
    void setPlayhead(double seconds);
    const std::vector<float>& samples() const { return samples_; }
    // The word being spoken at `t` seconds into the clip: the last one that has begun, while inside the clip.
    static std::optional<std::size_t> activeWord(const VoiceClip& clip, double t);

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    void loaded(const QUrl& url, std::vector<float> samples);

    VoiceClip clip_;
    double start_ = 0;
    double scale_ = 1;
    bool spread_ = false;
    double opacity_ = 1;
    double playhead_ = 0;
    std::vector<float> samples_;
    QUrl loading_;
    TaskHandle peaks_;
};

// The content of a line without matching audio: the narration, or a spinner and "Generating…" while this
// scene's voice is made.
class PendingLine : public QWidget {
    Q_OBJECT
public:
    explicit PendingLine(QWidget* parent = nullptr);

    void showText(const QString& text, bool generating, double opacity);

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QString text_;
    bool generating_ = false;
    double opacity_ = 1;
    QWidget* spinner_ = nullptr;
};

// One scene's narration on the voice track, where its audio starts and as long as it is. Its border tells whether
// it is spoken, out of date or running into the next line; a drag of 3 points or more moves the audio, a click
// opens the line editor in a popover, which closes when long work starts.
class VoiceLine : public QWidget {
    Q_OBJECT
public:
    static constexpr double height = 42;

    // How a line looks in a state.
    struct Look {
        double fillOpacity = 0.055;
        bool dashed = true;
        QColor border;
    };
    // `emphasis` runs from 0 (plain) to 1 (hovered or being edited).
    static Look look(bool spoken, bool dragging, bool conflict, bool stale, double emphasis);
    static QString help(const std::optional<VoiceClip>& clip, bool conflict, bool stale, double start);
    static bool wordsFit(const std::vector<VoiceWord>& words, double scale, double width);

    using Editor = std::function<QWidget*(VudovaModel&, RefreshHub&, const QUuid&)>;

    VoiceLine(VudovaModel& model, RefreshHub& hub, QWidget& canvas);

    void setEditor(Editor editor) { editor_ = std::move(editor); }
    // `place`: the model's voice place of the scene (the canvas reads them once for all lines).
    void place(const DemoStep& step, const VoicePlace& place, double scale);
    const DemoStep& step() const { return step_; }
    double start() const { return place_.start; }
    // The clip stored for the scene when its text is the narration.
    std::optional<VoiceClip> shownClip() const;
    bool hovered() const { return hovered_; }
    // How far the border has gone towards its hovered look, 0 … 1.
    double emphasis() const { return emphasis_.currentValue().toDouble(); }
    bool editing() const { return popover_ != nullptr; }
    Popover* popover() const { return popover_; }
    SpokenLine& spoken() const { return *spoken_; }
    PendingLine& pending() const { return *pending_; }

    void refresh();

protected:
    void paintEvent(QPaintEvent* event) override;
    void enterEvent(QEnterEvent* event) override;
    void leaveEvent(QEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;

private:
    void edit();
    // Animates the border towards the look of the hover and the editor.
    void emphasise();

    QPointer<VudovaModel> model_;
    RefreshHub& hub_;
    QWidget& canvas_;
    DemoStep step_;
    VoicePlace place_;
    double scale_ = 1;
    bool hovered_ = false;
    std::optional<double> dragOrigin_;
    TrackGesture drag_{3, TrackGesture::Click::excluded};
    Editor editor_;
    QPointer<Popover> popover_;
    QVariantAnimation emphasis_;
    SpokenLine* spoken_ = nullptr;
    PendingLine* pending_ = nullptr;
};

} // namespace kestrava
