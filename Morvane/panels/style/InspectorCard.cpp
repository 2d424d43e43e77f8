/*
 * Assembles the style inspector and keeps its controls in step with the model. The constructor
 * builds the card from top to bottom, then registers refresh() with the hub for a set of model
 * properties and refreshZoomButton() for playhead moves. Controls write through bindings or direct
 * model calls, and refresh() reads the values back, so the card shows what the model holds and not
 * what was clicked. The build functions append to shared lists that refresh() walks, so their call
 * order decides both the layout and the indexes seen through the accessors.
 */
#include "panels/style/InspectorCard.h"

#include "editor/VudovaModel.h"
#include "panels/style/CaptionStyleRow.h"
#include "panels/style/CardFrame.h"
#include "panels/style/FramingBlock.h"
#include "panels/style/InspectorSection.h"
#include "panels/style/SliderRow.h"
#include "panels/style/StyleBinding.h"
#include "panels/style/WatermarkControl.h"
#include "shell/Theme.h"
#include "shell/kit/BackdropSwatch.h"
#include "shell/kit/Hairline.h"
#include "shell/kit/KitButton.h"
#include "shell/kit/KitLabel.h"
#include "shell/kit/PanelScroll.h"
#include "shell/kit/RefreshHub.h"
#include "shell/kit/Segmented.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QPainter>
#include <QScrollArea>
#include <QVBoxLayout>

namespace kestrava {

namespace {

using P = EditorProperty;
using D = EditorDerived;

// The order must match the None, Light, Dark labels of the Browser control: its index picks an
// entry here, so index 2 writes dark, and refresh() searches the same array to turn the model's
// value back into an index.
constexpr BrowserFrame frames[] = {BrowserFrame::none, BrowserFrame::light, BrowserFrame::dark};

} // namespace

InspectorCard::InspectorCard(VudovaModel& model, RefreshHub& hub, UserDefaults defaults, QWidget* parent)
    : QWidget(parent)
    , model_(&model)
    , hub_(hub)
    , defaults_(std::move(defaults))
{
    const CardFrame frame = CardFrame::build(*this, QStringLiteral("Style"), QStringLiteral("Close style inspector"));
    connect(frame.close, &QAbstractButton::clicked, this, [this] {
        if (model_)
            model_->setInspectorOpen(false);
    });
    close_ = frame.close;
    scroller_ = frame.scroller;
    content_ = new QWidget;
    auto* stack = new QVBoxLayout(content_);
    stack->setContentsMargins(0, 0, 0, 0);
    stack->setSpacing(0);

    // The block and the hairline under it share this wrapper, so that hiding it removes both when
    // no region is framed.
    framingArea_ = new QWidget;
    auto* framing = new QVBoxLayout(framingArea_);
    framing->setContentsMargins(0, 0, 0, 0);
    framing->setSpacing(0);
    framing_ = new FramingBlock(model);
    framing->addWidget(framing_);
    framing->addWidget(new Hairline);
    stack->addWidget(framingArea_);

    // Creates a section, records it and puts it in the column. The order of these calls is the
    // order section(index) relies on, and the key is where the section stores its folding. Only
    // the last section passes true, which leaves out its closing hairline.
    const auto add = [&](const char* title, const char* key, bool last) {
        auto* section = new InspectorSection(QString::fromUtf8(title), QString::fromUtf8(key), last, defaults_);
        sections_.push_back(section);
        stack->addWidget(section);
        return section;
    };
    // Backdrop has to be built first: it adds its rows as sliders_[0] and sliders_[1], which would
    // be other rows if a section with sliders had run before it.
    buildBackdrop(*add("Backdrop", "inspector.backdrop", false));
    buildCamera(*add("Camera", "inspector.camera", false));
    buildCaptions(*add("Captions", "inspector.captions", false));
    buildCursor(*add("Cursor", "inspector.cursor", false));
    InspectorSection& branding = *add("Branding", "inspector.branding", true);
    watermark_ = new WatermarkControl(model, hub);
    branding.add(watermark_);
    // The stretch takes up spare height, so folded sections stay packed at the top.
    stack->addStretch(1);
    PanelScroll::setContent(*scroller_, content_);

    // Registered only once all the controls exist, since refresh() uses them without null checks.
    // The call to refresh() at the end of the constructor fills in the first state.
    hub.watch(this,
        {{P::settings, P::script, P::regions, P::selectedStepID, P::framingRegionID, P::inspectorOpen, P::focusMode,
             P::isPlaying, P::showExport, P::exportState, P::recording},
            {D::scriptLocked, D::editingFrame}},
        [this] { refresh(); });
    // Playhead moves update the zoom button alone, which spares the sliders, switches and swatches
    // a refresh at each move.
    hub.watchPlayhead(this, [this](double) { refreshZoomButton(); });
    refresh();
}

void InspectorCard::buildBackdrop(InspectorSection& section)
{
    VudovaModel& model = *model_;
    auto* grid = new QWidget;
    auto* cells = new QGridLayout(grid);
    cells->setContentsMargins(0, 0, 0, 0);
    cells->setHorizontalSpacing(8);
    cells->setVerticalSpacing(8);
    for (const auto& [preset, name] : JsonEnumNames<BackdropPreset>::names) {
        // The count before the push gives the cell in a grid of three columns: the fifth swatch
        // has at = 4 and lands in row 1, column 1. Since swatch(preset) indexes this list by the
        // enum's value, the names table must list the presets in value order from zero.
        const int at = int(swatches_.size());
        auto* swatch = new BackdropSwatch(preset, false, 42, [this, preset] {
            if (model_)
                model_->backdrop(preset);
            // Refreshing after the write moves the selection to the backdrop the model now
            // reports, even if it did not take the clicked one.
            refresh();
        });
        cells->addWidget(swatch, at / 3, at % 3);
        swatches_.push_back(swatch);
    }
    for (int c = 0; c < 3; ++c)
        cells->setColumnStretch(c, 1);
    section.add(grid);

    auto* browser = new QWidget;
    auto* row = new QHBoxLayout(browser);
    row->setContentsMargins(0, 0, 0, 0);
    row->addWidget(new KitLabel(QStringLiteral("Browser"), 12, QFont::Normal, Theme::muted));
    row->addStretch(1);
    browser_ = new Segmented({QStringLiteral("None"), QStringLiteral("Light"), QStringLiteral("Dark")}, [this](int i) {
        // The range check keeps an index such as -1 for no selection from reading outside frames.
        if (model_ && i >= 0 && i < 3)
            model_->style<StyleField::frame>().set(frames[i]);
        refresh();
    });
    browser_->setAccessibleName(QStringLiteral("Browser"));
    row->addWidget(browser_);
    section.add(browser);

    sliders_.push_back(
        new SliderRow(QStringLiteral("Padding"), styleBinding<StyleField::canvasPadding>(model), 0, 108, 4, "%.0f pt"));
    sliders_.push_back(
        new SliderRow(QStringLiteral("Corners"), styleBinding<StyleField::cornerRadius>(model), 0, 32, 1, "%.0f pt"));
    section.add(sliders_[0]);
    section.add(sliders_[1]);
}

void InspectorCard::buildCamera(InspectorSection& section)
{
    VudovaModel& model = *model_;
    zoomButton_ = new KitButton(QuietButtonStyle{30});
    connect(zoomButton_, &QAbstractButton::clicked, this, [this] {
        if (!model_)
            return;
        // With a region selected the click starts framing it, otherwise it adds a zoom.
        // refreshZoomButton() picks the label by the same test, so the two must change together.
        if (const std::optional<ZoomRegion> region = model_->selectedRegion())
            model_->beginFraming(*region);
        else
            model_->addZoom();
    });
    section.add(zoomButton_);
    auto* follow = new SwitchRow(QStringLiteral("Follow mouse"), styleBinding<StyleField::followCursor>(model));
    follow->setToolTip(QStringLiteral("Keep the pointer in view during zooms. A hand-placed frame stays fixed."));
    switches_.push_back(follow);
    section.add(follow);
    // The list is built and walked in the written order, which makes these sliders_[2] and
    // sliders_[3], after Padding and Corners. A row added in between shifts the order that
    // sliders() promises.
    for (SliderRow* row : {
             new SliderRow(QStringLiteral("Auto zoom"), styleBinding<StyleField::autoZoomScale>(model), 1.4, 2.2, 0.1,
                 "%.1f\u00D7"),
             new SliderRow(QStringLiteral("Spring speed"), styleBinding<StyleField::springSpeed>(model), 0.5, 2.0, 0.1,
                 "%.1f\u00D7"),
         }) {
        sliders_.push_back(row);
        section.add(row);
    }
}

void InspectorCard::buildCaptions(InspectorSection& section)
{
    VudovaModel& model = *model_;
    captionStyles_ = new CaptionStyleRow(styleBinding<StyleField::captionStyle>(model));
    section.add(captionStyles_);
    auto* shown = new SwitchRow(QStringLiteral("Show captions"), styleBinding<StyleField::captionsEnabled>(model));
    switches_.push_back(shown);
    section.add(shown);
}

void InspectorCard::buildCursor(InspectorSection& section)
{
    VudovaModel& model = *model_;
    auto* shown = new SwitchRow(QStringLiteral("Show cursor"), styleBinding<StyleField::showCursor>(model));
    switches_.push_back(shown);
    section.add(shown);
    // These become sliders_[4] and sliders_[5]. The switches around them come third and fourth in
    // switches_, after Follow mouse and Show captions.
    for (SliderRow* row : {
             new SliderRow(
                 QStringLiteral("Smoothing"), styleBinding<StyleField::smoothFollow>(model), 0, 1, 0.05, "%.2f"),
             new SliderRow(
                 QStringLiteral("Size"), styleBinding<StyleField::cursorSize>(model), 0.6, 2.0, 0.1, "%.1f\u00D7"),
         }) {
        sliders_.push_back(row);
        section.add(row);
    }
    auto* ripple = new SwitchRow(QStringLiteral("Click ripple"), styleBinding<StyleField::clickRipple>(model));
    switches_.push_back(ripple);
    section.add(ripple);
}

void InspectorCard::refreshZoomButton()
{
    if (!model_)
        return;
    // While a region is framed the framing block offers the zoom controls, so this button gives
    // way to it.
    const bool framed = model_->editingFrame().has_value();
    zoomButton_->setVisible(!framed);
    const bool region = model_->selectedRegion().has_value();
    const QString title = region ? QStringLiteral("Frame this zoom") : QStringLiteral("Add zoom to scene");
    // The current label tells which of the two variants is showing. Name and symbol change
    // together with it, and a playhead move that leaves the variant alone skips all three.
    if (zoomButton_->label() != title) {
        zoomButton_->setLabel(title);
        zoomButton_->setAccessibleName(title);
        zoomButton_->setSymbol(region ? QStringLiteral("viewfinder") : QStringLiteral("plus.magnifyingglass"));
    }
    // Without a region the click would add a zoom, which is offered only while a step is selected.
    zoomButton_->setEnabled(region || model_->selectedStepID().has_value());
}

void InspectorCard::refresh()
{
    if (!model_)
        return;
    const VudovaModel& model = *model_;
    // Qt disables child widgets along with their parent, so this one call covers the framing block
    // and all the sections.
    content_->setEnabled(!model.scriptLocked());
    const std::optional<ZoomRegion> framed = model.editingFrame();
    framingArea_->setVisible(framed.has_value());
    // With nothing framed the block keeps its last region, which does no harm to the display
    // because its area is hidden.
    if (framed)
        framing_->refresh(*framed);
    const BackdropPreset backdrop = model.effectiveBackdrop();
    for (BackdropSwatch* swatch : swatches_)
        swatch->setSelected(swatch->preset() == backdrop);
    // Finds the segment whose frame equals the setting; if none did, the selection would stay as
    // it was.
    for (int i = 0; i < 3; ++i)
        if (frames[i] == model.settings().frame)
            browser_->setSelected(i);
    for (SliderRow* row : sliders_)
        row->refresh();
    for (SwitchRow* row : switches_)
        row->refresh();
    captionStyles_->refresh();
    watermark_->refresh();
    refreshZoomButton();
}

void InspectorCard::paintEvent(QPaintEvent*)
{
    QPainter(this).fillRect(rect(), Theme::panel());
}

} // namespace kestrava
