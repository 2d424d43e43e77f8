#pragma once

#include <QWidget>

namespace kestrava {

class DesktopServices;
class VudovaModel;

// The small form that asks for the ElevenLabs key when music is wanted: a note on the key, the key field and a
// link to the service's key page, 336 points wide on the panel colour.
class ConnectMusic : public QWidget {
    Q_OBJECT
public:
    static constexpr int width = 336;

    // The link opens through `desktop` (the session's desktop when none).
    explicit ConnectMusic(VudovaModel& model, DesktopServices* desktop = nullptr, QWidget* parent = nullptr);
};

} // namespace kestrava
