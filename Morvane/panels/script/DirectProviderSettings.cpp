/*
 * Edits the key and model of one provider and loads the models that key can list. save() and
 * reload() each start a coroutine in a task handle of their own: storing() writes the key and, on
 * success, ends by calling reload(); loadingCatalog() reads the key back, asks the provider and
 * fills catalog_. refresh() derives the list, the model field and the button states from catalog_,
 * loading_ and the shared model. The first real showing of the widget starts the first load.
 */
#include "panels/script/DirectProviderSettings.h"

#include "ai/ModelCatalog.h"
#include "base/Cancelled.h"
#include "base/Worker.h"
#include "editor/VudovaModel.h"
#include "model/PlannerNames.h"
#include "model/StoredKeys.h"
#include "model/UserError.h"
#include "panels/script/ModelChoice.h"
#include "panels/script/ModelList.h"
#include "shell/Theme.h"
#include "shell/kit/Field.h"
#include "shell/kit/KitButton.h"
#include "shell/kit/KitLabel.h"
#include "shell/kit/RefreshHub.h"
#include "shell/kit/Spinner.h"
#include "shell/kit/Wording.h"

#include <QHBoxLayout>
#include <QShowEvent>
#include <QVBoxLayout>

namespace kestrava {

DirectProviderSettings::DirectProviderSettings(
    VudovaModel& model, RefreshHub& hub, PlannerSource source, QWidget* parent)
    : QWidget(parent)
    , model_(&model)
    , hub_(hub)
    , source_(source)
{
    setObjectName(QStringLiteral("directProviderSettings"));
    const QString title = PlannerNames::title(source);
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(14);

    auto* keyRow = new QHBoxLayout;
    keyRow->setSpacing(8);
    key_ = new Field;
    // A password field shows bullets and offers neither copy nor drag of what it holds.
    key_->setEchoMode(QLineEdit::Password);
    // The field opens no menu of its own; a right click is left to the parent.
    key_->setContextMenuPolicy(Qt::NoContextMenu);
    key_->setPlaceholderText(title + QStringLiteral(" API key"));
    key_->setAccessibleName(title + QStringLiteral(" API key"));
    save_ = new KitButton(QuietButtonStyle{30}, QStringLiteral("Save"));
    save_->setAccessibleName(QStringLiteral("Save"));
    keyRow->addWidget(key_, 1);
    keyRow->addWidget(save_);
    column->addLayout(keyRow);

    status_ = new KitLabel({}, 12, QFont::Normal, Theme::muted);
    status_->setObjectName(QStringLiteral("providerStatus"));
    status_->setWordWrap(true);
    status_->hide();
    column->addWidget(status_);

    auto* header = new QHBoxLayout;
    header->setSpacing(6);
    header->addWidget(new KitLabel(QStringLiteral("Model"), 13, QFont::Medium));
    header->addStretch(1);
    spinner_ = new Spinner(16);
    spinner_->hide();
    reloadButton_ = new KitButton(PlainButtonStyle{Theme::accent}, QStringLiteral("Reload models"));
    reloadButton_->setAccessibleName(QStringLiteral("Reload models"));
    header->addWidget(spinner_);
    header->addWidget(reloadButton_);
    column->addLayout(header);

    modelId_ = new Field;
    modelId_->setPlaceholderText(QStringLiteral("Model ID"));
    modelId_->setAccessibleName(QStringLiteral("Model ID"));
    column->addWidget(modelId_);

    search_ = new Field;
    search_->hide();
    column->addWidget(search_);

    list_ = new ModelList;
    column->addWidget(list_);
    noMatch_
        = new KitLabel(QStringLiteral("No matching models. Enter a model ID above."), 13, QFont::Normal, Theme::muted);
    noMatch_->setContentsMargins(8, 8, 8, 8);
    noMatch_->setWordWrap(true);
    noMatch_->hide();
    column->addWidget(noMatch_);

    auto* footer
        = new KitLabel(Wording::adapt(QStringLiteral("Your key stays in Keychain. Requests go directly to ") + title
                           + QStringLiteral(" and include your prompt and page labels. Scene direction also "
                                            "sends three frames per scene and needs a vision model. Clear "
                                            "the key and save to remove it.")),
            12, QFont::Normal, Theme::muted);
    footer->setWordWrap(true);
    column->addWidget(footer);

    connect(key_, &QLineEdit::returnPressed, this, &DirectProviderSettings::save);
    // Fires for setText() as well as for typing, so the reload button also follows a key that
    // loadingCatalog() puts into the field.
    connect(key_, &QLineEdit::textChanged, this, [this] { refresh(); });
    connect(save_, &QAbstractButton::clicked, this, &DirectProviderSettings::save);
    connect(reloadButton_, &QAbstractButton::clicked, this, &DirectProviderSettings::reload);
    // textEdited fires for the user's typing but not for setText(), so the id that refresh()
    // writes into the field is not stored back as a choice.
    connect(modelId_, &QLineEdit::textEdited, this, [this](const QString& text) {
        if (!model_)
            return;
        // Kept as typed; the model trims where the id is used.
        const QString key = PlannerNames::stored(source_);
        model_->editChosenModels([&](ChosenModels& chosen) { chosen[key] = text; });
        hub_.markDirty(this);
    });
    connect(search_, &QLineEdit::textChanged, this, [this] { refresh(); });
    connect(list_, &ModelList::chosen, this, [this](const QString& id) {
        if (!model_)
            return;
        model_->setPlannerModel(id);
        hub_.markDirty(this);
    });

    hub.watch(this, {{EditorProperty::chosenModels, EditorProperty::plannerSource}, {EditorDerived::plannerModel}},
        [this] { refresh(); });
    refresh();
}

void DirectProviderSettings::showEvent(QShowEvent* event)
{
    QWidget::showEvent(event);
    // Spontaneous shows come from the window system, as when a minimized window returns. They
    // neither load nor use up the first showing.
    if (shownOnce_ || event->spontaneous())
        return;
    shownOnce_ = true;
    reload();
}

void DirectProviderSettings::save()
{
    const QString key = key_->text().trimmed();
    // The coroutine takes the key by value, so typing on after the click does not change what is
    // stored.
    store_.start([this, key](std::stop_token token) { return storing(key, token); });
}

void DirectProviderSettings::reload()
{
    load_.start([this](std::stop_token token) { return loadingCatalog(token); });
}

QCoro::Task<void> DirectProviderSettings::settled() const
{
    // The store comes first because a successful one starts a load as its last step. Waiting in
    // the other order could miss that load.
    co_await store_.finished();
    co_await load_.finished();
}

QCoro::Task<void> DirectProviderSettings::storing(QString key, std::stop_token token)
{
    const QString account = plannerAccount(source_);
    // Named first: g++ 12 destroys a closure written inside a co_await expression twice.
    auto store = [key, account](std::stop_token) { return StoredKeys::set(key, account); };
    const bool stored = co_await onWorker(token, std::move(store));
    // A failed write ends here: the typed key stays in the field, the old catalogue stays listed
    // and no load starts.
    if (!stored) {
        setStatus(Wording::adapt(QString::fromUtf8("Keychain couldn’t save this key.")));
        co_return;
    }
    setStatus(key.isEmpty() ? QStringLiteral("Key removed.") : Wording::adapt(QStringLiteral("Saved in Keychain.")));
    search_->clear();
    catalog_.clear();
    // Clearing a non-empty search has already refreshed through textChanged, but with the old
    // catalogue. This call shows the presets that stand in for an empty one.
    refresh();
    reload();
}

QCoro::Task<void> DirectProviderSettings::loadingCatalog(std::stop_token token)
{
    const QString account = plannerAccount(source_);
    // The key read ahead or saved since, so the window never waits on the Secret Service; none in an isolated run.
    auto read = [account](std::stop_token) { return StoredKeys::known(account); };
    const QString key = (co_await onWorker(token, std::move(read))).value_or(QString());
    // Replaces whatever the field holds, including text typed but not saved.
    key_->setText(key);
    // No known key counts as an empty one. Past this block the key has at least one character,
    // which the replace() in the error handler needs: an empty search text would match between all
    // characters.
    if (key.isEmpty()) {
        // A load overtaken by this one may have left loading_ set, since it throws before its own
        // reset. The status is left alone, so "Key removed." from storing() stays readable.
        loading_ = false;
        catalog_.clear();
        refresh();
        co_return;
    }
    loading_ = true;
    refresh();
    std::optional<QString> failure;
    try {
        std::vector<AIModel> models = co_await catalog(source_, key, token);
        // The answer can arrive after a newer load has started, so this is checked before catalog_
        // is replaced.
        throwIfCancelled(token);
        catalog_ = std::move(models);
        setStatus(QString::number(catalog_.size()) + QStringLiteral(" models from ") + PlannerNames::title(source_));
    } catch (const Cancelled&) {
        // Passed on ahead of the general handler, so that a cancelled load is not reported as a
        // provider's failure.
        throw;
    } catch (const std::exception& error) {
        // A service may quote the key it refused; the status never shows it.
        failure = QString::fromUtf8(error.what()).replace(key, QStringLiteral("•••"));
    }
    // An overtaken load can also end in an ordinary error, which the handler above has swallowed.
    // Without this second check it would write its failure and switch off the spinner of the load
    // that replaced it.
    throwIfCancelled(token);
    if (failure)
        setStatus(failure);
    loading_ = false;
    refresh();
}

void DirectProviderSettings::setStatus(const std::optional<QString>& status)
{
    // No value hides the line altogether, so that it takes no room in the column.
    status_->setVisible(status.has_value());
    status_->sync(status.value_or(QString()));
}

void DirectProviderSettings::refresh()
{
    if (!model_)
        return;
    const std::vector<AIModel> listed = ModelChoice::listed(catalog_, source_);
    const int n = int(listed.size());
    const QString shownId = ModelChoice::shownId(model_->chosenModels(), source_);
    // Written only when different: setText() moves the cursor to the end, which would disturb
    // someone typing in the middle of an id.
    if (modelId_->text() != shownId)
        modelId_->setText(shownId);
    spinner_->setVisible(loading_);
    reloadButton_->setEnabled(!loading_ && !key_->text().isEmpty());
    // Decided by the count before filtering, so the search field does not vanish while a search
    // narrows the list.
    const bool searchable = ModelChoice::showsSearch(n);
    search_->setVisible(searchable);
    const QString hint = QStringLiteral("Search ") + QString::number(n) + QStringLiteral(" models");
    if (search_->placeholderText() != hint) {
        search_->setPlaceholderText(hint);
        search_->setAccessibleName(hint);
    }
    list_->setModels(listed);
    // Text left in a hidden search field does not filter, or models would be missing with no
    // visible cause.
    list_->setSearch(searchable ? search_->text() : QString());
    // The mark follows the model's choice for this source, as the source's own field shows it.
    list_->setChosen(model_->plannerSource() == source_ ? model_->plannerModel() : QString());
    // Read after the models and the search are set, so that it reflects both.
    const bool empty = list_->shown() == 0;
    list_->setVisible(!empty);
    noMatch_->setVisible(empty);
    // Also uses the unfiltered count, so the height holds still during a search: 12 models give 5
    // * 30 = 150 pixels even when two match.
    list_->setFixedHeight(ModelChoice::listHeight(n));
}

} // namespace kestrava
