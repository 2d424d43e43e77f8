#pragma once

#include "model/DemoStep.h"
#include "shell/kit/Popover.h"

#include <QPointer>
#include <QWidget>

#include <functional>

namespace kestrava {

class RefreshHub;
class VudovaModel;

// One scene's caption on the caption track, on one line. A click selects the scene and opens the scene editor in
// a popover on the pill; the pill takes no pointer input while the document is locked, and an open editor closes
// when long work starts. The popover keeps its place when the pill goes away (its caption emptied).
class CaptionPill : public QWidget {
    Q_OBJECT
public:
    // The scene editor of the popover: model, hub, step id and the way to close the popover.
    using Editor = std::function<QWidget*(VudovaModel&, RefreshHub&, const QUuid&, std::function<void()>)>;

    CaptionPill(VudovaModel& model, RefreshHub& hub, QWidget& canvas);

    void setEditor(Editor editor) { editor_ = std::move(editor); }
    void place(const DemoStep& step, double start, double scale);
    const DemoStep& step() const { return step_; }
    QString text() const { return step_.caption.value_or(QString()); }
    Popover* popover() const { return popover_; }

    void refresh();

protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;

private:
    void edit();

    QPointer<VudovaModel> model_;
    RefreshHub& hub_;
    DemoStep step_;
    Editor editor_;
    QPointer<Popover> popover_;
    bool pressed_ = false;
};

} // namespace kestrava
