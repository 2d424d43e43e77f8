/*
 * Shows a centred panel whose parts follow the session's phase. The widgets are built once, and
 * refresh() then shows or hides them and sets the text; it has to be called after each change of
 * the session, since nothing here listens for one. What the text says for a phase is decided by
 * DeskState::windowStageText.
 */
#include "panels/walkthrough/WindowStage.h"

#include "capture/WalkthroughSession.h"
#include "panels/walkthrough/DeskState.h"
#include "panels/walkthrough/SymbolView.h"
#include "shell/Theme.h"
#include "shell/kit/KitLabel.h"
#include "shell/kit/Panel.h"
#include "shell/kit/Spinner.h"
#include "shell/kit/TabularLabel.h"
#include "shell/kit/Wording.h"

#include <QBoxLayout>

#include <utility>

namespace kestrava {

WindowStage::WindowStage(std::shared_ptr<WalkthroughSession> session, QWidget* parent)
    : QWidget(parent)
    , session_(std::move(session))
{
    setObjectName(QStringLiteral("walkthroughWindowStage"));
    auto* outer = new QVBoxLayout(this);
    outer->setContentsMargins(16, 0, 16, 16);
    auto* content = new QWidget;
    auto* column = new QVBoxLayout(content);
    column->setSpacing(18);
    column->setAlignment(Qt::AlignCenter);
    column->addWidget(new SymbolView(QStringLiteral("macwindow"), 42, Theme::muted), 0, Qt::AlignHCenter);
    text_ = new TabularLabel({}, 18, QFont::DemiBold);
    text_->setAlignment(Qt::AlignCenter);
    column->addWidget(text_, 0, Qt::AlignHCenter);
    hint_ = new KitLabel(
        QStringLiteral("Use the floating Stop button when you’re done."), 13, QFont::Normal, Theme::muted);
    column->addWidget(hint_, 0, Qt::AlignHCenter);
    progress_ = new Spinner(16);
    column->addWidget(progress_, 0, Qt::AlignHCenter);
    outer->addWidget(vudovaPanel(content));
    refresh();
}

void WindowStage::refresh()
{
    const WalkthroughSession& session = *session_;
    // No value means that the phase has nothing to say. The label then hides and the spinner takes
    // its place, so exactly one of the two is switched on.
    const std::optional<QString> text = DeskState::windowStageText(session.phase(), Wording::adapt(session.title()));
    text_->setVisible(text.has_value());
    if (text)
        text_->sync(*text);
    // The hint names the Stop button, so it appears only while there is a recording to stop.
    hint_->setVisible(session.isRecording());
    progress_->setVisible(!text);
}

} // namespace kestrava
