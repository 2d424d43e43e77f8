/*
 * Builds the account sheet once with every widget it may need, then shows or hides them to match
 * the session. Clicks only ask the session to act; its change signals lead back to refresh(),
 * which reads the whole state again and derives the middle part and the button row from it through
 * two pure functions. The session is held by a guarded pointer and may be missing, so each use
 * tests it first. Closing or destroying the sheet cancels a sign-in still under way.
 */
#include "shell/AccountSheet.h"

#include "ai/LicenseManager.h"
#include "editor/VudovaModel.h"
#include "shell/Theme.h"
#include "shell/VudovaView.h"
#include "shell/kit/DesktopServices.h"
#include "shell/kit/Fonts.h"
#include "shell/kit/KitButton.h"
#include "shell/kit/SheetBinding.h"
#include "shell/kit/Spinner.h"
#include "shell/kit/Wording.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QProgressBar>
#include <QVBoxLayout>

#include <algorithm>

namespace kestrava {

namespace {

// Plain text keeps account names and error messages from being read as markup. The colour is
// looked up once, here. The label has no parent until a layout adopts it.
QLabel* label(const QString& text, const QFont& font, ThemeColour colour)
{
    auto* made = new QLabel(text);
    made->setTextFormat(Qt::PlainText);
    made->setFont(font);
    made->setWordWrap(true);
    QPalette palette = made->palette();
    palette.setColor(QPalette::WindowText, colour());
    made->setPalette(palette);
    return made;
}

// A link: plain accent-coloured text that acts when clicked.
KitButton* link(const QString& text)
{
    auto* made = new KitButton(PlainButtonStyle{Theme::accent}, text);
    made->setAccessibleName(text);
    return made;
}

} // namespace

// The order of the tests is the rule: account details win over a code, and a code over a bare
// token. A token without details gives the empty middle, as there is nothing to show yet.
AccountSheet::Middle AccountSheet::middle(bool details, bool code, bool token)
{
    if (details)
        return Middle::account;
    if (code)
        return Middle::code;
    return token ? Middle::empty : Middle::signedOut;
}

// A token outranks busy, so a signed-in user keeps the same row during a refresh; busy means
// signing in only when there is no token.
AccountSheet::Buttons AccountSheet::buttons(bool token, bool busy)
{
    if (token)
        return Buttons::signedIn;
    return busy ? Buttons::signingIn : Buttons::signedOut;
}

QString AccountSheet::pairingCode(const QString& code)
{
    // Meant for codes of ten characters: "ABCDEFGHIJ" becomes "ABCDE FGHIJ". A longer code would
    // lose its middle, and a shorter one would repeat characters.
    return code.left(5) + QLatin1Char(' ') + code.right(5);
}

QString AccountSheet::usage(int used, int limit)
{
    return QString::number(used) + QStringLiteral(" of ") + QString::number(limit)
        + QStringLiteral(" AI credits used this month");
}

// Creates every widget before connecting the session, since refresh() uses them all without
// testing for null.
AccountSheet::AccountSheet(QWidget& window, LicenseManager* session, DesktopServices& desktop, bool isolated)
    : Sheet(&window)
    , session_(session)
    , desktop_(desktop)
    , isolated_(isolated)
{
    setWindowTitle(QStringLiteral("Kestrava account"));
    setFixedWidth(446);
    setAutoFillBackground(true);
    QPalette background = palette();
    background.setColor(QPalette::Window, Theme::panel());
    setPalette(background);
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(24, 24, 24, 24);
    column->setSpacing(18);

    auto* header = new QHBoxLayout;
    header->addWidget(label(QStringLiteral("Kestrava account"), Fonts::text(19, QFont::DemiBold), Theme::text));
    header->addStretch(1);
    auto* close = new KitButton(IconButtonStyle{26, false});
    close->setSymbol(QStringLiteral("xmark"));
    close->setAccessibleName(QStringLiteral("Close"));
    connect(close, &QAbstractButton::clicked, this, &QDialog::reject);
    header->addWidget(close);
    column->addLayout(header);

    const QFont body = Fonts::text(13);
    accountRow_ = new QWidget;
    auto* accountLine = new QHBoxLayout(accountRow_);
    accountLine->setContentsMargins(0, 0, 0, 0);
    accountLine->addStretch(1);
    accountName_ = label({}, body, Theme::muted);
    // Keeps the name on one line, where the stretch before it pushes it to the right.
    accountName_->setWordWrap(false);
    accountLine->addWidget(accountName_);
    column->addWidget(accountRow_);
    noAllowance_ = label(QStringLiteral("Choose your own API provider in Planner."), body, Theme::muted);
    column->addWidget(noAllowance_);
    allowance_ = new QWidget;
    auto* allowance = new QVBoxLayout(allowance_);
    allowance->setContentsMargins(0, 0, 0, 0);
    allowance->setSpacing(7);
    allowanceBar_ = new QProgressBar;
    allowanceBar_->setTextVisible(false);
    allowanceBar_->setFixedHeight(6);
    allowanceBar_->setAccessibleName(QStringLiteral("AI credits used this month"));
    allowance->addWidget(allowanceBar_);
    usage_ = label({}, Fonts::mono(12), Theme::muted);
    allowance->addWidget(usage_);
    column->addWidget(allowance_);

    codeHint_ = label(
        Wording::adapt(QStringLiteral("Match this code in your browser, then choose Connect Mac.")), body, Theme::text);
    column->addWidget(codeHint_);
    code_ = label({}, Fonts::mono(25, QFont::DemiBold), Theme::accent);
    code_->setTextInteractionFlags(Qt::TextSelectableByMouse);
    code_->setAccessibleName(QStringLiteral("Sign-in code"));
    column->addWidget(code_);
    reopen_ = link(QStringLiteral("Reopen sign-in"));
    connect(reopen_, &QAbstractButton::clicked, this, [this] {
        // The address is asked for at the click, so it belongs to the sign-in then in progress.
        if (session_)
            browse(session_->pairingURL());
    });
    column->addWidget(reopen_, 0, Qt::AlignLeft);
    signedOutNote_ = label(QStringLiteral("You can use your own API keys without an account."), body, Theme::muted);
    column->addWidget(signedOutNote_);
    error_ = label({}, body, Theme::danger);
    column->addWidget(error_);

    auto* row = new QHBoxLayout;
    row->setSpacing(10);
    spinner_ = new Spinner(16);
    row->addWidget(spinner_);
    signOut_ = new KitButton(QuietButtonStyle{30}, QStringLiteral("Sign out"));
    connect(signOut_, &QAbstractButton::clicked, this, [this] {
        if (session_)
            session_->signOut();
    });
    cancel_ = new KitButton(QuietButtonStyle{30}, QStringLiteral("Cancel"));
    connect(cancel_, &QAbstractButton::clicked, this, [this] {
        if (session_)
            session_->cancel();
    });
    signIn_ = new KitButton(PrimaryButtonStyle{Theme::action, 32}, QStringLiteral("Sign in or create account"));
    connect(signIn_, &QAbstractButton::clicked, this, [this] {
        if (session_)
            session_->connect();
    });
    // An expanding filler that pushes the buttons after it to the right edge. refresh() hides it
    // while signing in, so Cancel stays beside the spinner.
    gap_ = new QWidget;
    gap_->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Preferred);
    refreshButton_ = new KitButton(QuietButtonStyle{30}, QStringLiteral("Refresh"));
    connect(refreshButton_, &QAbstractButton::clicked, this, [this] {
        if (!session_)
            return;
        // Not tied to the sheet: the session ends its own refresh.
        refreshing_.start([session = session_](std::stop_token) -> QCoro::Task<void> {
            if (session)
                co_await session->refresh();
        });
    });
    viewAccount_ = link(QStringLiteral("View account"));
    connect(viewAccount_, &QAbstractButton::clicked, this, [this] {
        QUrl page = LicenseManager::accountPage();
        // A null string removes the query altogether, so the page opens without any parameters.
        page.setQuery(QString());
        browse(page);
    });
    done_ = new KitButton(QuietButtonStyle{30}, QStringLiteral("Done"));
    connect(done_, &QAbstractButton::clicked, this, &QDialog::accept);
    // The order here is the order on screen. The casts give the braced list a single element type,
    // which the loop needs.
    for (QWidget* widget :
        {static_cast<QWidget*>(signOut_), static_cast<QWidget*>(cancel_), static_cast<QWidget*>(signIn_), gap_,
            static_cast<QWidget*>(refreshButton_), static_cast<QWidget*>(viewAccount_), static_cast<QWidget*>(done_)})
        row->addWidget(widget);
    for (KitButton* button : {signOut_, cancel_, signIn_, refreshButton_, done_})
        button->setAccessibleName(button->label());
    column->addLayout(row);

    if (session_) {
        // Any change triggers a full refresh, so the order in which the session emits these
        // signals does not matter.
        for (auto signal : {&LicenseManager::detailsChanged, &LicenseManager::busyChanged, &LicenseManager::codeChanged,
                 &LicenseManager::errorChanged, &LicenseManager::tokenChanged})
            connect(session_, signal, this, &AccountSheet::refresh);
    }
    // Sets the first state, which no signal would bring; without a session it is the only call.
    refresh();
}

AccountSheet::~AccountSheet()
{
    // Covers a sheet destroyed without passing through done(). After a normal close this is a
    // second cancel.
    if (session_)
        session_->cancel();
}

SheetBinding* AccountSheet::install(VudovaView& view, DesktopServices& desktop, bool isolated)
{
    VudovaModel& model = view.model();
    const QPointer<VudovaModel> target = &model;
    // The flag's reader and its reset both tolerate a model that has been destroyed: it then
    // counts as off.
    SheetBinding::Flag flag{{EditorProperty::showAccount}, [target] { return target && target->showAccount(); },
        [target] {
            if (target)
                target->setShowAccount(false);
        }};
    return new SheetBinding(view, view.hub(), std::move(flag), [target, &desktop, isolated](QWidget& window) -> Sheet* {
        // The session is looked up each time a sheet is made, not when the binding is installed.
        // `desktop` is held by reference, so it must outlive the binding.
        return new AccountSheet(window, target ? target->license().session() : nullptr, desktop, isolated);
    });
}

std::function<Sheet*(VudovaModel&, QWidget&)> AccountSheet::opener(DesktopServices& desktop, bool isolated)
{
    return [&desktop, isolated](VudovaModel& model, QWidget& window) -> Sheet* {
        return new AccountSheet(window, model.license().session(), desktop, isolated);
    };
}

void AccountSheet::showEvent(QShowEvent* event)
{
    Sheet::showEvent(event);
    // A dialog can receive several show events, for instance after being hidden; a task already
    // held here prevents a second refresh.
    if (!session_ || !appearing_.isEmpty())
        return;
    // Does nothing while signed out or busy.
    appearing_.start([session = session_](std::stop_token) -> QCoro::Task<void> {
        if (session)
            co_await session->refresh();
    });
}

// Both accept() and reject() end here, so Done, the close button and Escape all cancel a pending
// sign-in. A refresh started by the button is left to run.
void AccountSheet::done(int result)
{
    if (session_)
        session_->cancel();
    appearing_.cancel();
    Sheet::done(result);
}

void AccountSheet::browse(const QUrl& address)
{
    if (!isolated_)
        desktop_.openUrl(address);
}

// Can be called at any time and in any state, since it sets the visibility of every changing part
// instead of tracking what changed.
void AccountSheet::refresh()
{
    const LicenseManager* session = session_;
    // The conditional yields a temporary, which this reference keeps alive to the end of the
    // method.
    const auto& details = session ? session->details() : std::optional<SceneAccount>();
    const std::optional<QString> code = session ? session->code() : std::nullopt;
    const bool token = session && session->token();
    const bool busy = session && session->busy();
    const Middle shown = middle(details.has_value(), code.has_value(), token);
    accountRow_->setVisible(shown == Middle::account);
    // Reading `details` is valid only because Middle::account is chosen solely when it has a
    // value; the test must stay first.
    noAllowance_->setVisible(shown == Middle::account && details->limit == 0);
    allowance_->setVisible(shown == Middle::account && details->limit != 0);
    if (shown == Middle::account) {
        accountName_->setText(QStringLiteral("Account ") + details->account);
        // A range of 0 to 0 would turn the bar into a moving busy indicator, hence the minimum of
        // 1.
        allowanceBar_->setRange(0, std::max(details->limit, 1));
        // Use above the limit fills the bar and no more: 120 of 100 shows 100, while the text
        // still says 120. The inner max keeps the upper bound from dropping below the lower, which
        // std::clamp does not allow.
        allowanceBar_->setValue(std::clamp(details->used, 0, std::max(details->limit, 0)));
        usage_->setText(usage(details->used, details->limit));
    }
    codeHint_->setVisible(shown == Middle::code);
    code_->setVisible(shown == Middle::code);
    reopen_->setVisible(shown == Middle::code);
    if (code)
        code_->setText(pairingCode(*code));
    signedOutNote_->setVisible(shown == Middle::signedOut);
    const std::optional<QString> error = session ? session->error() : std::nullopt;
    // Errors are shown beside whatever middle part is chosen, not in place of it.
    error_->setVisible(error.has_value());
    error_->setText(error.value_or(QString()));

    const Buttons row = buttons(token, busy);
    spinner_->setVisible(busy);
    signOut_->setVisible(row == Buttons::signedIn);
    gap_->setVisible(row != Buttons::signingIn);
    refreshButton_->setVisible(row == Buttons::signedIn);
    // Stays visible but disabled during a refresh, so the row does not jump.
    refreshButton_->setEnabled(!busy);
    viewAccount_->setVisible(row == Buttons::signedIn);
    cancel_->setVisible(row == Buttons::signingIn);
    signIn_->setVisible(row == Buttons::signedOut);
    done_->setVisible(row == Buttons::signedOut);
    // Hidden rows change the height needed, so the sheet is fitted again; its width is fixed.
    adjustSize();
}

} // namespace kestrava
