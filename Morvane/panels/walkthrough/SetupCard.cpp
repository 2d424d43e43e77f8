/*
 * Builds the setup form once and afterwards keeps it in step with the session. Handlers change the
 * session, call edited() to announce it and, where other rows depend on the choice, call refresh()
 * to read the session back into the widgets. refresh() runs often, so the transcription menu and
 * the language lookup remember what they last ran for and return early when that is unchanged. The
 * start button and the Return key both lead to the session's choose().
 */
#include "panels/walkthrough/SetupCard.h"

#include "capture/WalkthroughSession.h"
#include "editor/VudovaModel.h"
#include "panels/walkthrough/DeskState.h"
#include "panels/walkthrough/SegmentTrough.h"
#include "panels/walkthrough/SymbolView.h"
#include "shell/Theme.h"
#include "shell/kit/BareLayout.h"
#include "shell/kit/FadeIn.h"
#include "shell/kit/Fonts.h"
#include "shell/kit/FormatPicker.h"
#include "shell/kit/Hairline.h"
#include "shell/kit/KitButton.h"
#include "shell/kit/KitLabel.h"
#include "shell/kit/Mnemonic.h"
#include "shell/kit/Popover.h"
#include "shell/kit/Spinner.h"
#include "shell/kit/Switch.h"
#include "shell/kit/Wording.h"
#include "speech/SpokenNotes.h"

#include <QBoxLayout>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMenu>
#include <QPainter>
#include <QPainterPath>

#include <utility>

namespace kestrava {

namespace {

// The desk paints this card's shadow with its own literal 19, so the two radii have to change
// together.
constexpr double cardRadius = 19;

using Kind = CaptureSource::Kind;

// The label has no parent yet; the layout it is added to gives it one. Wrapping makes its height
// depend on its width, which the desk allows for when it places the card.
KitLabel* wrapping(const QString& text, double pixels, std::optional<ThemeColour> colour)
{
    auto* label = new KitLabel(text, pixels, QFont::Normal, colour);
    label->setWordWrap(true);
    return label;
}

// A rounded box painted behind its children, with an optional border.
class Box : public QWidget {
public:
    Box(ThemeColour fill, double radius, QWidget* parent = nullptr)
        : QWidget(parent)
        , fill_(fill)
        , radius_(radius)
    {
    }

    void setBorder(std::optional<ThemeColour> border)
    {
        // The colour is kept as a ThemeColour and turned into a real one at each paint, so a
        // repaint after a change of appearance picks up the new value.
        border_ = border;
        update();
    }

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        // A pen of width 1 is centred on the path, so half of it falls outside. Moving the face in
        // by 0.5 keeps the whole border within the widget.
        const QRectF face = QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5);
        painter.setPen(border_ ? QPen((*border_)(), 1) : Qt::NoPen);
        painter.setBrush(fill_());
        painter.drawRoundedRect(face, radius_, radius_);
    }

private:
    ThemeColour fill_;
    double radius_;
    std::optional<ThemeColour> border_;
};

} // namespace

SetupCard::SetupCard(std::shared_ptr<WalkthroughSession> session, VudovaModel& model,
    std::function<QWidget*()> voiceSettings, QWidget* parent)
    : QWidget(parent)
    , session_(std::move(session))
    , model_(&model)
    , voiceSettings_(std::move(voiceSettings))
{
    setObjectName(QStringLiteral("walkthroughSetup"));
    setFixedWidth(width);
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(26, 26, 26, 26);
    column->setSpacing(20);
    column->addWidget(header());
    auto* explanation = wrapping(QStringLiteral("Use your product and explain it in your own words. Kestrava can turn "
                                                "your clicks and commentary into a narrated video."),
        13.5, Theme::muted);
    column->addWidget(explanation);
    column->addWidget(sourceSwitch());
    // Both details go into the column, and refresh() shows the one that fits the chosen source.
    webDetail_ = webDetail();
    windowDetail_ = windowDetail();
    column->addWidget(webDetail_);
    column->addWidget(windowDetail_);
    column->addWidget(micBlock());
    column->addWidget(new Hairline);
    column->addWidget(bottomRow());
    // This has to come last, because refresh() reaches into widgets that each of the builders
    // above creates.
    refresh();
}

SetupCard::~SetupCard()
{
    // The popover is created on the window rather than on the card, so it would not go with the
    // card, and its hide hook captures this card. If it is already gone the pointer is null and
    // the delete does nothing.
    delete speech_.data();
}

QWidget* SetupCard::header()
{
    auto* header = new QWidget;
    QHBoxLayout* layout = BareLayout::row(header, 8);
    auto* title = new KitLabel(QStringLiteral("Record a walkthrough"), 23, QFont::DemiBold);
    title->setTracking(-0.55);
    layout->addWidget(title);
    layout->addStretch(1);
    auto* close = new KitButton(IconButtonStyle{26});
    close->setSymbol(QStringLiteral("xmark"));
    close->setToolTip(QStringLiteral("Close"));
    close->setAccessibleName(QStringLiteral("Close"));
    connect(close, &QAbstractButton::clicked, this, [this] { session_->cancel(); });
    layout->addWidget(close);
    return header;
}

QWidget* SetupCard::sourceSwitch()
{
    sourceTrough_ = new SegmentTrough(11, 8);
    QHBoxLayout* layout = BareLayout::row(sourceTrough_, 3);
    layout->setContentsMargins(3, 3, 3, 3);
    const struct {
        Kind kind;
        const char* title;
        const char* icon;
    } sources[] = {{Kind::web, "Website", "globe"}, {Kind::window, "Mac window", "macwindow"}};
    for (const auto& source : sources) {
        QString title = Wording::adapt(QString::fromUtf8(source.title));
        // The capital is set after the adapting, so the title starts with one whatever wording
        // comes back.
        title[0] = title[0].toUpper();
        auto* button = new KitButton(PlainButtonStyle{}, title);
        button->setSymbol(QString::fromUtf8(source.icon));
        button->setFont(Fonts::text(13, QFont::Medium));
        button->setAccessibleName(title);
        button->setCheckable(true);
        button->setMinimumHeight(34);
        button->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Preferred);
        const int kind = int(source.kind);
        // The kind travels as an int because chooseSource() takes one, which keeps the enum out of
        // the header.
        connect(button, &QAbstractButton::clicked, this, [this, kind] { chooseSource(kind); });
        // Slot 0 is the website and slot 1 the window; refresh() relies on this order when it
        // checks, colours and raises the buttons.
        sources_[kind == int(Kind::web) ? 0 : 1] = button;
        layout->addWidget(button, 1);
    }
    return sourceTrough_;
}

QWidget* SetupCard::webDetail()
{
    auto* detail = new QWidget;
    auto* column = BareLayout::column(detail, 14);

    auto* box = new Box(Theme::card, 9);
    // Box is local to this file, so the member is a plain QWidget pointer. eventFilter() casts it
    // back, which holds as long as nothing but a Box is stored here.
    addressBox_ = box;
    box->setFixedHeight(44);
    box->setBorder(Theme::hairline);
    QHBoxLayout* boxRow = BareLayout::row(box, 10);
    boxRow->setContentsMargins(12, 0, 12, 0);
    boxRow->addWidget(new SymbolView(QStringLiteral("link"), 14, Theme::muted));
    address_ = new QLineEdit;
    address_->setFrame(false);
    address_->setFont(Fonts::text(14));
    const QString hint = QStringLiteral("Website or localhost URL");
    address_->setPlaceholderText(hint);
    address_->setAccessibleName(hint);
    address_->setAttribute(Qt::WA_MacShowFocusRect, false);
    QPalette palette = address_->palette();
    // The field's own background is made transparent so that the fill of the box behind it shows
    // through.
    palette.setColor(QPalette::Base, Qt::transparent);
    address_->setPalette(palette);
    // The frame and the native focus ring are switched off, so eventFilter() shows the focus by
    // recolouring the box's border.
    address_->installEventFilter(this);
    boxRow->addWidget(address_, 1);
    // textEdited comes from the user's editing and not from setText(), so refresh() can fill the
    // field without this handler writing back. An issue shown for the old address is dropped at
    // the first edit.
    connect(address_, &QLineEdit::textEdited, this, [this](const QString& text) {
        session_->address = text;
        session_->clearIssue();
        edited();
    });
    connect(address_, &QLineEdit::returnPressed, this, [this] { session_->choose(); });
    column->addWidget(box);

    auto* size = new QWidget;
    QHBoxLayout* sizeRow = BareLayout::row(size, 8);
    sizeRow->addWidget(new KitLabel(QStringLiteral("Browser size"), 13, QFont::Medium));
    sizeRow->addStretch(1);
    aspect_ = new FormatPicker(session_->aspect, [this](AspectRatio ratio) {
        // Picking the ratio that is already set is no change and is not announced to the session.
        if (session_->aspect == ratio)
            return;
        session_->aspect = ratio;
        edited();
    });
    sizeRow->addWidget(aspect_);
    column->addWidget(size);
    return detail;
}

QWidget* SetupCard::windowDetail()
{
    auto* detail = new QWidget;
    QHBoxLayout* layout = BareLayout::row(detail, 10);
    layout->addWidget(new SymbolView(QStringLiteral("rectangle.dashed"), 14, Theme::accent), 0, Qt::AlignTop);
    auto* text
        = wrapping(Wording::adapt(QStringLiteral("Choose one window in the macOS picker. Recording starts after "
                                                 "a three-second countdown. Use the floating control to finish.")),
            13, std::nullopt);
    layout->addWidget(text, 1);
    return detail;
}

QWidget* SetupCard::micBlock()
{
    mic_ = new QWidget;
    mic_->setMinimumHeight(55);
    auto* column = BareLayout::column(mic_, 12);

    // Symbols differ in width; giving each a cell of 18 lines up the labels of the three rows.
    const auto symbolCell = [](SymbolView* symbol) {
        symbol->setFixedWidth(18);
        return symbol;
    };

    auto* micRow = new QWidget;
    QHBoxLayout* micLayout = BareLayout::row(micRow, 10);
    micSymbol_ = symbolCell(new SymbolView(QStringLiteral("mic"), 14, Theme::muted));
    micLayout->addWidget(micSymbol_);
    micLayout->addWidget(new KitLabel(QStringLiteral("Record microphone"), 13.5, QFont::Medium));
    micLayout->addStretch(1);
    micSwitch_ = new Switch;
    micSwitch_->setAccessibleName(QStringLiteral("Record microphone"));
    connect(micSwitch_, &QAbstractButton::toggled, this, [this](bool on) { setMic(on); });
    micLayout->addWidget(micSwitch_);
    column->addWidget(micRow);

    transcribeRow_ = new QWidget;
    QHBoxLayout* transcribeLayout = BareLayout::row(transcribeRow_, 10);
    transcribeLayout->addWidget(symbolCell(new SymbolView(QStringLiteral("text.bubble"), 14, Theme::muted)));
    transcribeLayout->addWidget(new KitLabel(QStringLiteral("Transcribe"), 13.5));
    transcribeLayout->addStretch(1);
    transcribe_ = new KitButton(PlainButtonStyle{});
    transcribe_->setFont(Fonts::text(13.5));
    transcribe_->setTrailingSymbol(QStringLiteral("chevron.down"), Theme::muted, 9);
    transcribe_->setAccessibleName(QStringLiteral("Transcribe"));
    // The menu is a child of the button and is destroyed with it. It is made once, here:
    // rebuildMenu() empties and refills this same object, and transcriptionMenu() dereferences it
    // without a test.
    transcribe_->setMenu(new QMenu(transcribe_));
    transcribeLayout->addWidget(transcribe_);
    column->addWidget(transcribeRow_);

    pauseRow_ = new QWidget;
    QHBoxLayout* pauseLayout = BareLayout::row(pauseRow_, 10);
    pauseLayout->addWidget(symbolCell(new SymbolView(QStringLiteral("forward"), 14, Theme::muted)));
    pauseLayout->addWidget(new KitLabel(QStringLiteral("Shorten long pauses"), 13.5, QFont::Medium));
    pauseLayout->addStretch(1);
    tighten_ = new Switch;
    tighten_->setAccessibleName(QStringLiteral("Shorten long pauses"));
    tighten_->setToolTip(QStringLiteral("Speed up quiet sections longer than six seconds."));
    connect(tighten_, &QAbstractButton::toggled, this, [this](bool on) {
        session_->tighten = on;
        edited();
    });
    pauseLayout->addWidget(tighten_);
    column->addWidget(pauseRow_);
    return mic_;
}

QWidget* SetupCard::bottomRow()
{
    auto* bottom = new QWidget;
    QHBoxLayout* layout = BareLayout::row(bottom, 18);
    // The note starts empty; refresh() fills it with either the session's issue or the standing
    // note.
    note_ = wrapping({}, 12, Theme::muted);
    layout->addWidget(note_, 1);
    spinner_ = new Spinner(12);
    layout->addWidget(spinner_);
    primary_ = new KitButton(PrimaryButtonStyle{Theme::action, 37});
    primary_->setSpacing(7);
    connect(primary_, &QAbstractButton::clicked, this, [this] { session_->choose(); });
    layout->addWidget(primary_);
    return bottom;
}

QMenu& SetupCard::transcriptionMenu() const
{
    return *transcribe_->menu();
}

// Choosing the source that is already set announces nothing, yet still clears the issue and
// refreshes.
void SetupCard::chooseSource(int kind)
{
    session_->clearIssue();
    const auto chosen = Kind(kind);
    if (session_->kind != chosen) {
        session_->kind = chosen;
        edited();
    }
    // A click on a checkable button flips its check, even on the one already chosen. refresh()
    // sets both checks from the session again, and it shows the address section before the field
    // below is given focus.
    refresh();
    if (chosen == Kind::web)
        focusAddress();
    else if (address_->hasFocus())
        address_->clearFocus();
}

// Switching the microphone off puts the transcription back to its default, so a language chosen
// earlier is not restored when the microphone is switched on again. refresh() follows because the
// rows, the note and the menu depend on this choice.
void SetupCard::setMic(bool on)
{
    session_->micEnabled = on;
    if (!on)
        session_->transcription = TranscriptionChoice{};
    session_->clearIssue();
    edited();
    refresh();
}

// Tells the session that a choice changed and leaves the card as it is; a handler whose change
// affects other rows calls refresh() itself.
void SetupCard::edited()
{
    session_->choicesChanged();
}

void SetupCard::focusAddress()
{
    address_->setFocus(Qt::OtherFocusReason);
}

void SetupCard::setChoices(std::vector<TranscriptionChoice> choices)
{
    choices_ = std::move(choices);
    rebuildMenu();
}

// Called from each refresh() but acts just when the microphone choice differs from the last call.
// lookedUpFor_ starts empty and equals neither true nor false, so the first call always gets
// through. Switching on starts a lookup, and switching off cancels it while keeping the languages
// already found.
void SetupCard::lookUpLanguages()
{
    if (lookedUpFor_ == session_->micEnabled)
        return;
    lookedUpFor_ = session_->micEnabled;
    if (!session_->micEnabled) {
        languages_.cancel();
        return;
    }
    languages_.start([this](std::stop_token token) -> QCoro::Task<void> {
        std::vector<TranscriptionChoice> found = co_await SpokenNotes::installed();
        // The microphone may have been switched off while the lookup was awaited; a cancelled
        // lookup must not replace the choices.
        if (!token.stop_requested())
            setChoices(std::move(found));
    });
}

// Refills the menu when the voice key or the languages changed since the last build. Otherwise it
// returns early, so a plain refresh() does not clear a menu the user may have open. menuKey_
// starts empty, which makes the first call build it.
void SetupCard::rebuildMenu()
{
    if (!model_)
        return;
    const bool key = model_->hasVoiceKey();
    if (menuKey_ == key && menuChoices_ == choices_)
        return;
    menuKey_ = key;
    menuChoices_ = choices_;
    QMenu& menu = transcriptionMenu();
    menu.clear();
    const auto choose = [this](const TranscriptionChoice& choice) {
        // The choice is captured by value: the loop below passes references into choices_, and
        // setChoices() replaces that vector while the actions may still exist.
        return [this, choice] {
            session_->transcription = choice;
            edited();
            refresh();
        };
    };
    // Qt reads an ampersand in an action's text as a shortcut mark, hence the escaped titles. The
    // default choice comes first and is there even when no languages were found.
    menu.addAction(Mnemonic::escaped(TranscriptionChoice{}.title()), this, choose(TranscriptionChoice{}));
    menu.addSeparator();
    for (const TranscriptionChoice& choice : choices_)
        menu.addAction(Mnemonic::escaped(choice.title()), this, choose(choice));
    // Scribe is offered once a voice key exists. Until then the last entry opens the voice
    // settings, and the menu is rebuilt when they close.
    if (key)
        menu.addAction(Mnemonic::escaped(TranscriptionChoice{TranscriptionChoice::Scribe{}}.title()), this,
            choose(TranscriptionChoice{TranscriptionChoice::Scribe{}}));
    else
        menu.addAction(QStringLiteral("Connect ElevenLabs…"), this, [this] { openSpeechSettings(); });
}

void SetupCard::openSpeechSettings()
{
    // One popover at a time: speech_ is a QPointer that empties itself when the popover is
    // destroyed. Without a maker for the form there is nothing to open.
    if (speech_ || !voiceSettings_)
        return;
    speech_ = new Popover(window());
    speech_->setObjectName(QStringLiteral("speechSettingsPopover"));
    speech_->setContent(voiceSettings_());
    // The hook runs while the popover is still hiding, so it is deleted later from the event loop
    // and not under its own call. speech_ stays set until then. A key entered in the form reaches
    // the menu through the rebuild.
    speech_->setHideHook([this] {
        if (speech_)
            speech_->deleteLater();
        rebuildMenu();
    });
    speech_->open(*transcribe_);
}

// Copies the session into the widgets. Several setters are guarded by a comparison or go through
// sync(), because this runs after many small changes and should not disturb what is already right.
void SetupCard::refresh()
{
    const WalkthroughSession& session = *session_;
    const bool web = session.kind == Kind::web;
    sources_[0]->setChecked(web);
    sources_[1]->setChecked(!web);
    sources_[0]->setLabelColour(web ? Theme::text : Theme::muted);
    sources_[1]->setLabelColour(web ? Theme::muted : Theme::text);
    sourceTrough_->setSelected(sources_[web ? 0 : 1]);
    webDetail_->setVisible(web);
    windowDetail_->setVisible(!web);
    // setText() moves the cursor to the end and drops the selection and undo history, so a field
    // that already shows the session's address is left alone.
    if (address_->text() != session.address) {
        const QSignalBlocker quiet(address_);
        address_->setText(session.address);
    }
    if (aspect_->selected() != session.aspect)
        aspect_->setSelected(session.aspect);

    mic_->setEnabled(!session.authorizing());
    micSymbol_->sync(session.micEnabled ? QStringLiteral("mic.fill") : QStringLiteral("mic"),
        session.micEnabled ? Theme::voice : Theme::muted);
    micSwitch_->sync(session.micEnabled);
    transcribeRow_->setVisible(session.micEnabled);
    pauseRow_->setVisible(!session.micEnabled);
    // shownMic_ is empty on the first refresh, so a new card appears without a fade. Later just a
    // real change fades: going from on to off brings in the pause row.
    if (shownMic_ && *shownMic_ != session.micEnabled)
        micFade_.start(session.micEnabled ? *transcribeRow_ : *pauseRow_, Theme::quick, isVisible());
    shownMic_ = session.micEnabled;
    tighten_->sync(session.tighten);
    const QString title = session.transcription.title();
    if (transcribe_->label() != title)
        transcribe_->setLabel(title);
    // The menu first shows the choices known so far; the lookup rebuilds it through setChoices()
    // when it ends.
    rebuildMenu();
    lookUpLanguages();

    // An issue takes the place of the standing note, in the danger colour. The other branch sets
    // the muted colour again, or the note would stay in the danger colour after the issue is
    // cleared.
    if (const std::optional<QString>& issue = session.issue()) {
        note_->setColour(Theme::danger);
        note_->sync(*issue);
    } else {
        note_->setColour(Theme::muted);
        note_->sync(DeskState::captureNote(session.kind, session.micEnabled, session.transcription));
    }
    const QString label = DeskState::primaryLabel(session.kind, session.authorizing());
    if (primary_->label() != label) {
        primary_->setLabel(label);
        primary_->setAccessibleName(label);
    }
    // While the session is authorizing, the arrow gives way to the spinner and the button is
    // disabled, so a second click cannot start again.
    primary_->setTrailingSymbol(session.authorizing() ? QString() : QStringLiteral("arrow.right"));
    primary_->setEnabled(!session.authorizing());
    spinner_->setVisible(session.authorizing());
}

void SetupCard::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(QPen(Theme::hairline(), 1));
    painter.setBrush(Theme::panel());
    painter.drawRoundedRect(QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5), cardRadius, cardRadius);
}

// A card shown for a website is ready for typing at once; for a window the address field gives up
// the focus.
void SetupCard::showEvent(QShowEvent* event)
{
    QWidget::showEvent(event);
    if (session_->kind == Kind::web)
        address_->setFocus(Qt::OtherFocusReason);
    else
        address_->clearFocus();
}

void SetupCard::keyPressEvent(QKeyEvent* event)
{
    if (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) {
        // The key does what the primary button does, under the same condition. While authorizing
        // it is swallowed here and not passed on to the parent.
        if (!session_->authorizing())
            session_->choose();
        return;
    }
    QWidget::keyPressEvent(event);
}

bool SetupCard::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == address_ && (event->type() == QEvent::FocusIn || event->type() == QEvent::FocusOut))
        static_cast<Box*>(addressBox_)->setBorder(event->type() == QEvent::FocusIn ? Theme::accent : Theme::hairline);
    // The base filter returns false, so the field still receives the focus events that were
    // watched here.
    return QWidget::eventFilter(watched, event);
}

} // namespace kestrava
