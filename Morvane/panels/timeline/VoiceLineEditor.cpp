/*
 * Builds the popover panel that edits one scene's narration and starts its speech. Everything
 * shown comes from state(), which works out labels, visibility and enabled flags from the model
 * and the unsaved draft; refresh() copies that result into the widgets. It runs on each text
 * change and through the hub's watch on the model, so the buttons act on the model and leave the
 * redraw to that path. The draft lives in the text widget alone: showEvent loads it from the
 * script and hideEvent writes it back unless it is blank. Whatever closes the window therefore
 * also passes through hideEvent.
 */
#include "panels/timeline/VoiceLineEditor.h"

#include "editor/VudovaModel.h"
#include "shell/Theme.h"
#include "shell/kit/BareLayout.h"
#include "shell/kit/Fonts.h"
#include "shell/kit/Format.h"
#include "shell/kit/KitButton.h"
#include "shell/kit/KitLabel.h"
#include "shell/kit/Paint.h"
#include "shell/kit/RefreshHub.h"
#include "shell/kit/Shortcuts.h"

#include <QHBoxLayout>
#include <QKeyEvent>
#include <QPainter>
#include <QPainterPath>
#include <QSignalBlocker>
#include <QVBoxLayout>

#include <algorithm>

namespace kestrava {

namespace {

const QString placeholder = QStringLiteral("What should the narrator say?");

// A voice can be generated: the key is there and a voice and its model are chosen.
bool canSpeak(const VudovaModel& model)
{
    return model.hasVoiceKey() && !model.voiceID().isEmpty() && !model.voiceModel().isEmpty();
}

// The card under the line's text: 80 points tall, its border the accent while the text has the focus, and the
// placeholder while the text is empty.
class LineCard : public QWidget {
public:
    // Adding the text to the layout makes it a child of the card, so it is painted over the card's
    // fill and placeholder.
    explicit LineCard(LineText& text)
        : text_(text)
    {
        setFixedHeight(80);
        auto* layout = new QVBoxLayout(this);
        layout->setContentsMargins(4, 7, 4, 7);
        layout->addWidget(&text);
        // Focus events go to the text and not to the card, so the card watches them to repaint its
        // border.
        text.installEventFilter(this);
        QObject::connect(&text, &QPlainTextEdit::textChanged, this, [this] { update(); });
    }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() == QEvent::FocusIn || event->type() == QEvent::FocusOut)
            update();
        // The base filter returns false, so the text still gets the focus event and handles it as
        // usual.
        return QWidget::eventFilter(watched, event);
    }

    void paintEvent(QPaintEvent*) override
    {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        QPainterPath shape;
        // A 1-point pen is centred on its path; the half-point inset keeps the whole stroke inside
        // the widget.
        shape.addRoundedRect(QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5), 8, 8);
        painter.fillPath(shape, Theme::card());
        painter.setPen(QPen(text_.hasFocus() ? Theme::accent() : Theme::hairline(), 1));
        painter.drawPath(shape);
        // The test does not trim: a draft of spaces hides the placeholder, although state() counts
        // it as blank.
        if (text_.toPlainText().isEmpty()) {
            painter.setFont(text_.font());
            painter.setPen(Theme::muted());
            painter.drawText(QRectF(10, 8, width() - 20, height() - 16),
                Qt::AlignLeft | Qt::AlignTop | Qt::TextWordWrap, placeholder);
        }
    }

private:
    LineText& text_;
};

} // namespace

LineText::LineText(QWidget* parent)
    : QPlainTextEdit(parent)
{
    setFrameShape(QFrame::NoFrame);
    setFont(Fonts::text(13.5));
    setTabChangesFocus(true);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    // The background has to stay transparent here and in the palette below, or it would cover the
    // card and placeholder painted by the parent.
    viewport()->setAutoFillBackground(false);
    setAutoFillBackground(false);
    setAccessibleName(QStringLiteral("Voiceover text"));
    QPalette colours = palette();
    colours.setColor(QPalette::Text, Theme::text());
    colours.setColor(QPalette::Base, Qt::transparent);
    setPalette(colours);
}

void LineText::keyPressEvent(QKeyEvent* event)
{
    // The modifier is tested as a flag and not for equality, because Enter on the keypad also
    // carries the keypad modifier. The return below keeps the line break out of the text.
    if ((event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter)
        && event->modifiers().testFlag(Qt::ControlModifier)) {
        Q_EMIT speak();
        return;
    }
    QPlainTextEdit::keyPressEvent(event);
}

// Changes nothing and reads only its arguments, so it can be called at any time; the nudge,
// remove() and play() use it as well as refresh().
VoiceLineEditor::State VoiceLineEditor::state(const VudovaModel& model, const QUuid& step, const QString& draft)
{
    State result;
    const std::vector<DemoStep>& steps = model.script().steps;
    const auto found = std::find_if(steps.begin(), steps.end(), [&](const DemoStep& s) { return s.id == step; });
    // Empty when the step is no longer in the script. `found` is then the end iterator, so each
    // later use of it is guarded by `index`; the scene falls back to 1 and the step start to 0.
    const std::optional<std::size_t> index
        = found != steps.end() ? std::optional<std::size_t>(std::size_t(found - steps.begin())) : std::nullopt;
    const auto stored = model.voice().find(step);
    const std::optional<VoiceClip> clip
        = stored != model.voice().end() ? std::optional<VoiceClip>(stored->second) : std::nullopt;
    const std::vector<double> starts = model.script().startTimes();
    const double stepStart = index && *index < starts.size() ? starts[*index] : 0;
    result.scene = index ? int(*index) + 1 : 1;
    result.clipDuration = clip ? std::optional<double>(clip->duration) : std::nullopt;
    // The offset is relative to the step and may be negative: a step at 4.0 s with an offset of
    // -0.5 starts at 3.5, while a step at 0.3 s with the same offset is held at 0.
    result.start = std::max(0.0, stepStart + (clip ? clip->offset : 0));

    const bool generating = model.voiceState().kind == VoiceState::Kind::generating;
    const bool blank = draft.trimmed().isEmpty();
    const bool speakable = canSpeak(model);
    const bool conflict = model.voiceConflicts().count(step) > 0;
    // One status is shown at a time: a failure hides a conflict, and a conflict hides stale audio.
    // The voice state is read for the model as a whole, not for this step.
    if (model.voiceState().kind == VoiceState::Kind::failed) {
        result.status = model.voiceState().message;
        result.failure = true;
    } else if (conflict) {
        result.status = QStringLiteral("This line runs into the next one or past the end. Start it earlier, shorten "
                                       "it, or fit the steps to the voice.");
    } else if (index && model.voiceIsStale(*found)) {
        result.status = QStringLiteral("The audio was spoken with an earlier text or voice. Regenerate to update it.");
    }
    result.timing = clip.has_value();
    result.note = !clip && !speakable;
    // Playing needs audio that matches the draft exactly; even an added space disables the button
    // until the text is put back.
    result.playEnabled = clip && draft == clip->text;
    result.playing = model.isPlaying();
    const std::optional<QString> narration = index ? found->narration : std::nullopt;
    result.removeText = narration ? QStringLiteral("Remove") : QStringLiteral("Cancel");
    result.removeHelp
        = narration ? QStringLiteral("Remove this line and its audio") : QStringLiteral("Discard this draft");
    // Without a stored narration the save button is always shown; with one it appears only once
    // the draft differs. A blank draft disables it below.
    result.saveShown = !narration || draft != *narration;
    result.saveEnabled = !blank;
    result.generating = generating;
    result.speakText = generating ? QStringLiteral("Generating…")
        : speakable               ? (clip ? QStringLiteral("Regenerate") : QStringLiteral("Generate"))
                                  : model.voiceCTA();
    // Blank text blocks the button only when a voice can be generated. Otherwise the button leads
    // to the voice settings, which needs no text, so it stays enabled with an empty draft.
    result.speakEnabled = !generating && !(speakable && blank);
    return result;
}

VoiceLineEditor::VoiceLineEditor(VudovaModel& model, RefreshHub& hub, const QUuid& step, QWidget* parent)
    : QWidget(parent)
    , model_(&model)
    , hub_(hub)
    , step_(step)
{
    setFixedWidth(panelWidth);
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(14, 14, 14, 14);
    column->setSpacing(10);

    auto* header = new QHBoxLayout;
    header_ = new KitLabel(QString(), 14, QFont::DemiBold);
    length_ = new KitLabel(QString(), 11, QFont::Normal, Theme::muted);
    length_->setFont(Fonts::mono(11));
    header->addWidget(header_);
    header->addStretch(1);
    header->addWidget(length_);
    column->addLayout(header);

    text_ = new LineText;
    auto* card = new LineCard(*text_);
    // refresh() uses every widget made in this constructor, so the text must not be changed before
    // the last of them exists. This is why the narration is loaded in showEvent.
    connect(text_, &QPlainTextEdit::textChanged, this, [this] { refresh(); });
    connect(text_, &LineText::speak, this, [this] {
        // The shortcut obeys the button's state, so Ctrl+Return does nothing while a voice is
        // being generated.
        if (speak_->isEnabled())
            speak();
    });
    column->addWidget(card);

    status_ = new KitLabel(QString(), 12);
    status_->setWordWrap(true);
    column->addWidget(status_);

    timing_ = new QWidget;
    auto* timing = BareLayout::row(timing_, 5);
    timing->addWidget(new KitLabel(QStringLiteral("Start"), 12.5, QFont::Medium, Theme::muted));
    earlier_ = new KitButton(IconButtonStyle{24, false});
    earlier_->setSymbol(QStringLiteral("chevron.left"));
    earlier_->setToolTip(QStringLiteral("Start 0.1 s earlier"));
    earlier_->setAccessibleName(earlier_->toolTip());
    startText_ = new KitLabel(QString(), 12);
    startText_->setFont(Fonts::mono(12));
    later_ = new KitButton(IconButtonStyle{24, false});
    later_->setSymbol(QStringLiteral("chevron.right"));
    later_->setToolTip(QStringLiteral("Start 0.1 s later"));
    later_->setAccessibleName(later_->toolTip());
    play_ = new KitButton(QuietButtonStyle{27});
    timing->addWidget(earlier_);
    timing->addWidget(startText_);
    timing->addWidget(later_);
    timing->addStretch(1);
    timing->addWidget(play_);
    column->addWidget(timing_);
    note_ = new KitLabel(
        QStringLiteral("Save your text now, or connect a voice to hear this line."), 12, QFont::Normal, Theme::muted);
    note_->setWordWrap(true);
    column->addWidget(note_);

    auto* buttons = new QHBoxLayout;
    buttons->setSpacing(7);
    remove_ = new KitButton(QuietButtonStyle{30});
    save_ = new KitButton(QuietButtonStyle{30}, QStringLiteral("Save text"));
    save_->setAccessibleName(save_->label());
    speak_ = new KitButton(PrimaryButtonStyle{Theme::action, 32});
    speak_->setToolTip(Shortcuts::help(QStringLiteral("Speak this line"), Shortcut::speakLine));
    buttons->addWidget(remove_);
    buttons->addWidget(save_);
    buttons->addStretch(1);
    buttons->addWidget(speak_);
    column->addLayout(buttons);

    // The start is read from the model at each click, so repeated clicks add up; moveVoice gets a
    // point on the timeline, not a distance. From 3.5 the right button passes 3.6.
    const auto nudge = [this](double by) {
        if (model_)
            model_->moveVoice(step_, state(*model_, step_, draft()).start + by);
    };
    connect(earlier_, &QAbstractButton::clicked, this, [nudge] { nudge(-0.1); });
    connect(later_, &QAbstractButton::clicked, this, [nudge] { nudge(0.1); });
    connect(play_, &QAbstractButton::clicked, this, [this] { play(); });
    connect(remove_, &QAbstractButton::clicked, this, [this] { remove(); });
    connect(save_, &QAbstractButton::clicked, this, [this] { save(); });
    connect(speak_, &QAbstractButton::clicked, this, [this] { speak(); });

    using P = EditorProperty;
    // These are the model values that state() and refresh() depend on. A new one read there
    // belongs in this list too, or the panel would not follow its changes until the next
    // keystroke.
    hub.watch(this,
        {{P::script, P::voice, P::voiceState, P::hasVoiceKey, P::voiceID, P::voiceModel, P::isPlaying, P::settings,
             P::recording},
            {EditorDerived::scriptLocked, EditorDerived::voiceCTA}},
        [this] { refresh(); });
    refresh();
}

QString VoiceLineEditor::draft() const
{
    return text_->toPlainText();
}

// Finds a button by its current accessible name. Two of them vary with the state: "Play from here"
// or "Pause", and "Remove" or "Cancel". The speak button is always "Speak", whatever its label,
// and is also the result for an unknown name.
KitButton& VoiceLineEditor::button(const QString& name) const
{
    for (KitButton* button : {earlier_, later_, play_, remove_, save_, speak_})
        if (button->accessibleName() == name)
            return *button;
    return *speak_;
}

void VoiceLineEditor::refresh()
{
    if (!model_)
        return;
    const VudovaModel& model = *model_;
    const State shown = state(model, step_, draft());
    setEnabled(!model.scriptLocked());
    header_->sync(QStringLiteral("Voiceover · Scene ") + QString::number(shown.scene));
    length_->setVisible(shown.clipDuration.has_value());
    if (shown.clipDuration)
        length_->sync(QString::asprintf("%.1fs", *shown.clipDuration));
    status_->setVisible(!shown.status.isEmpty());
    status_->sync(shown.status);
    status_->setColour(shown.failure ? Theme::danger : Theme::playhead);
    timing_->setVisible(shown.timing);
    startText_->sync(Format::timecode(shown.start));
    play_->setLabel(shown.playing ? QStringLiteral("Pause") : QStringLiteral("Play from here"));
    play_->setAccessibleName(play_->label());
    play_->setSymbol(shown.playing ? QStringLiteral("pause.fill") : QStringLiteral("play.fill"));
    play_->setEnabled(shown.playEnabled);
    note_->setVisible(shown.note);
    remove_->setLabel(shown.removeText);
    remove_->setAccessibleName(shown.removeText);
    remove_->setToolTip(shown.removeHelp);
    save_->setVisible(shown.saveShown);
    save_->setEnabled(shown.saveEnabled);
    speak_->setLabel(shown.speakText);
    speak_->setAccessibleName(QStringLiteral("Speak"));
    speak_->setEnabled(shown.speakEnabled);
    speak_->setBusy(shown.generating);
    // Rows have been shown or hidden above, so the height is fitted again; the width is fixed.
    adjustSize();
}

void VoiceLineEditor::showEvent(QShowEvent* event)
{
    QWidget::showEvent(event);
    if (loaded_ || !model_)
        return;
    // Set before the text is, and kept until the panel hides, so that a further show event cannot
    // overwrite a draft being edited.
    loaded_ = true;
    const std::vector<DemoStep>& steps = model_->script().steps;
    const auto found = std::find_if(steps.begin(), steps.end(), [&](const DemoStep& s) { return s.id == step_; });
    text_->setPlainText(found != steps.end() ? found->narration.value_or(QString()) : QString());
    text_->moveCursor(QTextCursor::End);
    text_->setFocus(Qt::PopupFocusReason);
    refresh();
}

// Stores the draft however the panel was closed. Blank text is not written, so emptying the field
// and closing keeps the old narration; remove() relies on this. Resetting `loaded_` makes the next
// showing read the script again.
void VoiceLineEditor::hideEvent(QHideEvent* event)
{
    QWidget::hideEvent(event);
    if (!loaded_ || !model_)
        return;
    loaded_ = false;
    if (!draft().trimmed().isEmpty())
        model_->setNarration(step_, draft());
}

// Closing hides the panel, so hideEvent runs and may write the draft; callers must settle the text
// first. A panel that is its own window is left open.
void VoiceLineEditor::dismiss()
{
    if (window() != this)
        window()->close();
}

void VoiceLineEditor::speak()
{
    if (!model_)
        return;
    // generateVoice is given the step and not the draft, so the text has to be in the model before
    // it is called.
    if (!draft().trimmed().isEmpty())
        model_->setNarration(step_, draft());
    if (canSpeak(*model_)) {
        model_->generateVoice(step_, false, std::nullopt, false);
        return;
    }
    // Closing the popover may destroy this editor, so the model is held in a local pointer and no
    // member is touched after dismiss().
    QPointer<VudovaModel> model = model_;
    dismiss();
    if (model)
        model->setShowVoiceSettings(true);
}

void VoiceLineEditor::remove()
{
    if (!model_)
        return;
    // Must be read before the narration is changed. It compares the label made in state(), so a
    // new wording there has to be repeated here.
    const bool narrated = state(*model_, step_, draft()).removeText == QStringLiteral("Remove");
    {
        // The draft is emptied so that hideEvent finds it blank and does not write the removed
        // line back. With signals blocked, this does not trigger a refresh halfway through.
        const QSignalBlocker quiet(text_);
        text_->clear();
    }
    if (narrated)
        model_->setNarration(step_, QString());
    dismiss();
}

// The explicit write stores the draft as it stands; hideEvent then stores the same text again as
// the window closes.
void VoiceLineEditor::save()
{
    if (!model_)
        return;
    model_->setNarration(step_, draft());
    dismiss();
}

void VoiceLineEditor::play()
{
    if (!model_)
        return;
    // The button doubles as pause and stops whatever the model is playing, not just this line.
    // Otherwise playback starts at the line's own start, which its offset can place before or
    // after the start of the scene.
    if (model_->isPlaying()) {
        model_->pause();
        return;
    }
    model_->seek(state(*model_, step_, draft()).start);
    model_->play();
}

} // namespace kestrava
