#pragma once

#include "editor/EditorChanges.h"

#include <QObject>
#include <QPointer>

#include <functional>

class QWidget;

namespace kestrava {

class RefreshHub;
class Sheet;

// Shows a sheet while a flag of the model is set: a new sheet is built each time the flag turns on and closed
// when it turns off; a sheet the user closes turns the flag off.
class SheetBinding : public QObject {
    Q_OBJECT
public:
    struct Flag {
        EditorChanges reads;
        std::function<bool()> shown;
        std::function<void()> dismiss;
    };

    // `host` is a visible widget of the window the sheet covers; `build` makes the sheet over that window.
    SheetBinding(QWidget& host, RefreshHub& hub, Flag flag, std::function<Sheet*(QWidget& window)> build);
    ~SheetBinding() override;

    Sheet* sheet() const { return sheet_; }
    // Shows or closes the sheet to match the flag.
    void sync();

private:
    QWidget& host_;
    Flag flag_;
    std::function<Sheet*(QWidget&)> build_;
    QPointer<Sheet> sheet_;
};

} // namespace kestrava
