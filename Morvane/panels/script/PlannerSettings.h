#pragma once

#include "model/PlannerSource.h"

#include <QPointer>
#include <QWidget>

#include <functional>

class QComboBox;
class QVBoxLayout;

namespace kestrava {

class DirectProviderSettings;
class KitButton;
class RefreshHub;
class VudovaModel;

// The "AI settings" panel: the planner source, and for it the on-device explanation, the hosted model and
// account, or the key and model settings of a key-based provider. Its choices live in the model.
class PlannerSettings : public QWidget {
    Q_OBJECT
public:
    // `accountAction`, when set, is all the account buttons do.
    PlannerSettings(
        VudovaModel& model, RefreshHub& hub, std::function<void()> accountAction = {}, QWidget* parent = nullptr);

    QComboBox& provider() const { return *provider_; }
    KitButton& useModel() const { return *useModel_; }
    QComboBox& hostedModel() const { return *hostedModel_; }
    KitButton& signIn() const { return *signIn_; }
    KitButton& accountButton() const { return *account_; }
    // The body of a key-based provider; none for the others.
    DirectProviderSettings* direct() const { return direct_; }

    // The account buttons: the host's action, or the planner settings close and the account sheet opens.
    void account();

    void refresh();

private:
    QWidget* builtInBody();
    QWidget* hostedBody();

    QPointer<VudovaModel> model_;
    RefreshHub& hub_;
    std::function<void()> accountAction_;
    QComboBox* provider_ = nullptr;
    QVBoxLayout* body_ = nullptr;
    QWidget* builtIn_ = nullptr;
    KitButton* useModel_ = nullptr;
    QWidget* hosted_ = nullptr;
    QComboBox* hostedModel_ = nullptr;
    KitButton* signIn_ = nullptr;
    QWidget* accountRow_ = nullptr;
    KitButton* account_ = nullptr;
    DirectProviderSettings* direct_ = nullptr;
};

} // namespace kestrava
