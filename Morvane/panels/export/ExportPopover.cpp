/*
 * Lays out the export popover and carries out its actions. One refresh() follows the model: both
 * stacks show preview and settings until an export is done, then the saved movie and the share
 * panel. Starting an export runs from a footer button through chooseDestination() and the file
 * dialog to the model's exportTo(); the finished file comes back as a change of export state. The
 * share actions check that the file still exists, hand it to the desktop services, and report
 * failures through setShareError(), which updates the share panel.
 */
#include "panels/export/ExportPopover.h"

#include "editor/VudovaModel.h"
#include "panels/export/ExportFooter.h"
#include "panels/export/ExportLabels.h"
#include "panels/export/ExportPreview.h"
#include "panels/export/ExportSettingsRows.h"
#include "panels/export/ExportTexts.h"
#include "panels/export/SavedMovie.h"
#include "panels/export/SharePanel.h"
#include "shell/kit/BareLayout.h"
#include "shell/kit/DesktopServices.h"
#include "shell/kit/Fonts.h"
#include "shell/kit/Format.h"
#include "shell/kit/FramingPicker.h"
#include "shell/kit/KitButton.h"
#include "shell/kit/RefreshHub.h"
#include "shell/kit/TabularLabel.h"
#include "shell/kit/Wording.h"

#include <QFileInfo>
#include <QHBoxLayout>
#include <QStackedWidget>
#include <QVBoxLayout>

namespace kestrava {

namespace {

using Kind = ExportState::Kind;
using FileFormat = ExportSettings::Format;
using P = EditorProperty;

const QString fileMoved = QStringLiteral("File moved. Export another copy.");

// False for an empty or remote address and for a folder, so the actions below can pass
// toLocalFile() on after this test.
bool exists(const QUrl& file)
{
    return file.isLocalFile() && QFileInfo(file.toLocalFile()).isFile();
}

// The written file of a finished export, else none.
QUrl savedFile(const ExportState& state)
{
    return state.kind == Kind::done ? state.url : QUrl();
}

} // namespace

// The pages for a saved file are not built here, as they need its address; showSaved() adds them
// later. With `isolated` set, shareOnX(), openWith(), email() and reveal() return without doing
// anything.
ExportPopover::ExportPopover(VudovaModel& model, RefreshHub& hub, DesktopServices& desktop, bool isolated)
    : model_(&model)
    , hub_(hub)
    , desktop_(desktop)
    , isolated_(isolated)
{
    setObjectName(QStringLiteral("exportPopover"));
    setFixedWidth(736);
    setAutoFillBackground(true);
    QPalette background = palette();
    background.setColor(QPalette::Window, Theme::panel());
    setPalette(background);
    QVBoxLayout* frame = BareLayout::column(this, 0);
    frame->setContentsMargins(24, 24, 24, 24);

    auto* header = new QHBoxLayout;
    header->setSpacing(10);
    title_ = exportLabel({}, Fonts::text(22, QFont::DemiBold));
    QFont titleFont = title_->font();
    titleFont.setLetterSpacing(QFont::AbsoluteSpacing, -0.4);
    title_->setFont(titleFont);
    header->addWidget(title_);
    header->addStretch(1);
    close_ = new KitButton(IconButtonStyle{28, false});
    close_->setSymbol(QStringLiteral("xmark"));
    close_->setToolTip(QStringLiteral("Close export"));
    close_->setAccessibleName(QStringLiteral("Close export"));
    connect(close_, &QAbstractButton::clicked, this, [this] { dismiss(); });
    header->addWidget(close_);
    frame->addLayout(header);
    frame->addSpacing(21);

    auto* body = new QHBoxLayout;
    body->setSpacing(24);
    left_ = new QStackedWidget;
    left_->setFixedWidth(336);
    previewPage_ = new QWidget;
    QVBoxLayout* preview = BareLayout::column(previewPage_, 13);
    preview->addWidget(new ExportPreview(model, hub));
    auto* sizeRow = new QHBoxLayout;
    sizeText_ = new TabularLabel({}, 12, QFont::Medium, Theme::muted);
    estimate_ = new TabularLabel({}, 12, QFont::Medium, Theme::muted);
    sizeRow->addWidget(sizeText_);
    sizeRow->addStretch(1);
    sizeRow->addWidget(estimate_);
    preview->addLayout(sizeRow);
    // The picker holds no copy of the choice: it reads the sizing from the model and writes it
    // back there. Both callbacks allow for a model that is already gone.
    framing_ = new FramingPicker({[this] { return model_ ? model_->settings().sizing : FrameSizing::follow; },
        [this](FrameSizing sizing) {
            if (model_)
                model_->style<StyleField::sizing>().set(sizing);
        }});
    preview->addWidget(framing_, 0, Qt::AlignLeft);
    notice_ = exportLabel({}, Fonts::text(12.5));
    notice_->setWordWrap(true);
    preview->addWidget(notice_);
    preview->addStretch(1);
    left_->addWidget(previewPage_);
    body->addWidget(left_, 0, Qt::AlignTop);

    right_ = new QStackedWidget;
    right_->setFixedWidth(328);
    auto* settingsPage = new QWidget;
    QVBoxLayout* settings = BareLayout::column(settingsPage, 0);
    settings_ = new ExportSettingsRows(model, hub);
    settings->addWidget(settings_);
    settings->addStretch(1);
    // Has to be the first page of right_, because refresh() selects by index: 0 for the settings,
    // 1 for the share panel.
    right_->addWidget(settingsPage);
    body->addWidget(right_, 0, Qt::AlignTop);
    auto* bodyBox = new QWidget;
    bodyBox->setMinimumHeight(326);
    bodyBox->setLayout(body);
    body->setContentsMargins(0, 0, 0, 0);
    frame->addWidget(bodyBox);
    frame->addSpacing(16);

    footer_ = new ExportFooter(*this, model, hub);
    frame->addWidget(footer_);

    // Set before the first refresh(), so that a file already saved when the popover opens is not
    // taken for a new one.
    savedFile_ = savedFile(model.exportState());
    hub_.watch(this,
        {{P::exportState, P::savedFormat, P::exportSettings, P::script, P::recording, P::voice, P::settings}, {}},
        [this] { refresh(); });
    refresh();
}

// Can run any number of times in the same state. Within it, showSaved() must come before the
// stacks are switched, since the pages for a finished export may not exist until then.
void ExportPopover::refresh()
{
    if (!model_)
        return;
    VudovaModel& model = *model_;
    const ExportState& state = model.exportState();
    const bool done = state.kind == Kind::done;
    title_->setText(done ? QStringLiteral("Your video is ready") : QStringLiteral("Export video"));
    // Disabled during an export, which leaves the footer's cancel button as the control for it.
    close_->setEnabled(state.kind != Kind::exporting);
    // The page remembers its file in a property. Without the comparison, every change seen while
    // done would rebuild the page and restart its movie widget.
    if (done && (!savedPage_ || savedPage_->property("file").toUrl() != state.url))
        showSaved(state.url);
    left_->setCurrentWidget(done ? savedPage_ : previewPage_);
    right_->setCurrentIndex(done ? 1 : 0);
    settings_->setEnabled(state.kind != Kind::exporting);

    framing_->setVisible(model.recordingAspectMismatch());
    framing_->refresh();
    const ExportSettings& settings = model.exportSettings();
    const AspectRatio aspect = model.script().aspectRatio;
    // An empty project lasts nothing and makes no file worth estimating.
    const bool empty = model.script().steps.empty();
    sizeText_->setText(ExportTexts::sizeText(settings, aspect) + QString::fromUtf8(" · ")
        + Format::timecode(empty ? 0 : model.duration()));
    estimate_->setText(empty ? QString() : ExportTexts::estimate(settings, aspect, model.duration()));
    const std::optional<ExportTexts::Notice> notice = ExportTexts::notice(
        model.recording().has_value(), settings.format, !model.voiceConflicts().empty(), model.settings().voiceEnabled);
    notice_->setVisible(notice.has_value());
    if (notice) {
        notice_->setText(notice->text);
        tint(*notice_, notice->colour);
    }

    // A new saved file after a "Save & share on X" export goes to X once.
    const QUrl saved = savedFile(state);
    // Leaving the done state makes `saved` empty, so exporting to the same path again still counts
    // as new: a.mp4, then empty, then a.mp4. Both members are updated before shareOnX(), so a
    // refresh arriving during it cannot share twice.
    if (saved != savedFile_) {
        savedFile_ = saved;
        if (!saved.isEmpty() && openXOnSave_) {
            openXOnSave_ = false;
            shareOnX(saved);
        }
    }
}

// Replaces the saved movie page and the share panel together, so both refer to the same file. It
// uses model_ unchecked; refresh() has tested it before calling.
void ExportPopover::showSaved(const QUrl& file)
{
    if (savedPage_) {
        // removeWidget() only takes the page out of the stack, so it must be deleted separately.
        // deleteLater() lets a handler still running in the old page finish first.
        left_->removeWidget(savedPage_);
        savedPage_->deleteLater();
    }
    if (share_) {
        right_->removeWidget(share_);
        share_->deleteLater();
    }
    savedPage_ = new QWidget;
    savedPage_->setProperty("file", file);
    QVBoxLayout* column = BareLayout::column(savedPage_, 13);
    const QPointer<VudovaModel> model = model_;
    // The audio engine is looked up through a guarded pointer each time it is asked for, which
    // gives null once the model is gone.
    column->addWidget(new SavedMovie(
        file, model_->savedFormat(), [model] { return model ? model->audioEngine() : nullptr; }, isolated_));
    auto* name = new QHBoxLayout;
    name->setSpacing(7);
    name->addWidget(symbolLabel(QStringLiteral("checkmark.circle.fill"), 15, Theme::voice));
    QLabel* fileName = exportLabel({}, Fonts::text(13, QFont::Medium));
    const QString fullName = QFileInfo(file.toLocalFile()).fileName();
    // The page is 336 wide; the 15 pixel symbol and the spacing of 7 take 22, leaving 314 for the
    // name. Eliding in the middle keeps the extension visible, and the tooltip has the whole name.
    fileName->setText(fileName->fontMetrics().elidedText(fullName, Qt::ElideMiddle, 336 - 22));
    fileName->setToolTip(fullName);
    name->addWidget(fileName, 1);
    column->addLayout(name);
    auto* show = new KitButton(QuietButtonStyle{32}, Wording::adapt(QStringLiteral("Show in Finder")));
    show->setSymbol(QStringLiteral("folder"));
    show->setAccessibleName(show->label());
    connect(show, &QAbstractButton::clicked, this, [this, file] { reveal(file); });
    column->addWidget(show, 0, Qt::AlignLeft);
    column->addStretch(1);
    left_->addWidget(savedPage_);
    share_ = new SharePanel(*this, file);
    right_->addWidget(share_);
}

// Only asks the model to stop showing the export; the popover does not hide or delete itself here.
void ExportPopover::dismiss()
{
    if (model_)
        model_->setShowExport(false);
}

void ExportPopover::exportAgain()
{
    if (!model_)
        return;
    // A running export keeps its state. Any other one returns to idle, which brings back the
    // preview and settings pages at the next refresh.
    if (model_->exportState().kind != Kind::exporting)
        model_->setExportState(ExportState::idle());
    copied_ = false;
    shareError_.reset();
    shareChanged();
    hub_.markDirty(this);
}

// Starts an export once the user has picked a file; `share` also opens X when that file is
// written. Cancelling the dialog changes nothing, as the members are set only after a choice.
// Format and name are copied beforehand, so the dialog's label, its filter and the extension agree
// even if the settings change while it is open.
void ExportPopover::chooseDestination(bool share)
{
    if (!model_ || !model_->dialogs())
        return;
    const FileFormat format = model_->exportSettings().format;
    const QString name = ExportTexts::proposedName(model_->title(), format);
    dialog_.start([this, share, format, name](std::stop_token token) -> QCoro::Task<void> {
        // g++ 12 cannot keep a braced list alive across co_await: the filters are named first.
        const QStringList filters{ExportTexts::fileFilter(format)};
        const std::optional<QString> chosen
            = co_await model_->dialogs()->chooseDestination(ExportTexts::exportLabel(format), name, filters);
        // The model may have gone away while the dialog was open, so it is tested again after the
        // wait.
        if (token.stop_requested() || !chosen || !model_)
            co_return;
        const QString extension = format == FileFormat::gif ? QStringLiteral(".gif") : QStringLiteral(".mp4");
        // Ignores case when looking for the extension: "clip" becomes "clip.mp4" and "Clip.MP4"
        // stays, while "clip.mov" becomes "clip.mov.mp4".
        const QString path = chosen->endsWith(extension, Qt::CaseInsensitive) ? *chosen : *chosen + extension;
        copied_ = false;
        // Must be set before exportTo(), since refresh() reads it when the file is done. Assigning
        // it for both kinds of export also clears a wish left from an earlier one.
        openXOnSave_ = share;
        shareChanged();
        model_->exportTo(QUrl::fromLocalFile(path), false);
    });
}

void ExportPopover::shareOnX(const QUrl& file)
{
    if (isolated_)
        return;
    if (!exists(file)) {
        setShareError(fileMoved);
        return;
    }
    // The address opened below carries no video, so the file is shown in its folder for the user
    // to attach.
    desktop_.reveal(file.toLocalFile());
    if (!desktop_.openUrl(QUrl(QStringLiteral("https://x.com/intent/tweet"))))
        setShareError(QString::fromUtf8("Couldn’t open X. Attach the saved file in your browser."));
}

void ExportPopover::copy(const QUrl& file)
{
    if (!exists(file)) {
        setShareError(fileMoved);
        return;
    }
    // Stored before setShareError(), whose refresh of the share panel should already find the new
    // result. Success passes no error and so clears an earlier message.
    copied_ = desktop_.copyFile(file.toLocalFile());
    setShareError(copied_
            ? std::nullopt
            : std::optional(Wording::adapt(QString::fromUtf8("Couldn’t copy the file. Try Show in Finder."))));
}

void ExportPopover::openWith(const QUrl& file)
{
    if (isolated_)
        return;
    // The file is tested at the time of the click, because it can be moved or deleted while the
    // popover stays open.
    if (!exists(file))
        setShareError(fileMoved);
    else if (!desktop_.openWith(file.toLocalFile()))
        setShareError(Wording::adapt(QString::fromUtf8("Couldn’t share the file. Try Show in Finder.")));
}

void ExportPopover::email(const QUrl& file)
{
    if (isolated_)
        return;
    if (!exists(file))
        setShareError(fileMoved);
    else if (!desktop_.email(file.toLocalFile()))
        setShareError(Wording::adapt(QString::fromUtf8("Couldn’t share the file. Try Show in Finder.")));
}

void ExportPopover::reveal(const QUrl& file)
{
    if (isolated_)
        return;
    if (!exists(file))
        setShareError(fileMoved);
    else
        desktop_.reveal(file.toLocalFile());
}

// Passing no value removes the message. The panel is refreshed in either case.
void ExportPopover::setShareError(std::optional<QString> error)
{
    shareError_ = std::move(error);
    shareChanged();
}

void ExportPopover::shareChanged()
{
    // There is no share panel until the first file has been saved, and callers such as
    // chooseDestination() can run before that.
    if (share_)
        share_->refresh();
}

// Calls the new hook at once with the current button, so the caller need not ask for it
// separately. The hook must accept null, which means that Return has no button.
void ExportPopover::setDefaultHook(std::function<void(QAbstractButton*)> hook)
{
    defaultHook_ = std::move(hook);
    defaultChanged();
}

void ExportPopover::defaultChanged()
{
    // The footer calls this from its own constructor and after each of its refreshes, so either
    // the hook or the footer may still be absent.
    if (defaultHook_ && footer_)
        defaultHook_(footer_->defaultButton());
}

} // namespace kestrava
