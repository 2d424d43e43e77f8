/*
 * Builds the form that edits one step of the script, which is looked up by id on each access
 * instead of being held by pointer. User input runs through a control's callback into edit(), or
 * into setNarration() for the voiceover, and the editor is then marked dirty on the hub. The hub
 * calls back refresh(), which it also does when the script or recording property changes, and
 * refresh() writes the model's values into the controls. A new control therefore needs both a path
 * into the model and a line in refresh().
 */
#include "panels/script/StepEditor.h"

#include "editor/VudovaModel.h"
#include "panels/script/SceneLine.h"
#include "panels/script/ScrollDistance.h"
#include "panels/script/StepField.h"
#include "panels/script/SymbolMark.h"
#include "panels/script/TextLabel.h"
#include "shell/Theme.h"
#include "shell/kit/ActionSymbol.h"
#include "shell/kit/Fonts.h"
#include "shell/kit/Hairline.h"
#include "shell/kit/KitButton.h"
#include "shell/kit/RefreshHub.h"
#include "shell/kit/Slider.h"
#include "shell/kit/Symbols.h"

#include <QComboBox>
#include <QHBoxLayout>
#include <QPainter>
#include <QSignalBlocker>
#include <QVBoxLayout>

#include <algorithm>

namespace kestrava {

namespace {

// Bounds in seconds, applied by shorter() and longer() behind the minus and plus buttons.
constexpr double minimumDuration = 0.5;
constexpr double maximumDuration = 3600;

// The picker's rows. refresh() selects a row by int(kind), so each entry must stand at the index
// equal to its enum value; a kind added or moved in the enum needs the same place here.
const StepAction::Kind kinds[] = {StepAction::Kind::navigate, StepAction::Kind::hover, StepAction::Kind::click,
    StepAction::Kind::type, StepAction::Kind::scroll, StepAction::Kind::wait, StepAction::Kind::zoom};

// Indexes the JSON name table by enum value and capitalises the first letter, so a name "scroll"
// would read "Scroll". No length goes to fromUtf8, so it reads up to the terminating null.
QString kindLabel(StepAction::Kind kind)
{
    const QString name = QString::fromUtf8(JsonEnumNames<StepAction::Kind>::names[std::size_t(kind)].second.data());
    return name.left(1).toUpper() + name.mid(1);
}

// The duration's box: the minus and plus buttons around the time on a card.
class DurationBox : public QWidget {
protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        painter.setPen(Qt::NoPen);
        painter.setBrush(Theme::card());
        painter.drawRoundedRect(QRectF(rect()), 7, 7);
    }
};

// The help text doubles as the accessible name, since the button has only a symbol. The button has
// no parent until the caller adds it to a layout.
KitButton* iconButton(const QString& symbol, const QString& help)
{
    auto* button = new KitButton(IconButtonStyle{26, false});
    button->setSymbol(symbol);
    button->setToolTip(help);
    button->setAccessibleName(help);
    return button;
}

} // namespace

// refresh() shows the fields listed here and hides the others. Navigate and wait give an empty
// list, which leaves just the shared controls such as duration and caption. The switch has no
// default, so a compiler can warn about a kind left out.
std::vector<StepEditor::Field> StepEditor::fields(StepAction::Kind kind)
{
    switch (kind) {
    case StepAction::Kind::hover:
    case StepAction::Kind::click:
        return {Field::target};
    case StepAction::Kind::type:
        return {Field::target, Field::typedText};
    case StepAction::Kind::scroll:
        return {Field::scrollDistance};
    case StepAction::Kind::zoom:
        return {Field::zoomScale, Field::target};
    case StepAction::Kind::navigate:
    case StepAction::Kind::wait:
        break;
    }
    return {};
}

QString StepEditor::targetLabel(StepAction::Kind kind)
{
    return kind == StepAction::Kind::zoom ? QStringLiteral("Target (optional)") : QStringLiteral("Target");
}

// Rebuilds the action around the new target and carries the rest over: Type{"#a", "hi"} with "#b"
// becomes Type{"#b", "hi"}. Hover and click keep even an empty text, while a zoom turns it into no
// target. Other kinds come back unchanged.
StepAction StepEditor::withTarget(const StepAction& action, const QString& text)
{
    if (action.is<StepAction::Hover>())
        return StepAction::Hover{text};
    if (action.is<StepAction::Click>())
        return StepAction::Click{text};
    if (const auto* type = action.as<StepAction::Type>())
        return StepAction::Type{text, type->text};
    if (const auto* zoom = action.as<StepAction::Zoom>())
        return StepAction::Zoom{zoom->scale, text.isEmpty() ? std::nullopt : std::optional<QString>(text)};
    return action;
}

// 3 gives 2.5, while 0.8 would give 0.3 and so returns 0.5.
double StepEditor::shorter(double duration)
{
    const double next = duration - 0.5;
    return next <= minimumDuration ? minimumDuration : next;
}

// 3 gives 3.5, while 3599.8 would give 3600.3 and so returns 3600.
double StepEditor::longer(double duration)
{
    const double next = duration + 0.5;
    return next > maximumDuration ? maximumDuration : next;
}

// `inlined` sets the widths here and later decides how closeEditor() closes; `dismiss` is used
// only when the editor is not inline.
StepEditor::StepEditor(
    VudovaModel& model, RefreshHub& hub, const QUuid& id, bool inlined, std::function<void()> dismiss, QWidget* parent)
    : QWidget(parent)
    , model_(&model)
    , hub_(hub)
    , id_(id)
    , inline_(inlined)
    , dismiss_(std::move(dismiss))
{
    setObjectName(QStringLiteral("stepEditor"));
    // Inline the editor takes the scene inspector's width; in a popover its own.
    if (!inlined)
        setFixedWidth(334);
    auto* outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    // The controls sit in this inner widget so that refresh() can hide them together when the step
    // is gone, while the editor widget itself stays in its host.
    content_ = new QWidget;
    outer->addWidget(content_);
    auto* column = new QVBoxLayout(content_);
    column->setContentsMargins(16, 16, 16, 16);
    column->setSpacing(14);

    auto* header = new QHBoxLayout;
    header->setSpacing(6);
    kindSymbol_ = new SymbolMark(QStringLiteral("globe"), int(Symbols::side(15)), Theme::text);
    auto* title = new TextLabel(Fonts::text(15, QFont::DemiBold), Theme::text);
    title->setText(QStringLiteral("Scene"));
    close_ = iconButton(QStringLiteral("xmark"), QStringLiteral("Close editor"));
    header->addWidget(kindSymbol_);
    header->addWidget(title);
    header->addStretch(1);
    header->addWidget(close_);
    column->addLayout(header);

    auto* actionRow = new QHBoxLayout;
    actionRow->setSpacing(6);
    picker_ = new QComboBox;
    picker_->setAccessibleName(QStringLiteral("Action"));
    picker_->setFixedWidth(inlined ? 115 : 132);
    for (StepAction::Kind kind : kinds)
        picker_->addItem(kindLabel(kind), int(kind));
    // Takes the picker's place when the script has a capture; refresh() shows one or the other.
    recorded_ = new QWidget;
    auto* recordedRow = new QHBoxLayout(recorded_);
    recordedRow->setContentsMargins(0, 0, 0, 0);
    recordedRow->setSpacing(5);
    recordedRow->addWidget(new SymbolMark(QStringLiteral("video"), int(Symbols::side(13)), Theme::muted));
    auto* recordedText = new TextLabel(Fonts::text(13, QFont::Medium), Theme::muted);
    recordedText->setText(QStringLiteral("Recorded"));
    recordedRow->addWidget(recordedText);
    actionRow->addWidget(picker_);
    actionRow->addWidget(recorded_);
    actionRow->addStretch(1);
    auto* box = new DurationBox;
    auto* boxRow = new QHBoxLayout(box);
    boxRow->setContentsMargins(0, 0, 0, 0);
    boxRow->setSpacing(3);
    minus_ = iconButton(QStringLiteral("minus"), QStringLiteral("Shorten by half a second"));
    duration_ = new TextLabel(Fonts::mono(12), Theme::text);
    duration_->setAlignment(Qt::AlignCenter);
    duration_->setFixedWidth(48);
    plus_ = iconButton(QStringLiteral("plus"), QStringLiteral("Extend by half a second"));
    boxRow->addWidget(minus_);
    boxRow->addWidget(duration_);
    boxRow->addWidget(plus_);
    actionRow->addWidget(box);
    column->addLayout(actionRow);

    zoomRow_ = new QWidget;
    auto* zoomLine = new QHBoxLayout(zoomRow_);
    zoomLine->setContentsMargins(0, 0, 0, 0);
    zoomLine->setSpacing(8);
    zoom_ = new Slider(1.0, 2.5, 0.1);
    zoom_->setAccessibleName(QStringLiteral("Zoom scale"));
    zoomText_ = new TextLabel(Fonts::mono(12), Theme::text);
    zoomLine->addWidget(zoom_, 1);
    zoomLine->addWidget(zoomText_);
    column->addWidget(zoomRow_);
    target_
        = new StepField(QStringLiteral("Target"), QStringLiteral("Text or CSS selector"), [this](const QString& text) {
              edit(true, [&](DemoStep& step) { step.action = withTarget(step.action, text); });
          });
    typed_ = new StepField(QStringLiteral("Text to type"), QStringLiteral("Enter text"), [this](const QString& text) {
        edit(true, [&](DemoStep& step) {
            // The step is checked again when the mutation runs, so text never turns another kind
            // into a typing action. The present target is carried over.
            if (step.action.is<StepAction::Type>())
                step.action = StepAction::Type{step.action.target().value_or(QString()), text};
        });
    });
    scroll_ = new StepField(QStringLiteral("Scroll distance"), QStringLiteral("Pixels, negative to scroll up"),
        [this](const QString& text) { scrollTyped(text); });
    // Kind fields in their order; the zoom row comes first for a zoom.
    column->addWidget(target_);
    column->addWidget(typed_);
    column->addWidget(scroll_);
    note_ = new TextLabel(Fonts::text(12), Theme::muted);
    note_->setWordWrap(true);
    column->addWidget(note_);
    column->addWidget(new Hairline);
    caption_ = new StepField(QStringLiteral("Caption"), QStringLiteral("On-screen text"), [this](const QString& text) {
        // An emptied field is stored as no caption, and refresh() shows no caption as an empty
        // field, so the two agree.
        edit(false,
            [&](DemoStep& step) { step.caption = text.isEmpty() ? std::nullopt : std::optional<QString>(text); });
    });
    voiceover_ = new StepField(
        QStringLiteral("Voiceover"), QStringLiteral("What the narrator says"), [this](const QString& text) {
            // Narration has its own call on the model and bypasses edit(), so the null check and
            // the dirty mark are repeated here.
            if (model_)
                model_->setNarration(id_, text);
            hub_.markDirty(this);
        });
    column->addWidget(caption_);
    column->addWidget(voiceover_);

    auto* bottom = new QHBoxLayout;
    delete_ = new KitButton(PlainButtonStyle{Theme::danger}, QStringLiteral("Delete scene"));
    delete_->setSymbol(QStringLiteral("trash"), Theme::danger);
    delete_->setFont(Fonts::text(12));
    delete_->setAccessibleName(QStringLiteral("Delete scene"));
    done_ = new KitButton(QuietButtonStyle{30}, QStringLiteral("Done"));
    done_->setAccessibleName(QStringLiteral("Done"));
    bottom->addWidget(delete_);
    bottom->addStretch(1);
    bottom->addWidget(done_);
    column->addLayout(bottom);
    // A taller inspector leaves its room below the column.
    column->addStretch(1);

    // Close and Done do the same thing: each change has already gone to the model, so there is
    // nothing left to save or discard.
    connect(close_, &QAbstractButton::clicked, this, &StepEditor::closeEditor);
    connect(done_, &QAbstractButton::clicked, this, &StepEditor::closeEditor);
    connect(delete_, &QAbstractButton::clicked, this, &StepEditor::deleteScene);
    connect(minus_, &QAbstractButton::clicked, this,
        [this] { edit(true, [](DemoStep& step) { step.duration = shorter(step.duration); }); });
    connect(plus_, &QAbstractButton::clicked, this,
        [this] { edit(true, [](DemoStep& step) { step.duration = longer(step.duration); }); });
    // Qt emits activated only for a choice made by the user, so setting the index in refresh()
    // does not come back as an edit.
    connect(picker_, &QComboBox::activated, this, [this](int index) {
        const auto kind = StepAction::Kind(picker_->itemData(index).toInt());
        edit(true, [kind](DemoStep& step) { step.setKind(kind); });
    });
    connect(zoom_, &Slider::edited, this, [this](double scale) {
        edit(true, [scale](DemoStep& step) {
            if (const auto* zoom = step.action.as<StepAction::Zoom>())
                step.action = StepAction::Zoom{scale, zoom->target};
        });
    });
    // Leaving the scroll field shows the stored distance whole.
    connect(&scroll_->editor(), &LineEditor::focusLeft, this, [this] { hub_.markDirty(this); });

    using P = EditorProperty;
    hub.watch(this, {{P::script, P::recording}}, [this] { refresh(); });
    // The first fill must come last, because refresh() touches nearly all the controls created
    // above.
    refresh();
}

// Null when the model has been destroyed or no step has this id. The pointer leads into the
// model's own list, so use it at once and do not keep it across a change to the script.
const DemoStep* StepEditor::step() const
{
    if (!model_)
        return nullptr;
    const auto& steps = model_->script().steps;
    const auto found = std::find_if(steps.begin(), steps.end(), [&](const DemoStep& s) { return s.id == id_; });
    return found == steps.end() ? nullptr : &*found;
}

// isHidden() reports the flag set by refresh() even while the editor itself is not on screen,
// where isVisible() would be false.
bool StepEditor::showsRecorded() const
{
    return !recorded_->isHidden();
}

// The one way from the controls to model_->update(). Several mutations capture their text by
// reference, so they are valid only during this call and must not be stored. `structural` is
// passed on as given; only the caption edit sends false.
void StepEditor::edit(bool structural, const std::function<void(DemoStep&)>& mutation)
{
    if (model_)
        model_->update(id_, structural, mutation);
    // A refused edit shows the model's value again.
    hub_.markDirty(this);
}

// Text that does not read as a distance leaves the action alone and only asks for a refresh, so a
// half-typed number does not overwrite the stored one.
void StepEditor::scrollTyped(const QString& text)
{
    if (const std::optional<double> distance = ScrollDistance::read(text))
        edit(true, [&](DemoStep& step) { step.action = StepAction::Scroll{*distance}; });
    else
        hub_.markDirty(this);
}

// Inline, the model closes the tools; elsewhere the host's callback does it, and an empty callback
// means nothing happens.
void StepEditor::closeEditor()
{
    if (inline_) {
        if (model_)
            model_->closeTools();
    } else if (dismiss_) {
        dismiss_();
    }
}

// Works from local copies of the model pointer and id, because no member may be read after
// closeEditor(). The copy is a QPointer, so it turns null if the model goes away during closing.
void StepEditor::deleteScene()
{
    const QPointer<VudovaModel> model = model_;
    const QUuid id = id_;
    // Closing may destroy the editor.
    closeEditor();
    if (model)
        model->deleteStep(id);
}

// Copies the model into the controls and changes nothing in the model. `current` points into the
// script's steps, so nothing called from here may edit the script.
void StepEditor::refresh()
{
    const DemoStep* current = step();
    content_->setVisible(current != nullptr);
    if (!current)
        return;
    const VudovaModel& model = *model_;
    const StepAction::Kind kind = current->action.kind();
    const bool captured = model.script().capture.has_value();
    kindSymbol_->setSymbol(ActionSymbol::of(kind));
    picker_->setVisible(!captured);
    recorded_->setVisible(captured);
    // Relies on picker rows being in enum order. An unchanged index is left alone.
    if (picker_->currentIndex() != int(kind)) {
        const QSignalBlocker blocker(picker_);
        picker_->setCurrentIndex(int(kind));
    }
    duration_->display(SceneLine::duration(current->duration));

    // Only membership in the list counts here; the order on screen was fixed when the constructor
    // filled the column.
    const std::vector<Field> shown = fields(kind);
    const auto has = [&](Field field) { return std::find(shown.begin(), shown.end(), field) != shown.end(); };
    target_->setVisible(has(Field::target));
    typed_->setVisible(has(Field::typedText));
    scroll_->setVisible(has(Field::scrollDistance));
    zoomRow_->setVisible(has(Field::zoomScale));
    target_->setLabel(targetLabel(kind));
    // A kind or step without a target gives an empty text, so a hidden field does not keep the
    // target of an earlier kind.
    target_->sync(current->action.target().value_or(QString()));
    if (const auto* type = current->action.as<StepAction::Type>())
        typed_->sync(type->text);
    if (const auto* scroll = current->action.as<StepAction::Scroll>()) {
        LineEditor& field = scroll_->editor();
        // The typed text and the focus go in beside the stored distance, so what is shown can
        // depend on whether the user is still typing. This is why losing focus marks the editor
        // dirty.
        field.sync(ScrollDistance::shown(field.toPlainText(), field.hasFocus(), scroll->deltaY));
    }
    if (const auto* zoom = current->action.as<StepAction::Zoom>()) {
        zoom_->sync(zoom->scale);
        // One decimal matches the 0.1 given to the slider, so 1.5 reads "1.5×".
        zoomText_->display(QString::asprintf("%.1f", zoom->scale) + QString::fromUtf8("×"));
    }

    // The note needs a recording; a capture only chooses its wording.
    note_->setVisible(model.recording().has_value());
    note_->display(captured
            ? QStringLiteral("Adjust the speed here, or drag an edge in the timeline to trim the scene.")
            : QStringLiteral("Timing changes keep your take. Run the scenes again after changing a "
                             "browser action."));
    caption_->sync(current->caption.value_or(QString()));
    voiceover_->sync(current->narration.value_or(QString()));
}

} // namespace kestrava
