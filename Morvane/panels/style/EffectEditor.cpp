/*
 * Builds a form for one effect and routes the edits of its controls through write(). That changes
 * the effect in the model, moves the playhead if needed, then looks the effect up again and passes
 * it to refresh(), so the controls show the model's values and not the raw input. present() brings
 * the controls in line with the local copies and touches label, swatches and value texts only
 * where they differ. Effects and scenes are found by id, since positions in the lists may change.
 */
#include "panels/style/EffectEditor.h"

#include "editor/VudovaModel.h"
#include "panels/style/SliderRow.h"
#include "shell/Theme.h"
#include "shell/kit/Field.h"
#include "shell/kit/Fonts.h"
#include "shell/kit/Hairline.h"
#include "shell/kit/KitLabel.h"
#include "shell/kit/Selectable.h"
#include "shell/kit/Slider.h"
#include "shell/kit/Symbols.h"

#include <QAbstractButton>
#include <QHBoxLayout>
#include <QPainter>
#include <QSignalBlocker>
#include <QVBoxLayout>

#include <algorithm>

namespace kestrava {

namespace {

constexpr double fine = 0.001;

QString capitalised(std::string_view raw)
{
    QString text = QString::fromLatin1(raw.data(), qsizetype(raw.size()));
    if (!text.isEmpty())
        text[0] = text[0].toUpper();
    return text;
}

// Maps a slider's field to its number. Fields without a case of their own, color and text among
// them, land on `end`, so only the five slider fields may be passed.
double& member(StepEffect& effect, EffectField field)
{
    switch (field) {
    case EffectField::x:
        return effect.x;
    case EffectField::y:
        return effect.y;
    case EffectField::size:
        return effect.size;
    case EffectField::start:
        return effect.start;
    default:
        return effect.end;
    }
}

// The slider's range for the effect: the times keep a tenth of the scene between them.
std::pair<double, double> range(EffectField field, const StepEffect& effect)
{
    switch (field) {
    case EffectField::x:
    case EffectField::y:
        return {0.03, 0.97};
    case EffectField::size:
        return {0.6, 2.0};
    case EffectField::start:
        // With the end at 0.4 the start may go up to 0.3. With the end at 0.05 the limit would be
        // negative, so 0.001 keeps the range from turning over.
        return {0, std::max(effect.end - 0.1, 0.001)};
    default:
        // The same at the other side: a start of 0.95 would ask for 1.05 and gets 0.999.
        return {std::min(effect.start + 0.1, 0.999), 1};
    }
}

} // namespace

// A round tint swatch; the current tint carries a check mark.
class EffectEditor::Swatch : public QAbstractButton {
public:
    explicit Swatch(StepEffect::Tint tint)
        : tint_(tint)
    {
        markSelectable(*this, false);
        // The tint's value is its position in the name table, so the table must follow the enum's
        // order.
        const std::string_view raw = JsonEnumNames<StepEffect::Tint>::names.at(std::size_t(tint)).second;
        setAccessibleName(QString::fromLatin1(raw.data(), qsizetype(raw.size())));
        setToolTip(capitalised(raw));
        setFocusPolicy(Qt::TabFocus);
        setFixedSize(20, 20);
    }

    bool current = false;

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        p.setOpacity(isEnabled() ? 1 : 0.45);
        p.setPen(QPen(Theme::hairline(), 1));
        p.setBrush(QColor::fromRgb(tintColor(tint_)));
        // Half a pixel in on all sides, so the 1-pixel outline is not clipped at the widget's
        // edge.
        p.drawEllipse(QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5));
        if (current)
            Symbols::paint(p, QRectF(rect()).adjusted(5, 5, -5, -5), u"checkmark", Qt::black);
    }

private:
    StepEffect::Tint tint_;
};

EffectEditor::EffectEditor(VudovaModel& model, StepEffect effect, DemoStep step, double start, QWidget* parent)
    : QWidget(parent)
    , model_(&model)
    , effect_(std::move(effect))
    , step_(std::move(step))
    , start_(start)
{
    auto* form = new QVBoxLayout(this);
    form->setContentsMargins(0, 0, 0, 0);
    form->setSpacing(10);

    // For other kinds label_ stays null, which present() checks for.
    if (takesText(effect_.kind)) {
        label_ = new Field;
        label_->setPlaceholderText(QStringLiteral("Label"));
        label_->setAccessibleName(QStringLiteral("Label"));
        // textEdited comes from typing only, not from setText(), so present() can't start another
        // write.
        connect(label_, &QLineEdit::textEdited, this,
            [this](const QString& text) { write(EffectField::text, [&](StepEffect& e) { e.text = text; }); });
        form->addWidget(label_);
    }

    auto* tints = new QHBoxLayout;
    tints->setSpacing(12);
    auto* color = new KitLabel(QStringLiteral("Color"), 12);
    color->setFixedWidth(48);
    tints->addWidget(color);
    for (const auto& [tint, raw] : JsonEnumNames<StepEffect::Tint>::names) {
        auto* swatch = new Swatch(tint);
        connect(swatch, &QAbstractButton::clicked, this,
            [this, tint] { write(EffectField::color, [&](StepEffect& e) { e.color = tint; }); });
        // Stored in table order; tint() and present() find a swatch by the enum's value and rely
        // on that order.
        tints_.push_back(swatch);
        tints->addWidget(swatch);
    }
    tints->addStretch(1);
    form->addLayout(tints);

    const auto add = [&](EffectField field, const QString& caption) {
        auto* line = new QHBoxLayout;
        line->setSpacing(8);
        auto* title = new KitLabel(caption, 12);
        title->setFixedWidth(46);
        line->addWidget(title);
        // Only the starting range: present() computes it anew, because the limits of the two times
        // depend on each other.
        const auto [low, high] = range(field, effect_);
        auto* slider = new Slider(low, high, fine);
        slider->setAccessibleName(caption);
        slider->setFixedHeight(18);
        line->addWidget(slider, 1);
        auto* value = new KitLabel(QString(), 11, QFont::Normal, Theme::muted);
        value->setFont(Fonts::mono(11));
        value->setFixedWidth(44);
        value->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
        line->addWidget(value);
        connect(slider, &Slider::edited, this,
            [this, field](double v) { write(field, [&](StepEffect& e) { member(e, field) = v; }); });
        rows_.push_back(Row{field, caption, slider, value});
        form->addLayout(line);
    };
    add(EffectField::x, QStringLiteral("Across"));
    add(EffectField::y, QStringLiteral("Down"));
    add(EffectField::size, QStringLiteral("Size"));
    form->addWidget(new Hairline);
    add(EffectField::start, QStringLiteral("Start"));
    add(EffectField::end, QStringLiteral("End"));
    present();
}

QAbstractButton& EffectEditor::tint(StepEffect::Tint tint) const
{
    return *tints_.at(std::size_t(tint));
}

const EffectEditor::Row& EffectEditor::row(EffectField field) const
{
    for (const Row& r : rows_)
        if (r.field == field)
            return r;
    // A field without a slider gets the first row, Across.
    return rows_.front();
}

void EffectEditor::refresh(const StepEffect& effect, const DemoStep& step, double start)
{
    effect_ = effect;
    step_ = step;
    start_ = start;
    present();
}

// The edit runs inside editEffects(), and `seek` is read straight after it, so the callback must
// have run by the time that call returns. If the model is gone nothing happens.
void EffectEditor::write(EffectField field, const std::function<void(StepEffect&)>& change)
{
    if (!model_)
        return;
    // A copy from before the edit: the lookups keep their id and effectRevealTime() gets the old
    // values even if refresh() replaces effect_ meanwhile.
    const StepEffect before = effect_;
    // Used when editEffect() gives no fraction, so the effect's old start is the fallback.
    double seek = before.start;
    model_->editEffects(step_.id, [&](std::vector<StepEffect>& effects) {
        if (const std::optional<double> fraction = editEffect(effects, before.id, field, change))
            seek = *fraction;
    });
    if (const std::optional<double> time
        = effectRevealTime(field, seek, before, start_, step_.duration, model_->playhead())) {
        // Paused first, so that playback doesn't carry the playhead on from the revealed moment.
        if (model_->isPlaying())
            model_->pause();
        model_->seek(*time);
    }
    // Show what the model kept; the panel passes the fresh copy on its next refresh.
    const std::vector<DemoStep>& steps = model_->script().steps;
    const auto owner = std::find_if(steps.begin(), steps.end(), [&](const DemoStep& s) { return s.id == step_.id; });
    // If the scene or the effect is no longer in the script, the form keeps its last copy.
    if (owner != steps.end()) {
        const DemoStep& now = *owner;
        const auto kept = std::find_if(
            now.effects.begin(), now.effects.end(), [&](const StepEffect& e) { return e.id == before.id; });
        if (kept != now.effects.end())
            refresh(*kept, now, start_);
    }
}

void EffectEditor::present()
{
    // Setting the same text again would still move the cursor to the end and clear the field's
    // undo history, which would disturb typing since write() comes through here after an edit.
    if (label_ && label_->text() != effect_.text) {
        const QSignalBlocker quiet(label_);
        label_->setText(effect_.text);
    }
    for (Swatch* swatch : tints_) {
        const bool now = tints_[std::size_t(effect_.color)] == swatch;
        if (swatch->current != now) {
            swatch->current = now;
            markSelectable(*swatch, now);
            swatch->update();
        }
    }
    for (Row& r : rows_) {
        // A change of one time shifts the other's limits: with the start raised from 0.2 to 0.5,
        // the End slider's minimum goes from 0.3 to 0.6.
        const auto [low, high] = range(r.field, effect_);
        const double value = member(effect_, r.field);
        r.slider->sync(value, low, high);
        const bool times = r.field == EffectField::start || r.field == EffectField::end;
        // Times are stored as fractions of the scene and shown in seconds: 0.25 of a 4-second
        // scene reads "1.00s". The others read as percentages, so a size of 1.5 is "150%".
        const QString text = times ? SliderRow::formatted("%.2fs", value * step_.duration)
                                   : SliderRow::formatted("%.0f%%", value * 100);
        if (r.value->text() != text)
            r.value->setText(text);
    }
}

} // namespace kestrava
