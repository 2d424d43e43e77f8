/*
 * Shows the effects of the selected step and turns button and picker actions into model calls.
 * Those calls change the model, and refresh(), run by the hub when a watched property changes,
 * rebuilds the view from it. Indexes in the two pickers match the order of the steps and of the
 * step's effects, which the handlers rely on. The panel's own state is the editor and the ID of
 * the effect it was made for, and these two are set and cleared together.
 */
#include "panels/style/EffectsPanel.h"

#include "editor/VudovaModel.h"
#include "panels/style/CardFrame.h"
#include "panels/style/EffectChoices.h"
#include "panels/style/EffectEditor.h"
#include "panels/style/EffectPrompt.h"
#include "shell/Theme.h"
#include "shell/kit/Fonts.h"
#include "shell/kit/Hairline.h"
#include "shell/kit/KitButton.h"
#include "shell/kit/KitLabel.h"
#include "shell/kit/Mnemonic.h"
#include "shell/kit/PanelScroll.h"
#include "shell/kit/RefreshHub.h"
#include "shell/kit/Symbols.h"

#include <QComboBox>
#include <QHBoxLayout>
#include <QPainter>
#include <QScrollArea>
#include <QSignalBlocker>
#include <QVBoxLayout>

#include <algorithm>

namespace kestrava {

namespace {

using P = EditorProperty;

// Indexed by the number of the effect kind in AddButton::paintEvent(), so the order must follow
// the enumerators and each kind needs an entry.
constexpr const char* symbols[] = {"tag", "textformat", "arrow.down.right", "circle.dotted", "rectangle"};

// Sets the picker's entries when they differ and selects `current`, without reporting either.
void syncPicker(QComboBox& picker, const QStringList& entries, int current)
{
    const QSignalBlocker quiet(&picker);
    QStringList shown;
    for (int i = 0; i < picker.count(); ++i)
        shown << picker.itemText(i);
    // Refilling only on a difference keeps the list untouched on ordinary refreshes. Filling an
    // emptied combo box selects an entry by itself, so the index is compared afterwards.
    if (shown != entries) {
        picker.clear();
        picker.addItems(entries);
    }
    if (picker.currentIndex() != current)
        picker.setCurrentIndex(current);
}

} // namespace

// One add button: the kind's symbol over its caption on a card.
class EffectsPanel::AddButton : public QAbstractButton {
public:
    explicit AddButton(StepEffect::Kind kind)
        : kind_(kind)
    {
        // Qt buttons read an ampersand in their text as a shortcut mark, so the caption is stored
        // through Mnemonic::escaped and painted through Mnemonic::shown.
        setText(Mnemonic::escaped(EffectChoices::caption(kind)));
        setAccessibleName(EffectChoices::caption(kind));
        setToolTip(QStringLiteral("Add ") + EffectChoices::raw(kind));
        setFocusPolicy(Qt::TabFocus);
        setAttribute(Qt::WA_Hover);
        setMinimumHeight(50);
        setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
        setFont(Fonts::text(10, QFont::Medium));
    }

    QSize sizeHint() const override { return {48, 50}; }
    QSize minimumSizeHint() const override { return {30, 50}; }

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        p.setOpacity(isEnabled() ? 1 : 0.4);
        p.setPen(Qt::NoPen);
        p.setBrush(underMouse() && isEnabled() ? Theme::cardHover() : Theme::card());
        p.drawRoundedRect(QRectF(rect()), 7, 7);
        const double side = Symbols::side(15);
        const QFontMetricsF metrics(font());
        // Symbol, a gap of 6 and caption are centred as one block. In a height of 50 with a symbol
        // side of 18 and a text height of 12, the block is 36 high, starts at 7 and puts the
        // caption at 31.
        const double total = side + 6 + metrics.height();
        const double top = (height() - total) / 2;
        Symbols::paint(
            p, QRectF((width() - side) / 2, top, side, side), QString::fromUtf8(symbols[int(kind_)]), Theme::text());
        // The caption shrinks to 85 % at the most, then it is cut.
        QFont face = font();
        const double room = width() - 4;
        const double needed = metrics.horizontalAdvance(Mnemonic::shown(text()));
        // For a 10 pixel font and a room of 40, a caption 44 wide gives a factor of 0.909 and a
        // size of 9 after truncation. One 80 wide would need 0.5, is held at 0.85, and
        // elidedText() cuts the rest. The lower bound of 1 is there because setPixelSize() needs a
        // positive size.
        if (needed > room)
            face.setPixelSize(std::max(1, int(face.pixelSize() * std::max(0.85, room / needed))));
        p.setFont(face);
        p.setPen(Theme::text());
        const QRectF line(2, top + side + 6, width() - 4, metrics.height());
        p.drawText(line, Qt::AlignCenter,
            QFontMetricsF(face).elidedText(Mnemonic::shown(text()), Qt::ElideRight, line.width()));
    }

private:
    StepEffect::Kind kind_;
};

EffectsPanel::EffectsPanel(VudovaModel& model, RefreshHub& hub, QWidget* parent)
    : QWidget(parent)
    , model_(&model)
    , hub_(hub)
{
    const CardFrame frame = CardFrame::build(*this, QStringLiteral("Effects"), QStringLiteral("Close effects"));
    connect(frame.close, &QAbstractButton::clicked, this, [this] {
        if (model_)
            model_->setShowEffects(false);
    });
    close_ = frame.close;
    scroller_ = frame.scroller;
    content_ = new QWidget;
    auto* stack = new QVBoxLayout(content_);
    stack->setContentsMargins(16, 16, 16, 16);
    stack->setSpacing(14);
    empty_ = new KitLabel(QStringLiteral("Select a step to add an effect."), 12.5, QFont::Normal, Theme::muted);
    empty_->setWordWrap(true);
    stack->addWidget(empty_);

    selected_ = new QWidget;
    auto* rows = new QVBoxLayout(selected_);
    rows->setContentsMargins(0, 0, 0, 0);
    rows->setSpacing(14);
    steps_ = new QComboBox;
    steps_->setAccessibleName(QStringLiteral("Step"));
    steps_->setFont(Fonts::text(12.5));
    rows->addWidget(steps_);
    // The activated signal comes from a user's choice, not from setCurrentIndex(), so a refresh
    // cannot select a step. The index is checked against the current script, which may have
    // changed since the picker was filled.
    connect(steps_, &QComboBox::activated, this, [this](int index) {
        if (!model_ || index < 0 || std::size_t(index) >= model_->script().steps.size())
            return;
        model_->selectStep(model_->script().steps[std::size_t(index)].id);
    });

    auto* addArea = new QVBoxLayout;
    addArea->setSpacing(8);
    hint_ = new KitLabel(QString(), 12.5, QFont::Normal, Theme::muted);
    addArea->addWidget(hint_);
    auto* buttons = new QHBoxLayout;
    buttons->setSpacing(4);
    // adds_ is filled in the order of this table, and addButton() looks a button up by the number
    // of its kind, so the table must follow the enumerators.
    for (const auto& [kind, raw] : JsonEnumNames<StepEffect::Kind>::names) {
        auto* button = new AddButton(kind);
        connect(button, &QAbstractButton::clicked, this, [this, kind] { add(kind); });
        adds_.push_back(button);
        buttons->addWidget(button, 1);
    }
    addArea->addLayout(buttons);
    rows->addLayout(addArea);

    effectRow_ = new QWidget;
    auto* pick = new QHBoxLayout(effectRow_);
    pick->setContentsMargins(0, 0, 0, 0);
    pick->setSpacing(8);
    pick->addWidget(new KitLabel(QStringLiteral("Edit"), 12.5));
    effects_ = new QComboBox;
    effects_->setAccessibleName(QStringLiteral("Edit"));
    effects_->setFont(Fonts::text(12.5));
    pick->addWidget(effects_, 1);
    auto* remove = new KitButton(IconButtonStyle{26, false});
    remove->setSymbol(QStringLiteral("trash"));
    remove->setToolTip(QStringLiteral("Remove effect"));
    remove->setAccessibleName(QStringLiteral("Remove effect"));
    remove_ = remove;
    pick->addWidget(remove);
    rows->addWidget(effectRow_);
    connect(effects_, &QComboBox::activated, this, &EffectsPanel::choose);
    connect(remove_, &QAbstractButton::clicked, this, &EffectsPanel::remove);
    stack->addWidget(selected_);
    stack->addStretch(1);
    PanelScroll::setContent(*scroller_, content_);

    frame.column->addWidget(new Hairline);
    prompt_ = new EffectPrompt(model, hub);
    frame.column->addWidget(prompt_);

    // These are the model values refresh() depends on here. The prompt area registers its own
    // watch.
    hub.watch(this, {{P::script, P::selectedStepID, P::activeEffectID}, {EditorDerived::scriptLocked}},
        [this] { refresh(); });
    // Fills the view for the first time, after the widgets it touches have been created.
    refresh();
}

QLabel& EffectsPanel::hint() const
{
    return *hint_;
}

QAbstractButton& EffectsPanel::addButton(StepEffect::Kind kind) const
{
    return *adds_.at(std::size_t(kind));
}

// Adds a default effect to the step on show, then selects that step and makes the new effect
// active, so that its editor opens. The step's ID is copied first because addEffect() changes the
// script it is read from. Without a step to show, nothing happens.
void EffectsPanel::add(StepEffect::Kind kind)
{
    if (!model_)
        return;
    const std::optional<std::size_t> index = EffectChoices::step(model_->script(), model_->selectedStepID());
    if (!index)
        return;
    const QUuid step = model_->script().steps[*index].id;
    const StepEffect effect = StepEffect::defaults(kind);
    model_->addEffect(step, effect);
    model_->selectStep(step);
    model_->setActiveEffectID(effect.id);
    hub_.markDirty(this);
}

// Makes the picked effect active and moves the playhead to where it begins. An index beyond the
// step's current effects is ignored.
void EffectsPanel::choose(int index)
{
    if (!model_)
        return;
    const DemoScript& script = model_->script();
    const std::optional<std::size_t> at = EffectChoices::step(script, model_->selectedStepID());
    if (!at || index < 0 || std::size_t(index) >= script.steps[*at].effects.size())
        return;
    // A copy, so that the reference to the effect taken from it stays valid through the model
    // calls below.
    const DemoStep step = script.steps[*at];
    const StepEffect& effect = step.effects[std::size_t(index)];
    model_->setActiveEffectID(effect.id);
    // Playback would otherwise run on past the position sought next.
    if (model_->isPlaying())
        model_->pause();
    // An effect's start is a fraction of its step's duration. For a step that begins at 12 and
    // lasts 4, a start of 0.25 seeks to 13.
    model_->seek(script.startTimes().at(*at) + effect.start * step.duration);
}

void EffectsPanel::remove()
{
    if (!model_)
        return;
    const DemoScript& script = model_->script();
    const std::optional<std::size_t> at = EffectChoices::step(script, model_->selectedStepID());
    if (!at)
        return;
    const DemoStep& step = script.steps[*at];
    // Uses the same choice as refresh(), so the effect removed is the one in the picker even when
    // the active ID does not name it.
    const std::optional<std::size_t> shown = EffectChoices::shown(step, model_->activeEffectID());
    if (!shown)
        return;
    // Copied because erasing moves the elements of the vector, and a reference into it would
    // change during the comparison.
    const QUuid id = step.effects[*shown].id;
    model_->editEffects(step.id, [&](std::vector<StepEffect>& effects) {
        std::erase_if(effects, [&](const StepEffect& effect) { return effect.id == id; });
    });
    // With no active ID, EffectChoices::shown() decides at the next refresh which remaining
    // effect, if any, appears.
    model_->setActiveEffectID(std::nullopt);
}

// Settles on one of three views: no step, which shows only the empty text; a step without an
// effect to show, which keeps the add buttons but hides the effect row; or a step with an effect
// and its editor. Both early returns drop the editor, so none stays behind for an effect no longer
// on show.
void EffectsPanel::refresh()
{
    if (!model_)
        return;
    const VudovaModel& model = *model_;
    content_->setEnabled(!model.scriptLocked());
    const DemoScript& script = model.script();
    const std::optional<std::size_t> at = EffectChoices::step(script, model.selectedStepID());
    empty_->setVisible(!at);
    selected_->setVisible(at.has_value());
    if (!at) {
        delete editor_;
        editor_ = nullptr;
        editing_.reset();
        return;
    }
    const DemoStep& step = script.steps[*at];
    QStringList entries;
    // One entry per step in script order, so that the picker's index is also the step's index.
    for (std::size_t i = 0; i < script.steps.size(); ++i)
        entries << EffectChoices::stepEntry(i, script.steps[i]);
    syncPicker(*steps_, entries, int(*at));
    hint_->sync(EffectChoices::hint(step));
    for (AddButton* button : adds_)
        button->setEnabled(EffectChoices::hasRoom(step));

    const std::optional<std::size_t> shown = EffectChoices::shown(step, model.activeEffectID());
    effectRow_->setVisible(shown.has_value());
    if (!shown) {
        delete editor_;
        editor_ = nullptr;
        editing_.reset();
        return;
    }
    QStringList kinds;
    for (std::size_t i = 0; i < step.effects.size(); ++i)
        kinds << EffectChoices::effectEntry(i, step.effects[i]);
    syncPicker(*effects_, kinds, int(*shown));
    const StepEffect& effect = step.effects[*shown];
    const double start = script.startTimes().at(*at);
    // Another effect on show gets an editor of its own.
    if (editing_ != effect.id) {
        delete editor_;
        editor_ = new EffectEditor(*model_, effect, step, start);
        editing_ = effect.id;
        // The constructor gave selected_ a QVBoxLayout, which is what makes this cast valid. The
        // editor lands below the effect row.
        static_cast<QVBoxLayout*>(selected_->layout())->addWidget(editor_);
    } else {
        editor_->refresh(effect, step, start);
    }
}

void EffectsPanel::showEvent(QShowEvent* event)
{
    QWidget::showEvent(event);
    // The prompt area may have been left open or closed by hand; each showing decides afresh from
    // the model.
    prompt_->reopen();
}

void EffectsPanel::paintEvent(QPaintEvent*)
{
    QPainter(this).fillRect(rect(), Theme::panel());
}

} // namespace kestrava
