#pragma once

#include "model/ExportSettings.h"

#include <QPointer>
#include <QWidget>

class QLabel;

namespace kestrava {

class KitButton;
class RefreshHub;
class Segmented;
class Switch;
class VudovaModel;

// The export settings of the popover's right column: preset, format, resolution, frame rate, what the sound track
// will be, and the watermark switch. Everything shown is read from the model; every change is a model command.
class ExportSettingsRows : public QWidget {
    Q_OBJECT
public:
    struct PresetEntry {
        ExportSettings::Preset preset;
        const char* label;
    };
    static const std::vector<PresetEntry>& presets();
    static const std::vector<std::int64_t>& sizes();
    static const std::vector<std::int64_t>& rates();

    ExportSettingsRows(VudovaModel& model, RefreshHub& hub, QWidget* parent = nullptr);

    void refresh();

private:
    QWidget* row(const QString& label, QWidget* content);
    void choose(ExportSettings::Preset preset);
    void customize(const std::function<void(ExportSettings&)>& change);

    QPointer<VudovaModel> model_;
    RefreshHub& hub_;
    KitButton* preset_ = nullptr;
    Segmented* format_ = nullptr;
    Segmented* size_ = nullptr;
    Segmented* rate_ = nullptr;
    QLabel* fixedSize_ = nullptr;
    QLabel* fixedRate_ = nullptr;
    QLabel* voiceSymbol_ = nullptr;
    QLabel* voiceText_ = nullptr;
    Switch* watermark_ = nullptr;
};

} // namespace kestrava
