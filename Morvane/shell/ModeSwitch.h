#pragma once

#include "editor/VudovaModel.h"

#include <QAbstractButton>
#include <QPointer>
#include <QWidget>

namespace kestrava {

// The top bar's switch between the live website and the recorded movie: two segments on a faint rounded trough.
class ModeSwitch : public QWidget {
    Q_OBJECT
public:
    // One segment: its symbol and title; selected on a card with a soft shadow, dimmed while unavailable.
    class Segment : public QAbstractButton {
    public:
        Segment(EditorMode mode, const QString& title, const QString& symbol, QWidget* parent);

        EditorMode mode() const { return mode_; }
        void setState(bool selected, bool available);
        bool isSelected() const { return selected_; }
        bool isAvailable() const { return available_; }

        QSize sizeHint() const override { return {94, 28}; }

    protected:
        void paintEvent(QPaintEvent* event) override;

    private:
        EditorMode mode_;
        QString symbol_;
        bool selected_ = false;
        bool available_ = true;
    };

    explicit ModeSwitch(VudovaModel& model, QWidget* parent = nullptr);

    Segment& segment(EditorMode mode) const { return mode == EditorMode::live ? *live_ : *review_; }
    void refresh();

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QPointer<VudovaModel> model_;
    Segment* live_ = nullptr;
    Segment* review_ = nullptr;
};

} // namespace kestrava
