#pragma once

#include "capture/TranscriptionChoice.h"
#include "panels/walkthrough/ReviewParts.h"
#include "shell/kit/Popover.h"

#include <QMessageBox>
#include <QPointer>
#include <QWidget>

#include <functional>
#include <memory>
#include <vector>

namespace kestrava {

class KitButton;
class KitLabel;
class RefreshHub;
class SegmentTrough;
class Spinner;
class Switch;
class VudovaModel;
class WalkthroughReview;

// The foot of the review sidebar, in one of four states: the running transcription, the choice of how the recorded
// speech is used, the progress of the AI write, or the ready state with the write options and the two final actions.
class ReviewFooter : public QWidget {
    Q_OBJECT
public:
    ReviewFooter(VudovaModel& model, RefreshHub& hub, ReviewParts parts, QWidget* parent = nullptr);
    ~ReviewFooter() override;

    void setReview(std::shared_ptr<WalkthroughReview> review);
    // The on-device languages offered by the transcription menu.
    void setChoices(std::vector<TranscriptionChoice> choices);
    void refresh();

    KitButton& transcribe() const { return *transcribe_; }
    KitButton& stopTranscription() const { return *stopTranscription_; }
    KitButton& keepLocalChoice() const { return *keepLocalChoice_; }
    KitButton& notesOnly() const { return *notesOnly_; }
    KitLabel& noLanguage() const { return *noLanguage_; }
    KitLabel& progress() const { return *progressText_; }
    KitButton& stopWrite() const { return *stopWrite_; }
    KitButton& originalMic() const { return *track_[0]; }
    KitButton& aiVoice() const { return *track_[1]; }
    KitButton& language() const { return *language_; }
    KitButton& voice() const { return *voice_; }
    KitLabel& captionsOnly() const { return *captions_; }
    // Null when its part was not given.
    QWidget* templateRow() const { return templateRow_; }
    QWidget& musicRow() const { return *musicRow_; }
    KitLabel& musicCredits() const { return *musicCredits_; }
    // The embedded neighbours; null when their part was not given.
    QWidget* musicChoice() const { return musicChoice_; }
    QWidget* framePermission() const { return framePermission_; }
    Popover* plannerSettings() const { return plannerPopover_; }
    KitLabel& disclosure() const { return *disclosure_; }
    KitButton& provider() const { return *provider_; }
    KitButton& keepLocal() const { return *keepLocal_; }
    KitButton& write() const { return *write_; }
    QMessageBox* scribeAlert() const { return scribeAlert_; }
    QWidget* shownState() const;

private:
    QWidget* transcribingState();
    QWidget* speechState();
    QWidget* progressState();
    QWidget* readyState();
    void buildTranscribeMenu();
    void askScribe();
    void openVoice(QWidget& anchor);
    // Opens or closes the AI settings beside the provider button as the model's flag says.
    void followPlannerFlag(bool ready);
    void pressWrite();

    QPointer<VudovaModel> model_;
    ReviewParts parts_;
    std::shared_ptr<WalkthroughReview> review_;
    std::vector<TranscriptionChoice> choices_;
    QWidget* states_[4] = {};

    Spinner* transcribingSpinner_ = nullptr;
    KitLabel* transcribingText_ = nullptr;
    KitButton* stopTranscription_ = nullptr;

    KitButton* transcribe_ = nullptr;
    KitLabel* noLanguage_ = nullptr;
    KitButton* keepLocalChoice_ = nullptr;
    KitButton* notesOnly_ = nullptr;

    KitLabel* progressText_ = nullptr;
    KitButton* stopWrite_ = nullptr;

    SegmentTrough* trackRow_ = nullptr;
    KitButton* track_[2] = {};
    KitButton* language_ = nullptr;
    KitLabel* captions_ = nullptr;
    KitButton* voice_ = nullptr;
    Switch* autoVoice_ = nullptr;
    QWidget* templateRow_ = nullptr;
    QWidget* musicRow_ = nullptr;
    KitLabel* musicCredits_ = nullptr;
    QWidget* musicChoice_ = nullptr;
    QWidget* framePermission_ = nullptr;
    KitLabel* issue_ = nullptr;
    KitLabel* disclosure_ = nullptr;
    KitButton* provider_ = nullptr;
    KitButton* keepLocal_ = nullptr;
    KitButton* write_ = nullptr;
    QPointer<Popover> voicePopover_;
    QPointer<Popover> plannerPopover_;
    QPointer<QMessageBox> scribeAlert_;
};

} // namespace kestrava
