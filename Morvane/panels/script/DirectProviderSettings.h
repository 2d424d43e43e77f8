#pragma once

#include "base/TaskHandle.h"
#include "model/AIModel.h"
#include "model/PlannerSource.h"

#include <QPointer>
#include <QWidget>

#include <optional>
#include <vector>

namespace kestrava {

class Field;
class KitButton;
class KitLabel;
class ModelList;
class RefreshHub;
class VudovaModel;

// The settings of a provider used with the user's own key: the key, kept in the keyring, the provider's text
// models loaded with it, searched and chosen, or a model id typed. Keyring and provider are asked off the main
// thread; each load cancels the one before, and a load that was overtaken writes nothing.
class DirectProviderSettings : public QWidget {
    Q_OBJECT
public:
    DirectProviderSettings(VudovaModel& model, RefreshHub& hub, PlannerSource source, QWidget* parent = nullptr);

    PlannerSource source() const { return source_; }
    Field& keyField() const { return *key_; }
    KitButton& saveButton() const { return *save_; }
    const KitLabel& status() const { return *status_; }
    KitButton& reloadButton() const { return *reloadButton_; }
    Field& modelId() const { return *modelId_; }
    Field& search() const { return *search_; }
    ModelList& list() const { return *list_; }
    const KitLabel& noMatch() const { return *noMatch_; }
    bool loading() const { return loading_; }
    // Completes when the running keyring write and catalogue load have ended.
    QCoro::Task<void> settled() const;

    // Stores the trimmed key; an empty one removes it. Then loads the catalogue again.
    void save();
    // Loads the catalogue with the stored key, which goes back into the field.
    void reload();

    void refresh();

protected:
    void showEvent(QShowEvent* event) override;

private:
    QCoro::Task<void> storing(QString key, std::stop_token token);
    QCoro::Task<void> loadingCatalog(std::stop_token token);
    void setStatus(const std::optional<QString>& status);

    QPointer<VudovaModel> model_;
    RefreshHub& hub_;
    const PlannerSource source_;
    Field* key_ = nullptr;
    KitButton* save_ = nullptr;
    KitLabel* status_ = nullptr;
    QWidget* spinner_ = nullptr;
    KitButton* reloadButton_ = nullptr;
    Field* modelId_ = nullptr;
    Field* search_ = nullptr;
    ModelList* list_ = nullptr;
    KitLabel* noMatch_ = nullptr;
    std::vector<AIModel> catalog_;
    bool loading_ = false;
    bool shownOnce_ = false;
    TaskHandle store_;
    TaskHandle load_;
};

} // namespace kestrava
