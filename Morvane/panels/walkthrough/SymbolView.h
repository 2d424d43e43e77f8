#pragma once

#include "shell/Theme.h"

#include <QString>
#include <QWidget>

namespace kestrava {

// One symbol of the kit at a point size, tinted with a theme colour that follows the appearance.
class SymbolView : public QWidget {
    Q_OBJECT
public:
    SymbolView(QString name, double points, ThemeColour tint, QWidget* parent = nullptr);

    void sync(const QString& name, ThemeColour tint);
    const QString& name() const { return name_; }
    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;
    void changeEvent(QEvent* event) override;

private:
    QString name_;
    double points_;
    ThemeColour tint_;
};

} // namespace kestrava
