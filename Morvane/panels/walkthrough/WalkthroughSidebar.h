#pragma once

#include "base/TaskHandle.h"
#include "capture/TranscriptionChoice.h"
#include "panels/walkthrough/ReviewParts.h"

#include <QPointer>
#include <QUuid>
#include <QWidget>

#include <map>
#include <memory>
#include <optional>
#include <vector>

class QMessageBox;
class QScrollArea;
class QVBoxLayout;

namespace kestrava {

class CueRow;
class KitButton;
class KitLabel;
class RefreshHub;
class ReviewFooter;
class ReviewLine;
class ReviewText;
class Spinner;
class VudovaModel;
class WalkthroughReview;

// The review of a finished walkthrough take, a column beside the stage: the product and what the take shows, one
// row per scene with its label and what was said, and below them how the speech is used and the write. It keeps
// only view state; the texts live in the review and the recording.
class WalkthroughSidebar : public QWidget {
    Q_OBJECT
public:
    static constexpr int width = 328;

    // `parts` makes the neighbours' views of the footer.
    WalkthroughSidebar(VudovaModel& model, RefreshHub& hub, ReviewParts parts, QWidget* parent = nullptr);
    ~WalkthroughSidebar() override;

    void refresh();

    // Empties every scene's label and marks each as edited by hand.
    static void clearLabels(WalkthroughReview& review);

    ReviewLine& product() const { return *product_; }
    ReviewText& context() const { return *context_; }
    QWidget& contextBox() const { return *contextBox_; }
    KitButton& close() const { return *close_; }
    KitButton& sectionMenu() const { return *edit_; }
    KitButton& clear() const { return *clear_; }
    KitLabel& sectionTitle() const { return *sectionTitle_; }
    ReviewFooter& footer() const { return *footer_; }
    std::vector<CueRow*> rows() const;
    QScrollArea& scroller() const { return *scroll_; }
    QMessageBox* clearAlert() const { return clearAlert_; }

protected:
    void showEvent(QShowEvent* event) override;
    void hideEvent(QHideEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    QWidget* header();
    QWidget* reviewArea();
    void rebind();
    void reconcileRows();
    void refreshRows();
    void buildEditMenu();
    void askClearTranscript();
    void scrollToSelection();
    void loadChoices();

    QPointer<VudovaModel> model_;
    RefreshHub& hub_;
    std::shared_ptr<WalkthroughReview> review_;
    std::optional<bool> hadTranscript_;
    std::optional<bool> hadMic_;
    std::optional<QUuid> scrolledTo_;
    bool addContext_ = false;
    TaskHandle choicesTask_;

    KitButton* close_ = nullptr;
    QWidget* area_ = nullptr;
    QScrollArea* scroll_ = nullptr;
    ReviewLine* product_ = nullptr;
    ReviewText* context_ = nullptr;
    QWidget* contextBox_ = nullptr;
    KitLabel* speechIssue_ = nullptr;
    KitButton* transcribeAgain_ = nullptr;
    QWidget* section_ = nullptr;
    KitLabel* sectionTitle_ = nullptr;
    Spinner* readingSpinner_ = nullptr;
    KitLabel* reading_ = nullptr;
    KitButton* edit_ = nullptr;
    KitButton* clear_ = nullptr;
    KitLabel* shortened_ = nullptr;
    QVBoxLayout* rowsLayout_ = nullptr;
    std::map<QUuid, CueRow*> rows_;
    ReviewFooter* footer_ = nullptr;
    QPointer<QMessageBox> clearAlert_;
};

} // namespace kestrava
