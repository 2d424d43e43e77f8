#pragma once

#include "shell/kit/ButtonStyles.h"

#include <QAbstractButton>
#include <QBasicTimer>
#include <QMenu>
#include <QPointer>
#include <QString>
#include <QVariantAnimation>

#include <optional>

namespace kestrava {

// A button painted in one of the kit's styles: an optional symbol before the text and one after it. It takes
// keyboard focus only by Tab, so a click leaves the keys (Space plays) where they were.
class KitButton : public QAbstractButton {
    Q_OBJECT
public:
    explicit KitButton(ButtonStyle style, QWidget* parent = nullptr);
    KitButton(ButtonStyle style, const QString& text, QWidget* parent = nullptr);

    // Shows `text` as written: an "&" in it makes no mnemonic. text() holds it escaped.
    void setLabel(const QString& text);
    // The text as the button shows it.
    QString label() const;

    const ButtonStyle& buttonStyle() const { return style_; }
    void setButtonStyle(ButtonStyle style);
    // For an icon button: whether it shows its active look.
    void setActive(bool active);

    // The symbol before the text, in its own colour or the label's; drawn at `points` (the label's size when 0).
    void setSymbol(const QString& name, std::optional<ThemeColour> tint = {}, double points = 0);
    void setTrailingSymbol(const QString& name, std::optional<ThemeColour> tint = {}, double points = 0);
    QString symbol() const { return leading_.name; }
    void setLabelColour(std::optional<ThemeColour> colour);
    void setSpacing(double spacing);
    // Makes the button a pull-down: a click opens `menu` below it. The button takes the menu.
    void setMenu(QMenu* menu);
    QMenu* menu() const { return menu_; }

    // While busy a turning spinner stands in place of the symbol before the text.
    void setBusy(bool busy);
    bool busy() const { return busy_; }

    bool hovered() const { return hovered_; }

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override { return sizeHint(); }

protected:
    void paintEvent(QPaintEvent* event) override;
    void enterEvent(QEnterEvent* event) override;
    void leaveEvent(QEvent* event) override;
    void changeEvent(QEvent* event) override;
    void focusInEvent(QFocusEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;
    bool hitButton(const QPoint& position) const override;
    void timerEvent(QTimerEvent* event) override;
    void showEvent(QShowEvent* event) override;
    void hideEvent(QHideEvent* event) override;

private:
    // Labels go through setLabel().
    using QAbstractButton::setText;

    struct Mark {
        QString name;
        std::optional<ThemeColour> tint;
        double points = 0;
    };

    void restyle();
    QRectF face() const;
    QColor labelColour() const;
    double markSide(const Mark& mark) const;
    double contentWidth() const;
    void paintFace(QPainter& painter, const QRectF& face) const;
    void paintLabel(QPainter& painter, const QRectF& face) const;

    ButtonStyle style_;
    Mark leading_;
    Mark trailing_;
    std::optional<ThemeColour> labelColour_;
    QPointer<QMenu> menu_;
    double spacing_ = 5;
    bool hovered_ = false;
    // Focus that came by the keyboard shows a ring.
    bool keyboardFocus_ = false;
    QVariantAnimation hover_;
    QVariantAnimation press_;
    bool busy_ = false;
    int spinStep_ = 0;
    QBasicTimer spin_;
};

} // namespace kestrava
