#include "panels/script/RecordingPath.h"

#include "editor/VudovaModel.h"
#include "panels/script/SymbolMark.h"
#include "panels/script/TextLabel.h"
#include "shell/Theme.h"
#include "shell/kit/Fonts.h"
#include "shell/kit/RefreshHub.h"
#include "shell/kit/Spinner.h"
#include "shell/kit/Symbols.h"

#include <QHBoxLayout>
#include <QPainter>

namespace kestrava {

namespace {

// The connector between two stages.
class Line : public QWidget {
public:
    Line() { setFixedSize(32, 1); }

protected:
    void paintEvent(QPaintEvent*) override { QPainter(this).fillRect(rect(), Theme::hairline()); }
};

QWidget* stageView(const RecordingPath::Stage& stage)
{
    using State = RecordingPath::State;
    auto* view = new QWidget;
    auto* row = new QHBoxLayout(view);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(7);
    const int side = int(Symbols::side(12.5));
    if (stage.state == State::inProgress)
        row->addWidget(new Spinner(12));
    else if (stage.state == State::complete)
        row->addWidget(new SymbolMark(QStringLiteral("checkmark.circle.fill"), side, Theme::voice));
    else
        row->addWidget(new SymbolMark(QStringLiteral("circle"), side, Theme::muted));
    const bool current = stage.state == State::inProgress;
    auto* title = new TextLabel(
        Fonts::text(12.5, current ? QFont::DemiBold : QFont::Medium), current ? Theme::text : Theme::muted);
    title->setText(stage.title);
    row->addWidget(title);
    view->setAccessibleName(stage.title);
    view->setAccessibleDescription(RecordingPath::stateText(stage.state));
    return view;
}

} // namespace

RecordingPath::RecordingPath(VudovaModel& model, RefreshHub& hub, QWidget* parent)
    : QWidget(parent)
    , model_(&model)
{
    setObjectName(QStringLiteral("recordingPath"));
    setFixedHeight(pathHeight);
    setAutoFillBackground(false);
    row_ = new QHBoxLayout(this);
    row_->setContentsMargins(0, 0, 0, 0);
    row_->setSpacing(16);
    using P = EditorProperty;
    hub.watch(this, {{P::overview, P::autoVoice, P::hasVoiceKey, P::voiceID, P::voiceModel, P::plannerSource}},
        [this] { refresh(); });
    refresh();
}

bool RecordingPath::narrated(const Setup& setup)
{
    return setup.autoVoice && setup.hasVoiceKey && !setup.voiceID.isEmpty() && !setup.voiceModel.isEmpty()
        && setup.plannerSource != PlannerSource::builtIn && !setup.needsSignIn;
}

std::vector<RecordingPath::Stage> RecordingPath::stages(bool pageRead, bool narrated)
{
    std::vector<Stage> path{
        {QStringLiteral("Read website"), pageRead ? State::complete : State::inProgress},
        {QStringLiteral("Write scenes"), pageRead ? State::inProgress : State::next},
    };
    if (narrated)
        path.push_back({QStringLiteral("Narrate"), State::next});
    path.push_back({QStringLiteral("Record"), State::next});
    path.push_back({QStringLiteral("Preview"), State::next});
    return path;
}

QString RecordingPath::stateText(State state)
{
    switch (state) {
    case State::inProgress:
        return QStringLiteral("In progress");
    case State::complete:
        return QStringLiteral("Complete");
    case State::next:
        break;
    }
    return QStringLiteral("Next");
}

void RecordingPath::refresh()
{
    if (!model_)
        return;
    const VudovaModel& model = *model_;
    const Setup setup{model.autoVoice(), model.hasVoiceKey(), model.voiceID(), model.voiceModel(),
        model.plannerSource(), model.needsSignIn()};
    std::vector<Stage> next = stages(model.overview().has_value(), narrated(setup));
    if (next == shown_)
        return;
    shown_ = std::move(next);
    rebuild();
}

void RecordingPath::rebuild()
{
    while (QLayoutItem* item = row_->takeAt(0)) {
        delete item->widget();
        delete item;
    }
    row_->addStretch(1);
    for (std::size_t i = 0; i < shown_.size(); ++i) {
        if (i > 0)
            row_->addWidget(new Line);
        row_->addWidget(stageView(shown_[i]));
    }
    row_->addStretch(1);
}

} // namespace kestrava
