/*
 * Builds the review column for a finished take and keeps it in step with the model. The widgets
 * are made once in the constructor; after that refresh() does the updating: rebind() switches to
 * the model's current review, the fields and their visibility follow the review and the recording,
 * and reconcileRows() and then refreshRows() bring the scene rows up to date. Typing goes straight
 * into the review, while hub notices bring changes back. hadTranscript_, hadMic_ and scrolledTo_
 * remember what was last seen, so that a pass loads transcription choices or scrolls only after a
 * change, and emptying them forces that work again.
 */
#include "panels/walkthrough/WalkthroughSidebar.h"

#include "capture/WalkthroughReview.h"
#include "editor/VudovaModel.h"
#include "panels/walkthrough/CueRow.h"
#include "panels/walkthrough/ReviewFields.h"
#include "panels/walkthrough/ReviewFooter.h"
#include "shell/Theme.h"
#include "shell/kit/Alert.h"
#include "shell/kit/BareLayout.h"
#include "shell/kit/Fonts.h"
#include "shell/kit/Hairline.h"
#include "shell/kit/KitButton.h"
#include "shell/kit/KitLabel.h"
#include "shell/kit/PanelScroll.h"
#include "shell/kit/RefreshHub.h"
#include "shell/kit/Spinner.h"
#include "shell/kit/StoryboardPicture.h"
#include "shell/kit/Wording.h"
#include "speech/SpokenNotes.h"

#include <QBoxLayout>
#include <QMenu>
#include <QMessageBox>
#include <QScrollArea>
#include <QScrollBar>
#include <QTimer>

#include <utility>

namespace kestrava {

namespace {

KitLabel* wrapping(double pixels, ThemeColour colour)
{
    auto* label = new KitLabel({}, pixels, QFont::Normal, colour);
    label->setWordWrap(true);
    return label;
}

} // namespace

WalkthroughSidebar::WalkthroughSidebar(VudovaModel& model, RefreshHub& hub, ReviewParts parts, QWidget* parent)
    : QWidget(parent)
    , model_(&model)
    , hub_(hub)
{
    setObjectName(QStringLiteral("walkthroughSidebar"));
    setAccessibleName(QStringLiteral("Your walkthrough"));
    auto* column = BareLayout::column(this, 0);
    column->addWidget(header());
    column->addWidget(new Hairline);
    column->addWidget(reviewArea(), 1);
    column->addWidget(new Hairline);
    footer_ = new ReviewFooter(model, hub, std::move(parts));
    column->addWidget(footer_);

    using P = EditorProperty;
    using D = EditorDerived;
    hub.watch(this,
        {{P::walkthroughNotes, P::showsWalkthroughNotes, P::selectedStepID, P::thumbnails, P::revisionActive,
             P::graphite},
            {D::scriptLocked}},
        [this] { refresh(); });
    // A transcript edit rewrites the recording at each keystroke: only the texts of the scenes are read again,
    // unless the take gained or lost its microphone or its transcript.
    hub.watch(this, {{P::recording}, {}}, [this] {
        // An empty optional differs from both true and false, so a flag that was reset leads to
        // the full pass. Going from 0 words to 40 refreshes everything; going from 40 to 39 only
        // rereads the rows' spoken text.
        if (!review_ || hadTranscript_ != hasTranscript() || hadMic_ != hasMic()) {
            refresh();
            return;
        }
        for (auto& [id, cue] : rows_)
            cue->refreshSpoken();
    });
    // The scene pictures crop to the camera and the format.
    hub.watch(this, {{P::strips, P::script, P::regions, P::settings, P::recording}, {}}, [this] {
        for (auto& [id, cue] : rows_)
            cue->picture().update();
    });
    // Comes last, because the pass uses the footer and the widgets that header() and reviewArea()
    // create.
    refresh();
}

WalkthroughSidebar::~WalkthroughSidebar()
{
    // The alert is opened on the surrounding window, not on this column, so it is removed here.
    // The pointer is null once the alert is gone, and deleting null does nothing.
    delete clearAlert_.data();
}

QWidget* WalkthroughSidebar::header()
{
    auto* header = new QWidget;
    header->setFixedHeight(48);
    QHBoxLayout* layout = BareLayout::row(header, 7);
    layout->setContentsMargins(17, 0, 11, 0);
    auto* title = new KitLabel(QStringLiteral("Your walkthrough"), 17, QFont::DemiBold);
    title->setTracking(-0.3);
    layout->addWidget(title);
    layout->addStretch(1);
    close_ = new KitButton(IconButtonStyle{26});
    close_->setSymbol(QStringLiteral("xmark"));
    close_->setToolTip(QStringLiteral("Keep the recording without AI"));
    close_->setAccessibleName(close_->toolTip());
    connect(close_, &QAbstractButton::clicked, this, [this] {
        if (model_)
            model_->hideWalkthroughReview();
    });
    layout->addWidget(close_);
    return header;
}

// Everything that can be edited above the footer sits in area_, so refresh() can disable it as a
// whole during a revision while the footer stays outside that switch.
QWidget* WalkthroughSidebar::reviewArea()
{
    scroll_ = PanelScroll::make();
    area_ = new QWidget;
    auto* column = new QVBoxLayout(area_);
    column->setContentsMargins(15, 13, 15, 13);
    column->setSpacing(12);
    column->setAlignment(Qt::AlignTop);

    auto* brief = new QWidget;
    auto* briefColumn = BareLayout::column(brief, 6);
    product_ = new ReviewLine(QStringLiteral("Product name"), productLimit);
    connect(product_, &QLineEdit::textChanged, this, [this](const QString& text) {
        if (review_)
            review_->setProduct(text);
    });
    briefColumn->addWidget(product_);
    context_ = new ReviewText(QStringLiteral("What did you just show?"), contextLimit, 4, 13, 7);
    connect(context_, &ReviewText::edited, this, [this](const QString& text) {
        if (review_)
            review_->setDescription(text);
    });
    contextBox_ = new FieldBox(
        context_,
        [] {
            return FieldBox::Colours{Theme::card(), Theme::hairline(), Theme::hairline()};
        },
        9);
    briefColumn->addWidget(contextBox_);
    column->addWidget(brief);

    speechIssue_ = wrapping(12, Theme::danger);
    column->addWidget(speechIssue_);
    transcribeAgain_ = new KitButton(PlainButtonStyle{Theme::accent}, QStringLiteral("Transcribe microphone…"));
    transcribeAgain_->setSymbol(QStringLiteral("mic.fill"));
    transcribeAgain_->setAccessibleName(transcribeAgain_->label());
    connect(transcribeAgain_, &QAbstractButton::clicked, this, [this] {
        if (!review_)
            return;
        // Both values are what refresh() looks at: without skipSpeech() this button hides, and
        // without an issue the red line above it hides.
        review_->setSkipSpeech(false);
        review_->setSpeechIssue(std::nullopt);
    });
    column->addWidget(transcribeAgain_, 0, Qt::AlignLeft);

    section_ = new QWidget;
    auto* sectionColumn = new QVBoxLayout(section_);
    sectionColumn->setContentsMargins(0, 0, 0, 0);
    auto* sectionHeader = new QWidget;
    QHBoxLayout* headerRow = BareLayout::row(sectionHeader, 8);
    sectionTitle_ = new KitLabel({}, 12, QFont::Medium, Theme::muted);
    headerRow->addWidget(sectionTitle_);
    readingSpinner_ = new Spinner(12);
    headerRow->addWidget(readingSpinner_);
    reading_ = new KitLabel(Wording::adapt(QStringLiteral("Reading on Mac")), 11, QFont::Normal, Theme::muted);
    headerRow->addWidget(reading_);
    headerRow->addStretch(1);
    edit_ = new KitButton(PlainButtonStyle{Theme::muted}, QStringLiteral("Edit"));
    edit_->setFont(Fonts::text(12));
    edit_->setAccessibleName(edit_->label());
    edit_->setMenu(new QMenu(edit_));
    // The entries depend on the state at the moment of opening, so the menu is filled anew each
    // time.
    connect(edit_->menu(), &QMenu::aboutToShow, this, [this] { buildEditMenu(); });
    headerRow->addWidget(edit_);
    clear_ = new KitButton(PlainButtonStyle{Theme::accent}, QStringLiteral("Clear"));
    clear_->setFont(Fonts::text(11.5));
    clear_->setAccessibleName(clear_->label());
    connect(clear_, &QAbstractButton::clicked, this, [this] {
        if (review_)
            clearLabels(*review_);
    });
    headerRow->addWidget(clear_);
    sectionColumn->addWidget(sectionHeader);
    shortened_ = wrapping(11.5, Theme::warning);
    shortened_->setText(
        QStringLiteral("Long notes show the first 700 characters per scene. Edit these excerpts before sending."));
    sectionColumn->addWidget(shortened_);
    // Holds scene rows and nothing else, so a position in this layout equals the index of the cue;
    // reconcileRows() relies on that.
    rowsLayout_ = new QVBoxLayout;
    rowsLayout_->setContentsMargins(0, 0, 0, 0);
    sectionColumn->addLayout(rowsLayout_);
    column->addWidget(section_);
    PanelScroll::setContent(*scroll_, area_);
    return scroll_;
}

bool WalkthroughSidebar::hasMic() const
{
    return model_ && model_->recording() && model_->recording()->microphone.has_value();
}

bool WalkthroughSidebar::hasTranscript() const
{
    // hasMic() goes first because it guards the pointers and the optional read after it. A
    // microphone track with an empty word list counts as having no transcript.
    return hasMic() && !model_->recording()->microphone->words.empty();
}

// Walks the layout instead of rows_, because the map is sorted by id and the layout by scene
// order.
std::vector<CueRow*> WalkthroughSidebar::rows() const
{
    std::vector<CueRow*> ordered;
    for (int i = 0; i < rowsLayout_->count(); ++i)
        if (auto* cue = qobject_cast<CueRow*>(rowsLayout_->itemAt(i)->widget()))
            ordered.push_back(cue);
    return ordered;
}

// Changes copies and hands them back whole. The marks are set before the emptied cues, so whatever
// reads the review in answer to setCues() already finds them. With one of three cues touched
// before, the set holds all three ids afterwards.
void WalkthroughSidebar::clearLabels(WalkthroughReview& review)
{
    QSet<QUuid> touched = review.touched();
    std::vector<WalkthroughCue> cues = review.cues();
    for (WalkthroughCue& cue : cues) {
        touched.insert(cue.id);
        cue.label.clear();
    }
    review.setTouched(touched);
    review.setCues(cues);
}

void WalkthroughSidebar::rebind()
{
    // Compares the pointers, not the contents: edits within the same review keep the rows and the
    // view state.
    if (!model_ || model_->walkthroughNotes() == review_)
        return;
    review_ = model_->walkthroughNotes();
    // Each row was made with the previous review, so none can be carried over. The map holds
    // dangling pointers until clear() just below, so nothing may use it in between.
    for (auto& [id, cue] : rows_)
        delete cue;
    rows_.clear();
    addContext_ = false;
    // With both optionals empty, the next pass counts as a change of transcript, which loads the
    // choices and scrolls to the selection.
    hadTranscript_.reset();
    scrolledTo_.reset();
    delete clearAlert_.data();
}

void WalkthroughSidebar::refresh()
{
    if (!model_)
        return;
    rebind();
    // The footer is told before the early return, so it also learns that there is no review any
    // more.
    footer_->setReview(review_);
    if (!review_)
        return;
    const VudovaModel& model = *model_;
    const WalkthroughReview& review = *review_;
    const bool transcript = hasTranscript();
    const bool busy = model.revisionActive();
    close_->setEnabled(!busy);
    area_->setEnabled(!busy);

    product_->sync(review.product());
    context_->sync(review.description());
    // With a transcript an empty description is hidden until "Add context" is chosen; without one
    // the box stays visible, as it is then the place to say what was shown.
    contextBox_->setVisible(!transcript || !review.description().isEmpty() || addContext_);
    speechIssue_->setVisible(review.speechIssue().has_value());
    speechIssue_->sync(review.speechIssue().value_or(QString()));
    transcribeAgain_->setVisible(hasMic() && !transcript && review.skipSpeech());

    section_->layout()->setSpacing(transcript ? 9 : 6);
    rowsLayout_->setSpacing(transcript ? 9 : 6);
    sectionTitle_->sync(transcript ? QStringLiteral("Scenes & transcript") : QStringLiteral("Scene notes"));
    readingSpinner_->setVisible(review.reading());
    reading_->setVisible(review.reading());
    edit_->setVisible(transcript);
    clear_->setVisible(!transcript);
    shortened_->setVisible(review.shortened());
    // The order matters: refreshRows() looks rows up with at(), which throws for a cue that has no
    // row yet.
    reconcileRows();
    refreshRows();
    footer_->refresh();

    // An optional is compared with a bool here, so the first pass after a reset is a change even
    // when there is no transcript.
    const bool transcriptChanged = hadTranscript_ != transcript;
    hadTranscript_ = transcript;
    hadMic_ = hasMic();
    if (transcriptChanged)
        loadChoices();
    // Waits for the next turn of the event loop, so that new or resized rows can be laid out
    // before their positions are used. The timer is bound to this widget and lapses with it.
    if (transcriptChanged || scrolledTo_ != model.selectedStepID())
        QTimer::singleShot(0, this, [this] { scrollToSelection(); });
}

// Reuses rows by id, so a row being typed in survives a pass. With rows A, B, C and cues C, A, D,
// rows A and C move to `kept`, D is made, and B stays behind in rows_ and is deleted. In the
// layout C then goes before A, A is found in place, and D is added at index 2.
void WalkthroughSidebar::reconcileRows()
{
    const std::vector<WalkthroughCue>& cues = review_->cues();
    std::map<QUuid, CueRow*> kept;
    for (const WalkthroughCue& cue : cues) {
        auto found = rows_.find(cue.id);
        if (found != rows_.end()) {
            // Copied before the erase, which makes the iterator invalid.
            kept.insert(*found);
            rows_.erase(found);
        } else {
            auto* made = new CueRow(*model_, review_, cue.id);
            // Focus in a row selects its scene in the model; the selection is among the watched
            // properties, so the change comes back as a refresh().
            connect(made, &CueRow::focused, this, [this](const QUuid& id) {
                if (model_)
                    model_->selectStep(id);
            });
            kept.emplace(cue.id, made);
        }
    }
    for (auto& [id, gone] : rows_)
        delete gone;
    rows_ = std::move(kept);
    // Rows stand in the order of the cues; a row already in place is not moved.
    for (int i = 0; i < int(cues.size()); ++i) {
        CueRow* wanted = rows_.at(cues[i].id);
        QLayoutItem* at = rowsLayout_->itemAt(i);
        if (at && at->widget() == wanted)
            continue;
        rowsLayout_->removeWidget(wanted);
        rowsLayout_->insertWidget(i, wanted);
    }
}

void WalkthroughSidebar::refreshRows()
{
    const bool transcript = hasTranscript();
    const std::vector<WalkthroughCue>& cues = review_->cues();
    for (int i = 0; i < int(cues.size()); ++i)
        rows_.at(cues[i].id)->refresh(i, transcript);
}

void WalkthroughSidebar::buildEditMenu()
{
    QMenu& menu = *edit_->menu();
    // Also deletes the actions of the previous opening, which the menu owns.
    menu.clear();
    menu.addAction(QStringLiteral("Clear scene labels"), this, [this] {
        if (review_)
            clearLabels(*review_);
    });
    menu.addAction(QStringLiteral("Clear transcript…"), this, [this] { askClearTranscript(); });
    // Offered just while the context box is hidden: this menu's button shows only with a
    // transcript, and the box then needs a description or addContext_.
    if (!addContext_ && review_ && review_->description().isEmpty())
        menu.addAction(QStringLiteral("Add context"), this, [this] {
            addContext_ = true;
            // Shows the box first, so that its field is visible when it asks for the focus.
            refresh();
            context_->setFocus(Qt::OtherFocusReason);
        });
}

void WalkthroughSidebar::askClearTranscript()
{
    // One alert at a time; the pointer turns null when the alert is deleted, and then a new one
    // can open.
    if (clearAlert_)
        return;
    // The action captures its own guarded pointer to the model and not this widget, so it does not
    // depend on the sidebar still being there.
    clearAlert_ = Alert::open(window(), QStringLiteral("Clear this transcript?"),
        QStringLiteral("Your original microphone recording stays in the project. Using Scribe again will cost "
                       "ElevenLabs credits."),
        {{QStringLiteral("Clear transcript"), QMessageBox::DestructiveRole,
             [model = model_] {
                 if (model)
                     model->clearTranscript();
             }},
            {QStringLiteral("Cancel"), QMessageBox::RejectRole, {}, true}});
}

void WalkthroughSidebar::scrollToSelection()
{
    if (!model_)
        return;
    const std::optional<QUuid> selected = model_->selectedStepID();
    // Noted even when nothing is selected or the selected step has no row; otherwise each
    // refresh() would queue another scroll for the same selection. The selection is read when the
    // timer fires, so the latest one counts.
    scrolledTo_ = selected;
    if (!selected)
        return;
    if (const auto found = rows_.find(*selected); found != rows_.end())
        scroll_->ensureWidgetVisible(found->second, 0, 0);
}

void WalkthroughSidebar::loadChoices()
{
    // The choices matter only for a microphone track still to be transcribed.
    if (!hasMic() || hasTranscript())
        return;
    choicesTask_.start([this](std::stop_token token) -> QCoro::Task<void> {
        std::vector<TranscriptionChoice> found = co_await SpokenNotes::installed();
        // The sidebar may have been hidden during the wait, and hideEvent() cancels the task; the
        // late result is then dropped without touching the footer.
        if (!token.stop_requested())
            footer_->setChoices(std::move(found));
    });
}

void WalkthroughSidebar::showEvent(QShowEvent* event)
{
    QWidget::showEvent(event);
    // Emptied so that the refresh() below loads the choices again, as hiding may have cut the last
    // load short, and scrolls to the selection.
    hadTranscript_.reset();
    scrolledTo_.reset();
    // Voices are requested only from the idle state, so showing the column again in any other
    // state starts no second request.
    if (model_ && model_->hasVoiceKey() && model_->voiceListState().kind == VoiceListState::Kind::idle)
        model_->reloadVoices();
    refresh();
}

void WalkthroughSidebar::hideEvent(QHideEvent* event)
{
    choicesTask_.cancel();
    // An empty context box opened by hand is hidden again at the next showing; one with text
    // stays, because refresh() shows any description that is not empty.
    addContext_ = false;
    QWidget::hideEvent(event);
}

void WalkthroughSidebar::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    // A new width can wrap texts differently and shift the rows, so the selection is brought back
    // into view whatever scrolledTo_ says, after the layout has settled.
    QTimer::singleShot(0, this, [this] { scrollToSelection(); });
}

} // namespace kestrava
