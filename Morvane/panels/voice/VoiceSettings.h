#pragma once

#include <QPointer>
#include <QWidget>

class QLabel;
class QMenu;

namespace kestrava {

class DesktopServices;
class ElevenLabsKeyField;
class Field;
class KitButton;
class RefreshHub;
class Spinner;
class Switch;
class VoiceAudition;
class VoiceList;
class VudovaModel;

// The voice settings: the ElevenLabs key, the speech model and the narrator voice, automatic narration and, in the
// full form, the tightening, re-recording and generating of the voice-over. The set-up form (`setupOnly`) leaves
// out everything that acts on an existing project. It keeps no project state; its search text and preview player
// live as long as it does.
class VoiceSettings : public QWidget {
    Q_OBJECT
public:
    static constexpr int width = 370;

    // The key link opens through `desktop` (the session's desktop when none).
    VoiceSettings(VudovaModel& model, RefreshHub& hub, bool setupOnly = false, DesktopServices* desktop = nullptr,
        QWidget* parent = nullptr);
    ~VoiceSettings() override;

    VoiceAudition& audition() const { return *audition_; }
    void refresh();

protected:
    void showEvent(QShowEvent* event) override;
    void hideEvent(QHideEvent* event) override;

private:
    QWidget* buildVoiceSection();
    QWidget* buildSpeechSection();
    void fillModelMenu();
    void refreshVoiceList();
    // Stops the preview and closes the popover before `work` starts.
    void startWork(void (*work)(VudovaModel&));

    QPointer<VudovaModel> model_;
    RefreshHub& hub_;
    const bool setupOnly_;
    DesktopServices& desktop_;
    QString filter_;
    VoiceAudition* audition_ = nullptr;

    QLabel* microphoneNote_ = nullptr;
    QWidget* soundMenu_ = nullptr;
    ElevenLabsKeyField* key_ = nullptr;
    // The voice section, by list state.
    QWidget* idle_ = nullptr;
    QWidget* loading_ = nullptr;
    QWidget* failed_ = nullptr;
    QLabel* failure_ = nullptr;
    QWidget* loaded_ = nullptr;
    KitButton* modelMenu_ = nullptr;
    QMenu* models_ = nullptr;
    QLabel* modelNotice_ = nullptr;
    Field* search_ = nullptr;
    VoiceList* list_ = nullptr;
    QLabel* previewFailure_ = nullptr;
    QLabel* selected_ = nullptr;
    QLabel* chooseNote_ = nullptr;
    QLabel* staleNote_ = nullptr;
    Switch* automatic_ = nullptr;
    QLabel* speechNote_ = nullptr;
    KitButton* tightenMic_ = nullptr;
    QWidget* tightenRow_ = nullptr;
    KitButton* reRecord_ = nullptr;
    KitButton* generate_ = nullptr;
};

} // namespace kestrava
