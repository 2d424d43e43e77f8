#pragma once

#include "model/AspectRatio.h"
#include "model/BackdropPreset.h"
#include "model/ProjectSetup.h"

#include <QPointer>
#include <QSize>
#include <QWidget>

#include <functional>
#include <vector>

class QPlainTextEdit;

namespace kestrava {

class BackdropSwatch;
class KitButton;
class KitLabel;
class RefreshHub;
class Segmented;
class StageCanvas;
class VudovaModel;

// The welcome window's first-project preview page: the page itself, live on the stage in the chosen format and
// backdrop once it has loaded (its progress until then, the failure with a retry), the format and backdrop
// choices, the optional scenario, and the ways back and on to the editor. It edits the window's setup; the model
// owns the starter project and the page load.
class ProjectPreview : public QWidget {
    Q_OBJECT
public:
    static constexpr QSize boxSize{790, 356};

    // The stage's size in the preview box for a format: the source frame scaled to fit, rounded.
    static QSize fitted(AspectRatio aspect);
    // The progress text: "Opening " and the address's host, or "website" without one.
    static QString openingText(const ProjectSetup& setup);
    // The failure's heading: "Couldn’t load " and the host, or "this website" without one.
    static QString failureText(const ProjectSetup& setup);
    static QString previewLabel(const QString& address, AspectRatio aspect, BackdropPreset backdrop);
    // Whether the first project will get an instruction, so the editor's recording plan is worth a hint.
    static bool showsHint(const ProjectSetup& setup);

    ProjectPreview(VudovaModel& model, RefreshHub& hub, ProjectSetup& setup, std::function<void()> back,
        std::function<void()> create, QWidget* parent = nullptr);

    StageCanvas& stage() const { return *stage_; }
    QPlainTextEdit& scenarioField() const { return *scenario_; }
    // The clear layer over the loaded page that names what the preview shows.
    QWidget& loadedLayer() const { return *loaded_; }

protected:
    void showEvent(QShowEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    QWidget* previewBox(RefreshHub& hub);
    QWidget* optionsRow();
    QWidget* scenarioSection();
    void chooseFormat(AspectRatio aspect);
    void chooseBackdrop(BackdropPreset preset);
    void retry();
    void refresh();

    QPointer<VudovaModel> model_;
    ProjectSetup& setup_;
    std::function<void()> back_;
    std::function<void()> create_;

    StageCanvas* stage_ = nullptr;
    QWidget* progress_ = nullptr;
    KitLabel* progressText_ = nullptr;
    QWidget* loaded_ = nullptr;
    QWidget* failure_ = nullptr;
    KitLabel* failureTitle_ = nullptr;
    KitLabel* failureMessage_ = nullptr;
    Segmented* format_ = nullptr;
    std::vector<BackdropSwatch*> swatches_;
    QWidget* scenarioBox_ = nullptr;
    QPlainTextEdit* scenario_ = nullptr;
    KitLabel* hint_ = nullptr;
};

} // namespace kestrava
