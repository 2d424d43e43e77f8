#pragma once

#include "model/CaptionStyle.h"
#include "shell/kit/Binding.h"

#include <QAbstractButton>
#include <QWidget>

#include <vector>

namespace kestrava {

// The three caption looks side by side, each a button that previews its fill and text colours; the current one
// has the accent border. A click writes its look into the binding.
class CaptionStyleRow : public QWidget {
    Q_OBJECT
public:
    explicit CaptionStyleRow(Binding<CaptionStyle> style, QWidget* parent = nullptr);

    void refresh();
    QAbstractButton& button(CaptionStyle style) const;

private:
    class Choice;

    Binding<CaptionStyle> style_;
    std::vector<Choice*> choices_;
};

} // namespace kestrava
