#pragma once

#include "model/BackdropPreset.h"
#include "shell/UserDefaults.h"

#include <QPointer>
#include <QWidget>

#include <vector>

class QAbstractButton;
class QScrollArea;

namespace kestrava {

class BackdropSwatch;
class CaptionStyleRow;
class FramingBlock;
class InspectorSection;
class KitButton;
class RefreshHub;
class Segmented;
class SliderRow;
class SwitchRow;
class VudovaModel;
class WatermarkControl;

// The style inspector: the header with its close button over the framing block (while a zoom region is framed) and
// the Backdrop, Camera, Captions, Cursor and Branding sections. It keeps no project state: every control reads the
// model and writes through its calls, and all of it below the header rests while the script is locked. The
// sections' folding is stored in `defaults`.
class InspectorCard : public QWidget {
    Q_OBJECT
public:
    InspectorCard(VudovaModel& model, RefreshHub& hub, UserDefaults defaults, QWidget* parent = nullptr);

    void refresh();

    QAbstractButton& closeButton() const { return *close_; }
    QWidget& content() const { return *content_; }
    // Shown only while a region is framed.
    FramingBlock& framing() const { return *framing_; }
    QWidget& framingArea() const { return *framingArea_; }
    // Backdrop, Camera, Captions, Cursor, Branding.
    InspectorSection& section(int index) const { return *sections_.at(std::size_t(index)); }
    BackdropSwatch& swatch(BackdropPreset preset) const { return *swatches_.at(std::size_t(preset)); }
    Segmented& browser() const { return *browser_; }
    KitButton& zoomButton() const { return *zoomButton_; }
    CaptionStyleRow& captionStyles() const { return *captionStyles_; }
    // The slider rows in card order: Padding, Corners, Auto zoom, Spring speed, Smoothing, Size.
    const std::vector<SliderRow*>& sliders() const { return sliders_; }
    // The switch rows in card order: Follow mouse, Show captions, Show cursor, Click ripple.
    const std::vector<SwitchRow*>& switches() const { return switches_; }
    WatermarkControl& watermark() const { return *watermark_; }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    void buildBackdrop(InspectorSection& section);
    void buildCamera(InspectorSection& section);
    void buildCaptions(InspectorSection& section);
    void buildCursor(InspectorSection& section);
    // The zoom button follows the playhead as well.
    void refreshZoomButton();

    QPointer<VudovaModel> model_;
    RefreshHub& hub_;
    UserDefaults defaults_;
    QAbstractButton* close_ = nullptr;
    QScrollArea* scroller_ = nullptr;
    QWidget* content_ = nullptr;
    QWidget* framingArea_ = nullptr;
    FramingBlock* framing_ = nullptr;
    std::vector<InspectorSection*> sections_;
    std::vector<BackdropSwatch*> swatches_;
    Segmented* browser_ = nullptr;
    KitButton* zoomButton_ = nullptr;
    CaptionStyleRow* captionStyles_ = nullptr;
    std::vector<SliderRow*> sliders_;
    std::vector<SwitchRow*> switches_;
    WatermarkControl* watermark_ = nullptr;
};

} // namespace kestrava
