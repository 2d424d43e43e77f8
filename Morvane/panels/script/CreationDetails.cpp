/*
 * Draws the prompt above a single row that switches between two states, chosen by recording(): the
 * dot, the word Recording and a timecode, or the intent's symbol, its name and the aspect. The
 * constructor builds the widgets once and subscribes to the hub. From then on refresh() rewrites
 * the row from the model, while a playhead move rewrites the trailing label alone.
 */
#include "panels/script/CreationDetails.h"

#include "editor/VudovaModel.h"
#include "panels/script/SymbolMark.h"
#include "panels/script/TextLabel.h"
#include "shell/Theme.h"
#include "shell/kit/Fonts.h"
#include "shell/kit/Format.h"
#include "shell/kit/FormatPicker.h"
#include "shell/kit/IntentPicker.h"
#include "shell/kit/RefreshHub.h"
#include "shell/kit/Symbols.h"

#include <QHBoxLayout>
#include <QPainter>
#include <QVBoxLayout>

#include <algorithm>

namespace kestrava {

namespace {

// The red dot of a running recording.
class RecordingDot : public QWidget {
public:
    RecordingDot() { setFixedSize(7, 7); }

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        painter.setPen(Qt::NoPen);
        painter.setBrush(Theme::playhead());
        painter.drawEllipse(rect());
    }
};

} // namespace

CreationDetails::CreationDetails(VudovaModel& model, RefreshHub& hub, QWidget* parent)
    : QWidget(parent)
    , model_(&model)
{
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(16, 0, 16, 15);
    column->setSpacing(8);
    request_ = new TextLabel(Fonts::text(12.5), Theme::muted);
    request_->setWordWrap(true);
    // Room for three wrapped lines and one spare pixel: a line spacing of 15 gives 46. A longer
    // prompt gets no more height.
    request_->setMaximumHeight(3 * request_->fontMetrics().lineSpacing() + 1);
    column->addWidget(request_);
    auto* row = new QHBoxLayout;
    row->setSpacing(6);
    dot_ = new RecordingDot;
    intent_ = new SymbolMark(QString(), int(Symbols::side(12)), Theme::accent);
    status_ = new TextLabel(Fonts::text(12, QFont::Medium), Theme::text);
    trailing_ = new TextLabel(Fonts::mono(12, QFont::Medium), Theme::text);
    row->addWidget(dot_);
    row->addWidget(intent_);
    row->addWidget(status_);
    row->addStretch(1);
    row->addWidget(trailing_);
    column->addLayout(row);

    using P = EditorProperty;
    hub.watch(this, {{P::prompt, P::script, P::runState, P::intent}}, [this] { refresh(); });
    // The check keeps a playhead move outside a recording from replacing the aspect with a time.
    hub.watchPlayhead(this, [this](double seconds) {
        if (recording())
            showTime(seconds);
    });
    refresh();
}

QString CreationDetails::intentSymbol(VideoIntent intent)
{
    // An intent without a tile gives an empty string, here and in intentName().
    for (const IntentPicker::Tile& tile : IntentPicker::tiles())
        if (tile.intent == intent)
            return QString::fromUtf8(tile.symbol);
    return {};
}

QString CreationDetails::intentName(VideoIntent intent)
{
    for (const IntentPicker::Tile& tile : IntentPicker::tiles())
        if (tile.intent == intent)
            return QString::fromUtf8(tile.title);
    return {};
}

QString CreationDetails::aspectText(AspectRatio aspect)
{
    return FormatPicker::label(aspect);
}

bool CreationDetails::recording() const
{
    // Also false once the model is destroyed, because QPointer then turns null.
    return model_ && model_->runState().kind == RunState::Kind::running;
}

void CreationDetails::showTime(double seconds)
{
    trailing_->display(Format::timecode(seconds));
}

void CreationDetails::refresh()
{
    if (!model_)
        return;
    const VudovaModel& model = *model_;
    // A prompt alone is not enough: it stays hidden until the script has at least one step.
    request_->setVisible(!model.prompt().isEmpty() && !model.script().steps.empty());
    request_->display(model.prompt());
    const bool running = recording();
    dot_->setVisible(running);
    intent_->setVisible(!running);
    if (running) {
        status_->display(QStringLiteral("Recording"));
        // Set at once, so that the label does not go on showing the aspect until the playhead next
        // moves.
        showTime(model.playhead());
    } else {
        intent_->setSymbol(intentSymbol(model.intent()));
        status_->display(intentName(model.intent()));
        trailing_->display(aspectText(model.script().aspectRatio));
    }
}

} // namespace kestrava
