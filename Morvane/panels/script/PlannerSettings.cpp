#include "panels/script/PlannerSettings.h"

#include "base/Json.h"
#include "editor/VudovaModel.h"
#include "panels/script/DirectProviderSettings.h"
#include "shell/Theme.h"
#include "shell/kit/Hairline.h"
#include "shell/kit/KitButton.h"
#include "shell/kit/KitLabel.h"
#include "shell/kit/PlannerNames.h"
#include "shell/kit/Popover.h"
#include "shell/kit/RefreshHub.h"
#include "shell/kit/Wording.h"

#include <QComboBox>
#include <QHBoxLayout>
#include <QSignalBlocker>
#include <QVBoxLayout>

namespace kestrava {

namespace {

KitLabel* paragraph(const QString& text)
{
    auto* label = new KitLabel(Wording::adapt(text), 13);
    label->setWordWrap(true);
    return label;
}

} // namespace

PlannerSettings::PlannerSettings(
    VudovaModel& model, RefreshHub& hub, std::function<void()> accountAction, QWidget* parent)
    : QWidget(parent)
    , model_(&model)
    , hub_(hub)
    , accountAction_(std::move(accountAction))
{
    setObjectName(QStringLiteral("plannerSettings"));
    setFixedWidth(370);
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(18, 18, 18, 18);
    column->setSpacing(14);

    auto* header = new QHBoxLayout;
    header->addWidget(new KitLabel(QStringLiteral("AI settings"), 16, QFont::DemiBold));
    header->addStretch(1);
    provider_ = new QComboBox;
    provider_->setAccessibleName(QStringLiteral("Provider"));
    provider_->setFixedWidth(174);
    for (const auto& [source, name] : JsonEnumNames<PlannerSource>::names)
        provider_->addItem(PlannerNames::title(source), int(source));
    header->addWidget(provider_);
    column->addLayout(header);
    column->addWidget(new Hairline);

    body_ = new QVBoxLayout;
    body_->setContentsMargins(0, 0, 0, 0);
    builtIn_ = builtInBody();
    hosted_ = hostedBody();
    body_->addWidget(builtIn_);
    body_->addWidget(hosted_);
    column->addLayout(body_);

    connect(provider_, &QComboBox::activated, this, [this](int index) {
        if (!model_)
            return;
        model_->setPlannerSource(PlannerSource(provider_->itemData(index).toInt()));
        hub_.markDirty(this);
    });
    hub.watch(this,
        {{EditorProperty::plannerSource, EditorProperty::chosenModels},
            {EditorDerived::plannerModel, EditorDerived::offeredModels}},
        [this] { refresh(); });
    refresh();
}

QWidget* PlannerSettings::builtInBody()
{
    auto* body = new QWidget;
    auto* column = new QVBoxLayout(body);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(14);
    column->addWidget(paragraph(QString::fromUtf8("Write one action at a time, like “Click New Project, type "
                                                  "‘Launch’, then zoom into the chart”. This planner runs on your "
                                                  "Mac.")));
    useModel_ = new KitButton(QuietButtonStyle{30}, QStringLiteral("Use a model for plans and effects"));
    useModel_->setAccessibleName(useModel_->label());
    connect(useModel_, &QAbstractButton::clicked, this, [this] {
        if (model_)
            model_->setPlannerSource(PlannerSource::kestrava);
    });
    column->addWidget(useModel_, 0, Qt::AlignLeft);
    return body;
}

QWidget* PlannerSettings::hostedBody()
{
    auto* body = new QWidget;
    auto* column = new QVBoxLayout(body);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(14);
    auto* picker = new QHBoxLayout;
    picker->addWidget(new KitLabel(QStringLiteral("Model"), 13));
    hostedModel_ = new QComboBox;
    hostedModel_->setAccessibleName(QStringLiteral("Model"));
    picker->addWidget(hostedModel_, 1);
    column->addLayout(picker);

    accountRow_ = new QWidget;
    auto* accountLine = new QHBoxLayout(accountRow_);
    accountLine->setContentsMargins(0, 0, 0, 0);
    accountLine->addStretch(1);
    account_ = new KitButton(QuietButtonStyle{26}, QStringLiteral("Account"));
    account_->setAccessibleName(QStringLiteral("Account"));
    accountLine->addWidget(account_);
    column->addWidget(accountRow_);
    signIn_ = new KitButton(PrimaryButtonStyle{Theme::action, 32}, QStringLiteral("Sign in to Kestrava"));
    signIn_->setAccessibleName(signIn_->label());
    column->addWidget(signIn_);
    column->addWidget(paragraph(QStringLiteral(
        "Kestrava sends text through OpenRouter. Optional scene direction includes three frames per scene.")));

    connect(account_, &QAbstractButton::clicked, this, &PlannerSettings::account);
    connect(signIn_, &QAbstractButton::clicked, this, &PlannerSettings::account);
    connect(hostedModel_, &QComboBox::activated, this, [this](int index) {
        if (!model_)
            return;
        model_->setPlannerModel(hostedModel_->itemData(index).toString());
        hub_.markDirty(this);
    });
    return body;
}

void PlannerSettings::account()
{
    if (accountAction_) {
        accountAction_();
        return;
    }
    if (!model_)
        return;
    model_->setShowPlannerSettings(false);
    model_->setShowAccount(true);
}

void PlannerSettings::refresh()
{
    if (!model_)
        return;
    const PlannerSource source = model_->plannerSource();
    const int index = provider_->findData(int(source));
    if (provider_->currentIndex() != index) {
        const QSignalBlocker block(provider_);
        provider_->setCurrentIndex(index);
    }
    const bool direct = source != PlannerSource::builtIn && source != PlannerSource::kestrava;
    // A key-based provider gets fresh settings of its own whenever the source changes.
    if (direct_ && (!direct || direct_->source() != source)) {
        delete direct_;
        direct_ = nullptr;
    }
    if (direct && !direct_) {
        direct_ = new DirectProviderSettings(*model_, hub_, source);
        body_->addWidget(direct_);
    }
    builtIn_->setVisible(source == PlannerSource::builtIn);
    hosted_->setVisible(source == PlannerSource::kestrava);

    const std::optional<std::vector<AIModel>> offered = model_->offeredModels();
    const std::vector<AIModel> models = offered.value_or(plannerPresets(PlannerSource::kestrava));
    bool same = hostedModel_->count() == int(models.size());
    for (int i = 0; same && i < hostedModel_->count(); ++i)
        same = hostedModel_->itemData(i).toString() == models[std::size_t(i)].id
            && hostedModel_->itemText(i) == models[std::size_t(i)].name;
    const QSignalBlocker block(hostedModel_);
    if (!same) {
        hostedModel_->clear();
        for (const AIModel& model : models)
            hostedModel_->addItem(model.name, model.id);
    }
    if (source == PlannerSource::kestrava) {
        const int chosen = hostedModel_->findData(model_->plannerModel());
        if (hostedModel_->currentIndex() != chosen)
            hostedModel_->setCurrentIndex(chosen);
    }
    accountRow_->setVisible(offered.has_value());
    signIn_->setVisible(!offered.has_value());
    // A popover is as large as what it shows now.
    if (auto* popover = qobject_cast<Popover*>(window()))
        popover->adjustSize();
}

} // namespace kestrava
