/*
 * Takes a written instruction, passes it to the model and shows the outcome beneath it. Clicks and
 * typing only call the model or flip expanded_. What the widgets show is written in refresh(),
 * which runs when a watched property changes and at the end of setExpanded(). The model is held by
 * a QPointer, so the handlers check it before use and do nothing once it has been destroyed.
 */
#include "panels/style/EffectPrompt.h"

#include "editor/VudovaModel.h"
#include "panels/style/EffectChoices.h"
#include "shell/Theme.h"
#include "shell/kit/Fonts.h"
#include "shell/kit/KitButton.h"
#include "shell/kit/KitLabel.h"
#include "shell/kit/RefreshHub.h"

#include <QHBoxLayout>
#include <QPainter>
#include <QSignalBlocker>
#include <QTextBlock>
#include <QVBoxLayout>

#include <cmath>

namespace kestrava {

namespace {

using P = EditorProperty;

const QString standardNote = QStringLiteral("Sends step titles and captions to the model. Keeps your recording.");

} // namespace

// The instruction: plain text on the canvas colour, two to four lines high.
class EffectPrompt::Field : public QPlainTextEdit {
public:
    Field()
    {
        setFrameShape(QFrame::NoFrame);
        setFont(Fonts::text(12.5));
        setPlaceholderText(QStringLiteral("Add a \u201CNew\u201D badge on step 2"));
        setAccessibleName(QStringLiteral("Add a \u201CNew\u201D badge on step 2"));
        setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
        setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
        setTabChangesFocus(true);
        setViewportMargins(9, 9, 9, 9);
        viewport()->setAutoFillBackground(false);
        setAutoFillBackground(false);
        document()->setDocumentMargin(0);
        connect(this, &QPlainTextEdit::textChanged, this, [this] { fit(); });
        fit();
    }

    // Brings the model's text into the field without disturbing typing. Typed text goes to the
    // model and comes back equal, so the early return leaves the cursor alone. When the text does
    // differ, the blocker keeps textChanged from writing it back to the model. That also silences
    // the field's own connection, hence the direct call to fit().
    void sync(const QString& text)
    {
        if (toPlainText() == text)
            return;
        const QSignalBlocker quiet(this);
        setPlainText(text);
        moveCursor(QTextCursor::End);
        fit();
    }

protected:
    void paintEvent(QPaintEvent* event) override
    {
        {
            // The inner scope ends this painter before the base class opens its own on the same
            // viewport. Qt allows only one active painter per device.
            QPainter p(viewport());
            p.setRenderHint(QPainter::Antialiasing);
            p.setPen(Qt::NoPen);
            p.setBrush(Theme::canvas());
            p.drawRoundedRect(QRectF(viewport()->rect()).adjusted(-9, -9, 9, 9), 6, 6);
        }
        QPlainTextEdit::paintEvent(event);
    }
    // A new width can wrap the text differently, so the lines are counted again.
    void resizeEvent(QResizeEvent* event) override
    {
        QPlainTextEdit::resizeEvent(event);
        fit();
    }

private:
    // Counts laid-out lines, so a wrapped paragraph counts once per visible line and a block
    // without a layout or lines counts as one. With a line spacing of 15.5, one line is held at
    // two and gives 31 + 18 = 49, while six lines are held at four and give 62 + 18 = 80. The 18
    // is the upper and lower viewport margin of 9 each.
    void fit()
    {
        int lines = 0;
        for (QTextBlock block = document()->begin(); block.isValid(); block = block.next())
            lines += block.layout() ? std::max(1, block.layout()->lineCount()) : 1;
        const double line = QFontMetricsF(font()).lineSpacing();
        const int height = int(std::ceil(std::clamp(lines, 2, 4) * line)) + 18;
        // setFixedHeight() also sets the minimum height, so this compares with the last height
        // given. Without the test, fit() and resizeEvent() could keep calling each other.
        if (minimumHeight() != height)
            setFixedHeight(height);
    }
};

EffectPrompt::EffectPrompt(VudovaModel& model, RefreshHub& hub, QWidget* parent)
    : QWidget(parent)
    , model_(&model)
    , hub_(hub)
{
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(16, 13, 16, 13);
    column->setSpacing(10);

    auto* top = new QHBoxLayout;
    toggle_ = new KitButton(PlainButtonStyle{}, QStringLiteral("Edit with AI"));
    toggle_->setFont(Fonts::text(12.5, QFont::DemiBold));
    toggle_->setSpacing(7);
    toggle_->setAccessibleName(QStringLiteral("Edit with AI"));
    top->addWidget(toggle_);
    top->addStretch(1);
    modelButton_ = new KitButton(PlainButtonStyle{Theme::accent});
    modelButton_->setFont(Fonts::text(12.5));
    modelButton_->setSpacing(4);
    modelButton_->setTrailingSymbol(QStringLiteral("chevron.down"), std::nullopt, 9);
    top->addWidget(modelButton_);
    column->addLayout(top);

    area_ = new QWidget;
    auto* prompt = new QVBoxLayout(area_);
    prompt->setContentsMargins(0, 0, 0, 0);
    prompt->setSpacing(9);
    field_ = new Field;
    prompt->addWidget(field_);
    auto* actions = new QHBoxLayout;
    actions->setSpacing(6);
    send_ = new KitButton(QuietButtonStyle{28}, QStringLiteral("Add effects"));
    send_->setAccessibleName(QStringLiteral("Add effects"));
    actions->addWidget(send_);
    actions->addStretch(1);
    undo_ = new KitButton(PlainButtonStyle{Theme::accent}, QStringLiteral("Undo"));
    undo_->setFont(Fonts::text(12.5));
    undo_->setAccessibleName(QStringLiteral("Undo"));
    actions->addWidget(undo_);
    prompt->addLayout(actions);
    note_ = new KitLabel(standardNote, 12, QFont::Normal, Theme::muted);
    note_->setWordWrap(true);
    prompt->addWidget(note_);
    column->addWidget(area_);

    connect(toggle_, &QAbstractButton::clicked, this, [this] { setExpanded(!expanded_); });
    // Opens the area before asking for the planner settings, and never closes it.
    connect(modelButton_, &QAbstractButton::clicked, this, [this] {
        setExpanded(true);
        if (model_)
            model_->setShowPlannerSettings(true);
    });
    // Runs for edits made in the field, not for text set by sync(), which blocks the signal. The
    // send button depends on this text, so the widget is marked dirty as well.
    connect(field_, &QPlainTextEdit::textChanged, this, [this] {
        if (model_)
            model_->setEffectPrompt(field_->toPlainText());
        hub_.markDirty(this);
    });
    connect(send_, &QAbstractButton::clicked, this, [this] {
        if (model_)
            model_->applyEffectPrompt();
    });
    connect(undo_, &QAbstractButton::clicked, this, [this] {
        if (model_)
            model_->undoEffects();
    });
    // These are the model values refresh() reads. A new one read there must be added here, or the
    // area will not follow its changes.
    hub.watch(this,
        {{P::script, P::plannerSource, P::effectPrompt, P::effectNotice, P::planState, P::beforeEffects},
            {EditorDerived::scriptLocked}},
        [this] { refresh(); });
    // Comes last because it reaches refresh(), which touches the widgets built above. It also
    // gives the toggle its first symbol.
    reopen();
}

QAbstractButton& EffectPrompt::toggle() const
{
    return *toggle_;
}

QPlainTextEdit& EffectPrompt::field() const
{
    return *field_;
}

QAbstractButton& EffectPrompt::modelButton() const
{
    return *modelButton_;
}

QAbstractButton& EffectPrompt::sendButton() const
{
    return *send_;
}

QAbstractButton& EffectPrompt::undoButton() const
{
    return *undo_;
}

// Overrides what the user chose with the toggle. It runs at construction and each time
// EffectsPanel is shown.
void EffectPrompt::reopen()
{
    if (model_)
        setExpanded(model_->effectNotice().has_value() || !model_->effectPrompt().isEmpty());
}

// Stores the state first, since refresh() reads expanded_ to show or hide the area. There is no
// shortcut for an unchanged value: the first call may pass false, which expanded_ already holds,
// and must still set the symbol and fill the widgets.
void EffectPrompt::setExpanded(bool expanded)
{
    expanded_ = expanded;
    toggle_->setSymbol(expanded ? QStringLiteral("chevron.down") : QStringLiteral("chevron.right"), std::nullopt, 10);
    refresh();
}

void EffectPrompt::refresh()
{
    if (!model_)
        return;
    const VudovaModel& model = *model_;
    // Disables the whole widget, toggle included, while the script is locked or has no steps.
    setEnabled(!model.scriptLocked() && !model.script().steps.empty());
    const QString source = EffectChoices::sourceName(model.plannerSource());
    if (modelButton_->label() != source) {
        modelButton_->setLabel(source);
        modelButton_->setAccessibleName(source);
    }
    area_->setVisible(expanded_);
    field_->sync(model.effectPrompt());
    const bool editing = model.planState().kind == PlanState::Kind::editingEffects;
    send_->setBusy(editing);
    const QString action = editing ? QStringLiteral("Editing\u2026") : QStringLiteral("Add effects");
    if (send_->label() != action)
        send_->setLabel(action);
    send_->setEnabled(EffectChoices::canSend(model.effectPrompt(), model.plannerSource()));
    undo_->setVisible(!model.beforeEffects().empty());
    // A notice takes the place of the standard note, which returns once the model has no notice.
    const QString note = model.effectNotice().value_or(standardNote);
    if (note_->text() != note)
        note_->setText(note);
}

} // namespace kestrava
