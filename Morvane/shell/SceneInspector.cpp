#include "shell/SceneInspector.h"

#include "shell/Theme.h"
#include "shell/kit/Fonts.h"
#include "shell/kit/KitStyle.h"
#include "shell/kit/Symbols.h"

#include <QLabel>
#include <QVBoxLayout>

namespace kestrava {

namespace {

// The empty state: a symbol over its title.
std::unique_ptr<QWidget> emptyState()
{
    auto state = std::make_unique<QWidget>();
    auto* column = new QVBoxLayout(state.get());
    column->setAlignment(Qt::AlignCenter);
    auto* symbol = new QLabel;
    symbol->setPixmap(Symbols::pixmap(u"rectangle.stack", 32, Theme::muted(), state->devicePixelRatioF()));
    symbol->setAlignment(Qt::AlignCenter);
    auto* title = new QLabel(QStringLiteral("Select a scene"));
    title->setObjectName(QStringLiteral("emptyTitle"));
    title->setTextFormat(Qt::PlainText);
    title->setFont(Fonts::text(15, QFont::DemiBold));
    title->setAlignment(Qt::AlignCenter);
    column->addWidget(symbol);
    column->addWidget(title);
    return state;
}

} // namespace

SceneInspector::SceneInspector(VudovaModel& model, QWidget* parent)
    : QScrollArea(parent)
    , model_(&model)
{
    setWidgetResizable(true);
    setFrameShape(QFrame::NoFrame);
    setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    KitStyle::overlayScrollBars(*this);
    refresh();
}

void SceneInspector::setStepEditor(StepEditor editor)
{
    editor_ = std::move(editor);
    built_ = false;
    refresh();
}

void SceneInspector::refresh()
{
    if (!model_)
        return;
    QPalette background = palette();
    background.setColor(QPalette::Window, Theme::panel());
    setPalette(background);
    const std::optional<QUuid> selected = model_->selectedStepID();
    if (!built_ || selected != shown_) {
        built_ = true;
        shown_ = selected;
        std::unique_ptr<QWidget> content = selected && editor_ ? editor_(*selected) : nullptr;
        if (!selected)
            content = emptyState();
        if (!content)
            content = std::make_unique<QWidget>();
        content->setAutoFillBackground(false);
        setWidget(content.release());
    }
    if (QWidget* content = widget(); content && shown_)
        content->setEnabled(!model_->scriptLocked());
}

} // namespace kestrava
