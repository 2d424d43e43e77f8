#pragma once

#include "shell/Theme.h"

#include <QWidget>

namespace kestrava {

// One symbol of the kit at a fixed side, tinted with a theme colour when painted.
class SymbolMark : public QWidget {
    Q_OBJECT
public:
    SymbolMark(const QString& name, int side, ThemeColour tint, QWidget* parent = nullptr);

    void setSymbol(const QString& name);
    void setTint(ThemeColour tint);
    const QString& symbol() const { return name_; }

    QSize sizeHint() const override { return {side_, side_}; }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QString name_;
    int side_;
    ThemeColour tint_;
};

} // namespace kestrava
