#pragma once

#include <QAbstractButton>

namespace kestrava {

// The label of the top bar's project menu: the logo mark, the project's title cut in the middle, a dot while there
// are unsaved changes, and a chevron; at most 194 points wide, drawn without the platform's menu indicator.
class ProjectMenuButton : public QAbstractButton {
    Q_OBJECT
public:
    static constexpr int maximumWidth = 194;

    explicit ProjectMenuButton(QWidget* parent = nullptr);

    void setChanged(bool changed);
    bool changed() const { return changed_; }
    // Where the unsaved-changes dot is drawn, for its tooltip.
    QRect dotRect() const;

    QSize sizeHint() const override;

protected:
    bool event(QEvent* event) override;
    void paintEvent(QPaintEvent* event) override;

private:
    bool changed_ = false;
};

} // namespace kestrava
