#pragma once

#include "model/FilmChoice.h"
#include "shell/kit/Binding.h"

#include <QPointer>
#include <QWidget>

#include <optional>

class QCheckBox;

namespace kestrava {

class RefreshHub;
class VudovaModel;

// "Direct each scene with AI": this video's consent that the chosen provider receives its scene previews. The
// consent names the provider; choosing another provider while the box is on screen withdraws it.
class FramePermission : public QWidget {
    Q_OBJECT
public:
    FramePermission(VudovaModel& model, RefreshHub& hub, Binding<FilmChoice> choice, QWidget* parent = nullptr);

    QCheckBox& box() const { return *box_; }

    void refresh();

protected:
    void showEvent(QShowEvent* event) override;

private:
    void toggled(bool checked);

    QPointer<VudovaModel> model_;
    Binding<FilmChoice> choice_;
    QCheckBox* box_ = nullptr;
    // The source the box last saw on screen.
    std::optional<PlannerSource> seen_;
};

} // namespace kestrava
