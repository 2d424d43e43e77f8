#pragma once

#include "base/TaskHandle.h"
#include "capture/TranscriptionChoice.h"
#include "shell/kit/FadeIn.h"

#include <QPointer>
#include <QWidget>

#include <functional>
#include <memory>
#include <vector>

class QLineEdit;
class QMenu;

namespace kestrava {

class FormatPicker;
class KitButton;
class KitLabel;
class Popover;
class SegmentTrough;
class Spinner;
class Switch;
class SymbolView;
class VudovaModel;
class WalkthroughSession;

// The centred card of a walkthrough in setup: the source, the address and browser size or the window note, the
// microphone and its transcription or the pause shortening, the note line and the button that starts. Every choice
// is written straight into the session.
class SetupCard : public QWidget {
    Q_OBJECT
public:
    static constexpr int width = 520;

    // `voiceSettings` makes the set-up form of the voice settings for the "Connect ElevenLabs…" popover.
    SetupCard(std::shared_ptr<WalkthroughSession> session, VudovaModel& model, std::function<QWidget*()> voiceSettings,
        QWidget* parent = nullptr);
    ~SetupCard() override;

    // Shows the session's fields.
    void refresh();

    QLineEdit& addressField() const { return *address_; }
    KitButton& primary() const { return *primary_; }
    // The transcription or pause row is fading in after the microphone switch changed.
    bool micChanging() const { return micFade_.running(); }
    QMenu& transcriptionMenu() const;
    // The on-device languages offered; set when the lookup ends.
    void setChoices(std::vector<TranscriptionChoice> choices);

protected:
    void paintEvent(QPaintEvent* event) override;
    void showEvent(QShowEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    QWidget* header();
    QWidget* sourceSwitch();
    QWidget* webDetail();
    QWidget* windowDetail();
    QWidget* micBlock();
    QWidget* bottomRow();
    void chooseSource(int kind);
    void setMic(bool on);
    void rebuildMenu();
    void lookUpLanguages();
    void openSpeechSettings();
    void edited();
    void focusAddress();

    std::shared_ptr<WalkthroughSession> session_;
    QPointer<VudovaModel> model_;
    std::function<QWidget*()> voiceSettings_;
    std::vector<TranscriptionChoice> choices_;
    TaskHandle languages_;
    std::optional<bool> lookedUpFor_;
    KitButton* sources_[2] = {};
    SegmentTrough* sourceTrough_ = nullptr;
    QWidget* webDetail_ = nullptr;
    QWidget* windowDetail_ = nullptr;
    QWidget* addressBox_ = nullptr;
    QLineEdit* address_ = nullptr;
    FormatPicker* aspect_ = nullptr;
    QWidget* mic_ = nullptr;
    SymbolView* micSymbol_ = nullptr;
    Switch* micSwitch_ = nullptr;
    QWidget* transcribeRow_ = nullptr;
    KitButton* transcribe_ = nullptr;
    QWidget* pauseRow_ = nullptr;
    Switch* tighten_ = nullptr;
    KitLabel* note_ = nullptr;
    Spinner* spinner_ = nullptr;
    KitButton* primary_ = nullptr;
    QPointer<Popover> speech_;
    std::optional<bool> menuKey_;
    std::vector<TranscriptionChoice> menuChoices_;
    std::optional<bool> shownMic_;
    // The row the microphone switch has just brought fades in.
    FadeIn micFade_;
};

} // namespace kestrava
