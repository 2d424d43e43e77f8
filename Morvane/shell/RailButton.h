#pragma once

#include <QAbstractButton>
#include <QVariantAnimation>

namespace kestrava {

// The face of a tool rail button: a symbol over a short label, in the accent colour on a card while active, in the
// text colour on a faint fill while the pointer is over it, muted otherwise. Compact faces are smaller.
class RailButton : public QAbstractButton {
    Q_OBJECT
public:
    RailButton(const QString& label, const QString& symbol, QWidget* parent = nullptr);

    void setSymbol(const QString& symbol);
    void setActive(bool active);
    bool isActive() const { return active_; }
    void setCompact(bool compact);

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;
    void enterEvent(QEnterEvent* event) override;
    void leaveEvent(QEvent* event) override;

private:
    QString symbol_;
    bool active_ = false;
    bool compact_ = false;
    QVariantAnimation hover_;
};

} // namespace kestrava
