/*
 * Builds one row holding all the controls the bar can show, then lets refresh() choose which are
 * visible. DeskState::toolbar makes that choice from the session's phase, microphone flag, elapsed
 * time and page state, so no rule about phases is kept here. Clicks go to the session or to the
 * discard callback, and their handlers change no widget themselves. Nothing here listens to the
 * session, so refresh() has to be called after it changes.
 */
#include "panels/walkthrough/WalkthroughToolbar.h"

#include "capture/WalkthroughSession.h"
#include "panels/walkthrough/DeskState.h"
#include "panels/walkthrough/Dot.h"
#include "panels/walkthrough/MicrophoneLevel.h"
#include "shell/Theme.h"
#include "shell/kit/Fonts.h"
#include "shell/kit/Format.h"
#include "shell/kit/KitButton.h"
#include "shell/kit/KitLabel.h"
#include "shell/kit/Spinner.h"
#include "shell/kit/VudovaMark.h"
#include "shell/kit/Wording.h"

#include <QBoxLayout>
#include <QFontMetrics>

#include <utility>

namespace kestrava {

namespace {

constexpr int titleWidth = 420;

// Only the tooltip goes through Wording::adapt; the label and the accessible name take `text` as
// it is.
KitButton* primary(const QString& text, const QString& help)
{
    auto* button = new KitButton(PrimaryButtonStyle{Theme::action, 34}, text);
    button->setAccessibleName(text);
    button->setToolTip(Wording::adapt(help));
    return button;
}

} // namespace

WalkthroughToolbar::WalkthroughToolbar(
    std::shared_ptr<WalkthroughSession> session, std::function<void()> discard, QWidget* parent)
    : QWidget(parent)
    , session_(std::move(session))
    , discard_(std::move(discard))
{
    setObjectName(QStringLiteral("walkthroughToolbar"));
    setFixedHeight(height);
    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(86, 0, 16, 0);
    row->setSpacing(13);

    mark_ = new VudovaMark;
    mark_->setFixedSize(24, 24);
    QPalette accent = mark_->palette();
    accent.setColor(QPalette::WindowText, Theme::accent());
    mark_->setPalette(accent);
    row->addWidget(mark_);
    dot_ = new Dot(9, Theme::playhead);
    row->addWidget(dot_);
    elapsed_ = new KitLabel({}, 14, QFont::DemiBold);
    // Replaces the font set by the constructor: with digits of one width, the title beside it does
    // not shift as the time runs.
    elapsed_->setFont(Fonts::mono(14, QFont::DemiBold));
    row->addWidget(elapsed_);
    title_ = new KitLabel({}, 14, QFont::DemiBold);
    row->addWidget(title_);
    row->addStretch(1);
    level_ = new MicrophoneLevel(*session_);
    row->addWidget(level_);
    hint_ = new KitLabel({}, 13, QFont::Normal, Theme::muted);
    row->addWidget(hint_);
    quiet_ = new KitButton(QuietButtonStyle{32});
    // discards_ is read at the click, not when connecting, so the button does what the last
    // refresh() decided. An empty discard_ is skipped, since calling an empty std::function
    // throws.
    connect(quiet_, &QAbstractButton::clicked, this, [this] {
        if (discards_) {
            if (discard_)
                discard_();
        } else {
            session_->cancel();
        }
    });
    row->addWidget(quiet_);
    progress_ = new Spinner(16);
    row->addWidget(progress_);
    start_ = primary(QStringLiteral("Start recording"), QStringLiteral("Start recording (⇧⌘R)"));
    start_->setSymbol(QStringLiteral("circle.fill"), ThemeColour{0xFFFFFF, 0xFFFFFF}, 9);
    connect(start_, &QAbstractButton::clicked, this, [this] { session_->recordWeb(); });
    row->addWidget(start_);
    stop_ = primary(QStringLiteral("Stop & edit"), QStringLiteral("Stop recording and edit (⇧⌘R)"));
    stop_->setSymbol(QStringLiteral("stop.fill"));
    connect(stop_, &QAbstractButton::clicked, this, [this] { session_->stop(); });
    row->addWidget(stop_);
    building_ = new KitButton(PlainButtonStyle{Theme::muted}, QStringLiteral("Building your edit…"));
    building_->setSymbol(QStringLiteral("film"));
    building_->setAccessibleName(building_->label());
    // This one is a status in the shape of a button: without focus and with the pointer passing
    // through, neither the keyboard nor a click can press it.
    building_->setFocusPolicy(Qt::NoFocus);
    building_->setAttribute(Qt::WA_TransparentForMouseEvents);
    row->addWidget(building_);
    refresh();
}

void WalkthroughToolbar::refresh()
{
    const WalkthroughSession& session = *session_;
    using Trailing = DeskState::Toolbar::Trailing;
    const DeskState::Toolbar bar
        = DeskState::toolbar(session.phase(), session.micEnabled, session.elapsed(), session.pageState());
    mark_->setVisible(!bar.recordingIndicator);
    dot_->setVisible(bar.recordingIndicator);
    elapsed_->setVisible(bar.recordingIndicator);
    if (bar.recordingIndicator)
        elapsed_->sync(Format::timecode(session.elapsed()));
    const QString title = Wording::adapt(session.title());
    // Cutting the middle keeps both ends of a long title readable within 420 pixels; the
    // accessible name below keeps the whole title.
    title_->sync(QFontMetrics(title_->font()).elidedText(title, Qt::ElideMiddle, titleWidth));
    title_->setAccessibleName(title);
    level_->setVisible(bar.meter);
    if (bar.meter)
        level_->sync();
    hint_->setVisible(bar.hint.has_value());
    if (bar.hint)
        hint_->sync(*bar.hint);
    // Updated in the same pass as the label, so that the button's text and its effect agree.
    discards_ = bar.quietDiscards;
    quiet_->setVisible(!bar.quiet.isEmpty());
    if (quiet_->label() != bar.quiet) {
        quiet_->setLabel(bar.quiet);
        quiet_->setAccessibleName(bar.quiet);
    }
    // `trailing` holds one value, so at most one of these four shows, and the layout gives the
    // hidden ones no room.
    progress_->setVisible(bar.trailing == Trailing::progress);
    start_->setVisible(bar.trailing == Trailing::start);
    stop_->setVisible(bar.trailing == Trailing::stop);
    building_->setVisible(bar.trailing == Trailing::building);
    // trailingEnabled speaks of whichever control is current, so each button also checks that it
    // is the one meant; otherwise the hidden one would be enabled too.
    start_->setEnabled(bar.trailing == Trailing::start && bar.trailingEnabled);
    stop_->setEnabled(bar.trailing == Trailing::stop && bar.trailingEnabled);
}

} // namespace kestrava
