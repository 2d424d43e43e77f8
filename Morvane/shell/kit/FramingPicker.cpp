#include "shell/kit/FramingPicker.h"

#include "shell/kit/Mnemonic.h"

#include <QAction>
#include <QActionGroup>
#include <QMenu>

namespace kestrava {

const std::vector<FramingPicker::Choice>& FramingPicker::choices()
{
    static const std::vector<Choice> table{
        {FrameSizing::follow, "Follow focus", "viewfinder", "Crops the recording around each camera focus."},
        {FrameSizing::fit, "Fit to frame", "arrow.down.right.and.arrow.up.left",
            "Fits the entire source recording inside the new frame."},
    };
    return table;
}

namespace {

const FramingPicker::Choice& choice(FrameSizing sizing)
{
    for (const FramingPicker::Choice& c : FramingPicker::choices())
        if (c.sizing == sizing)
            return c;
    return FramingPicker::choices().front();
}

} // namespace

QString FramingPicker::help(FrameSizing sizing)
{
    return QString::fromUtf8(choice(sizing).help) + QStringLiteral(" Record again for a responsive page layout.");
}

FramingPicker::FramingPicker(Binding<FrameSizing> sizing, QWidget* parent)
    : KitButton(PlainButtonStyle{Theme::accent}, parent)
    , sizing_(std::move(sizing))
{
    setFixedHeight(27);
    setSpacing(5);
    setTrailingSymbol(QStringLiteral("chevron.down"), std::nullopt, 9);
    auto* menu = new QMenu;
    menu->addSection(QStringLiteral("Framing"));
    auto* group = new QActionGroup(menu);
    for (const Choice& c : choices()) {
        QAction* item = menu->addAction(Mnemonic::escaped(QString::fromUtf8(c.title)));
        item->setCheckable(true);
        group->addAction(item);
        connect(item, &QAction::triggered, this, [this, sizing = c.sizing] {
            if (sizing_.set)
                sizing_.set(sizing);
            refresh();
        });
        actions_.push_back(item);
    }
    setMenu(menu);
    refresh();
}

QAction& FramingPicker::action(FrameSizing sizing) const
{
    for (std::size_t i = 0; i < choices().size(); ++i)
        if (choices()[i].sizing == sizing)
            return *actions_[i];
    return *actions_.front();
}

void FramingPicker::refresh()
{
    const FrameSizing sizing = sizing_.get ? sizing_.get() : FrameSizing::follow;
    const Choice& current = choice(sizing);
    setLabel(QString::fromUtf8(current.title));
    setAccessibleName(label());
    setSymbol(QString::fromUtf8(current.symbol));
    setToolTip(help(sizing));
    for (std::size_t i = 0; i < choices().size(); ++i)
        actions_[i]->setChecked(choices()[i].sizing == sizing);
}

} // namespace kestrava
