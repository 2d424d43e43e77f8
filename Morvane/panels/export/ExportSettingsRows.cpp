/*
 * Builds the column of export controls and keeps it in step with the model. A control's handler
 * only sends a change to the model and marks this widget dirty in the hub; refresh() then reads
 * the model again and sets the controls from it. The widget keeps no copy of the settings, so the
 * model's values decide what is shown. Segment indexes stand for positions in sizes() and rates(),
 * which makes the order of those lists part of the contract.
 */
#include "panels/export/ExportSettingsRows.h"

#include "editor/VudovaModel.h"
#include "panels/export/ExportLabels.h"
#include "panels/export/ExportTexts.h"
#include "shell/kit/Fonts.h"
#include "shell/kit/KitButton.h"
#include "shell/kit/Mnemonic.h"
#include "shell/kit/RefreshHub.h"
#include "shell/kit/Segmented.h"
#include "shell/kit/Switch.h"
#include "shell/kit/VudovaMark.h"

#include <QHBoxLayout>
#include <QMenu>
#include <QVBoxLayout>

#include <algorithm>

namespace kestrava {

namespace {

using Preset = ExportSettings::Preset;
using Format = ExportSettings::Format;
using P = EditorProperty;

// The position of `value` among `values`, none when it is not offered.
std::optional<int> indexOf(const std::vector<std::int64_t>& values, std::int64_t value)
{
    const auto found = std::find(values.begin(), values.end(), value);
    // The distance from the start is the segment's index: among the sizes 1440 gives 2, while 540
    // gives none and so no selected segment.
    return found == values.end() ? std::nullopt : std::optional(int(found - values.begin()));
}

QString sizeLabel(std::int64_t side)
{
    return side == 2160 ? QStringLiteral("4K") : QString::number(side) + QLatin1Char('p');
}

} // namespace

// The menu is built in this order, and refresh() finds the button's label here, so a preset
// without an entry would leave the previous label standing.
const std::vector<ExportSettingsRows::PresetEntry>& ExportSettingsRows::presets()
{
    static const std::vector<PresetEntry> all{
        {Preset::x, "X / Twitter"},
        {Preset::master4K, "4K Master"},
        {Preset::reels, "Reels / Shorts"},
        {Preset::custom, "Custom"},
    };
    return all;
}

const std::vector<std::int64_t>& ExportSettingsRows::sizes()
{
    // Both the segment labels and the click handler use this list, so a size added here gets its
    // segment and its value together.
    static const std::vector<std::int64_t> all{720, 1080, 1440, 2160};
    return all;
}

const std::vector<std::int64_t>& ExportSettingsRows::rates()
{
    // The labels of the frame rate segments are written out by hand in the constructor and must
    // stay in this order and number.
    static const std::vector<std::int64_t> all{30, 60};
    return all;
}

ExportSettingsRows::ExportSettingsRows(VudovaModel& model, RefreshHub& hub, QWidget* parent)
    : QWidget(parent)
    , model_(&model)
    , hub_(hub)
{
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(14);

    preset_ = new KitButton(QuietButtonStyle{26});
    preset_->setTrailingSymbol(QStringLiteral("chevron.down"), std::nullopt, 9);
    preset_->setAccessibleName(QStringLiteral("Preset"));
    preset_->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    auto* menu = new QMenu;
    for (const PresetEntry& entry : presets()) {
        // Menus read an ampersand as a shortcut mark, hence the escaping. The button's own label
        // in refresh() is set from the plain text.
        QAction* action = menu->addAction(Mnemonic::escaped(QString::fromUtf8(entry.label)));
        action->setCheckable(true);
        // refresh() compares this number with the current preset to decide which entry is ticked.
        action->setData(int(entry.preset));
        connect(action, &QAction::triggered, this, [this, preset = entry.preset] { choose(preset); });
    }
    preset_->setMenu(menu);
    column->addWidget(row(QStringLiteral("Preset"), preset_));

    // Index 0 is MP4 and 1 is GIF; refresh() selects by the same numbers.
    format_ = new Segmented({QStringLiteral("MP4"), QStringLiteral("GIF")}, [this](int index) {
        customize([index](ExportSettings& s) { s.format = index == 1 ? Format::gif : Format::mp4; });
    });
    format_->setAccessibleName(QStringLiteral("Format"));
    column->addWidget(row(QStringLiteral("Format"), format_));

    QStringList sizeLabels;
    for (const std::int64_t side : sizes())
        sizeLabels << sizeLabel(side);
    // A click on the third segment passes index 2 and stores 1440 as the short side. An index
    // outside the list would throw from at() instead of reading past its end.
    size_ = new Segmented(sizeLabels,
        [this](int index) { customize([index](ExportSettings& s) { s.shortSide = sizes().at(std::size_t(index)); }); });
    size_->setAccessibleName(QStringLiteral("Resolution"));
    fixedSize_ = exportLabel(QStringLiteral("540p"), Fonts::text(13));
    // From here on the local name hides the sizes() function, so the labels and the handler above
    // have to come first. The same holds for rates below.
    auto* sizes = new QWidget;
    auto* sizeRow = new QHBoxLayout(sizes);
    sizeRow->setContentsMargins(0, 0, 0, 0);
    // The segments and the fixed text share one cell, and refresh() shows exactly one of them,
    // depending on the format.
    sizeRow->addWidget(size_);
    sizeRow->addWidget(fixedSize_, 0, Qt::AlignRight);
    column->addWidget(row(QStringLiteral("Resolution"), sizes));

    rate_ = new Segmented({QStringLiteral("30 fps"), QStringLiteral("60 fps")},
        [this](int index) { customize([index](ExportSettings& s) { s.fps = rates().at(std::size_t(index)); }); });
    rate_->setAccessibleName(QStringLiteral("Frame rate"));
    fixedRate_ = exportLabel(QStringLiteral("20 fps"), Fonts::text(13));
    auto* rates = new QWidget;
    auto* rateRow = new QHBoxLayout(rates);
    rateRow->setContentsMargins(0, 0, 0, 0);
    rateRow->addWidget(rate_);
    rateRow->addWidget(fixedRate_, 0, Qt::AlignRight);
    column->addWidget(row(QStringLiteral("Frame rate"), rates));

    auto* voice = new QWidget;
    auto* voiceRow = new QHBoxLayout(voice);
    voiceRow->setContentsMargins(0, 0, 0, 0);
    voiceRow->setSpacing(6);
    voiceSymbol_ = symbolLabel(QStringLiteral("waveform"), 14, Theme::voice);
    voiceText_ = exportLabel({}, Fonts::text(12.5, QFont::Medium));
    voiceRow->addStretch(1);
    voiceRow->addWidget(voiceSymbol_);
    voiceRow->addWidget(voiceText_);
    column->addWidget(row(QStringLiteral("Voiceover"), voice));

    auto* mark = new QWidget;
    auto* markRow = new QHBoxLayout(mark);
    markRow->setContentsMargins(0, 0, 0, 0);
    markRow->setSpacing(6);
    auto* logo = new VudovaMark;
    logo->setFixedSize(17, 17);
    QPalette accent = logo->palette();
    accent.setColor(QPalette::WindowText, Theme::accent());
    logo->setPalette(accent);
    markRow->addWidget(logo);
    markRow->addWidget(exportLabel(QStringLiteral("Add Kestrava watermark"), Fonts::text(13, QFont::DemiBold)));
    markRow->addStretch(1);
    watermark_ = new Switch;
    watermark_->setAccessibleName(QStringLiteral("Add Kestrava watermark"));
    // The watermark is a style setting, not part of ExportSettings, so it goes through
    // changeStyle() rather than customize().
    connect(watermark_, &QAbstractButton::toggled, this, [this](bool on) {
        if (!model_)
            return;
        model_->changeStyle<StyleField::watermark>(on);
        hub_.markDirty(this);
    });
    markRow->addWidget(watermark_);
    column->addWidget(mark);

    // These cover what refresh() reads: the export settings for the upper rows, the general
    // settings for the voice and watermark switches, and the script, recording and voice values
    // for the voiceover summary. A new value read there needs its property added here.
    hub_.watch(this,
        {{P::exportSettings, P::settings, P::voice, P::script, P::recording, P::voiceID, P::voiceModel},
            {EditorDerived::scriptLocked}},
        [this] { refresh(); });
    refresh();
}

// The fixed title width lines the contents up in one column, and the content takes the remaining
// width. The row is returned without a parent; adding it to the column layout gives it one.
QWidget* ExportSettingsRows::row(const QString& label, QWidget* content)
{
    auto* row = new QWidget;
    row->setMinimumHeight(24);
    auto* line = new QHBoxLayout(row);
    line->setContentsMargins(0, 0, 0, 0);
    line->setSpacing(6);
    QLabel* title = exportLabel(label, Fonts::text(13), Theme::muted);
    title->setFixedWidth(86);
    line->addWidget(title, 0, Qt::AlignVCenter);
    line->addWidget(content, 1, Qt::AlignVCenter);
    return row;
}

void ExportSettingsRows::choose(ExportSettings::Preset preset)
{
    if (!model_)
        return;
    model_->applyPreset(preset);
    hub_.markDirty(this);
}

// Format, resolution and frame rate clicks all pass through here. `change` edits the settings the
// model hands it, and the controls follow at the next refresh().
void ExportSettingsRows::customize(const std::function<void(ExportSettings&)>& change)
{
    if (!model_)
        return;
    model_->customizeExport(change);
    hub_.markDirty(this);
}

void ExportSettingsRows::refresh()
{
    if (!model_)
        return;
    const VudovaModel& model = *model_;
    const ExportSettings& settings = model.exportSettings();
    const bool gif = settings.format == Format::gif;
    for (const PresetEntry& entry : presets())
        if (entry.preset == settings.preset)
            preset_->setLabel(QString::fromUtf8(entry.label));
    // Triggering a checkable action flips its own tick, so choosing the current preset again would
    // untick it; setting the ticks from the model puts that right.
    for (QAction* action : preset_->menu()->actions())
        action->setChecked(action->data().toInt() == int(settings.preset));
    format_->setSelected(gif ? 1 : 0);
    size_->setSelected(indexOf(sizes(), settings.shortSide));
    rate_->setSelected(indexOf(rates(), settings.fps));
    // Only visibility depends on the format. The hidden segments still follow the model's size and
    // rate, and are right when MP4 is chosen again.
    size_->setVisible(!gif);
    rate_->setVisible(!gif);
    fixedSize_->setVisible(gif);
    fixedRate_->setVisible(gif);

    ExportTexts::Voice voice;
    voice.voiceEnabled = model.settings().voiceEnabled;
    voice.format = settings.format;
    voice.usingMic = model.usingMic();
    voice.clips = int(model.currentVoice().size());
    voice.pending = !model.pendingVoiceSteps().empty();
    const auto& steps = model.script().steps;
    // One stale step is enough to mark the whole voiceover; a script without steps is never stale.
    voice.stale
        = std::any_of(steps.begin(), steps.end(), [&](const DemoStep& step) { return model.voiceIsStale(step); });
    // This one answer picks the symbol and the colour, so icon and text change together.
    const bool audio = ExportTexts::hasAudio(voice);
    const ThemeColour colour = audio ? Theme::voice : Theme::muted;
    setSymbol(*voiceSymbol_, audio ? QStringLiteral("waveform") : QStringLiteral("speaker.slash"), 14, colour);
    voiceText_->setText(ExportTexts::voiceSummary(voice));
    tint(*voiceText_, colour);
    watermark_->sync(model.settings().watermark);
}

} // namespace kestrava
