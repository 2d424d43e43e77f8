#pragma once

#include "editor/VudovaModel.h"

#include <QPointer>
#include <QWidget>

#include <map>

class QAction;
class QVBoxLayout;

namespace kestrava {

class RailButton;

// The column of tool buttons beside the side panel. A tool button pauses playback, closes every side tool and,
// unless its tool was the open one, opens it; the Voice, appearance and Models buttons toggle their flags. The whole
// rail is disabled while the document is locked. Ctrl+Alt+M and Ctrl+Alt+I act like clicks on Motion and Style.
class ToolRail : public QWidget {
    Q_OBJECT
public:
    enum class Button { scene, motion, style, effects, voice, music, appearance, models };

    static constexpr int railWidth = 59;
    // Under this height the rail is compact.
    static constexpr int compactBelow = 410;

    explicit ToolRail(VudovaModel& model, QWidget* parent = nullptr);

    RailButton& button(Button which) const { return *buttons_.at(which); }
    void refresh();

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    RailButton& add(Button which, const QString& label, const QString& symbol, const QString& tooltip);
    // Opens the tool whose flag `set` writes, closing the others; an open tool just closes.
    void tool(bool active, void (VudovaModel::*set)(bool));

    QPointer<VudovaModel> model_;
    std::map<Button, RailButton*> buttons_;
    QVBoxLayout* column_ = nullptr;
    QWidget* gap_ = nullptr;
    QAction* motionKeys_ = nullptr;
    QAction* styleKeys_ = nullptr;
};

} // namespace kestrava
