#pragma once

#include "shell/Theme.h"

#include <QPointer>
#include <QString>
#include <QWidget>

#include <functional>
#include <vector>

namespace kestrava {

class KitButton;
class RefreshHub;
class VudovaModel;
struct VudovaSettings;

// The fixed column at the left of the track area: each track's symbol, colour and title beside its row, and the
// switches that turn the zoom, caption and voice tracks on or off for preview and export. With music, a last row
// opens the music panel and mutes or unmutes the music. Every switch is one model command and one undo step.
class TrackLabels : public QWidget {
    Q_OBJECT
public:
    TrackLabels(VudovaModel& model, RefreshHub& hub, QWidget* parent = nullptr);

    // "Disable captions for preview and export" while on, "Enable …" while off.
    static QString switchHelp(const QString& title, bool on);
    // The voice row reads "Draft only" under its title while narration waits for its first voice clip.
    static bool draftOnly(const VudovaModel& model);

    void refresh();

private:
    class Row;
    struct Track {
        Row* row = nullptr;
        KitButton* toggle = nullptr;
        std::function<bool(const VudovaSettings&)> on;
    };

    Row* addRow(const QString& symbol, const QString& title, ThemeColour colour, int y, int height);
    void addSwitch(Row* row, std::function<bool(const VudovaSettings&)> on, std::function<void(VudovaModel&)> flip);

    QPointer<VudovaModel> model_;
    RefreshHub* hub_ = nullptr;
    std::vector<Track> tracks_;
    Row* voice_ = nullptr;
    QWidget* music_ = nullptr;
    KitButton* mute_ = nullptr;
};

} // namespace kestrava
