#pragma once

#include <QAbstractButton>
#include <QStringList>
#include <QWidget>

#include <functional>
#include <optional>
#include <vector>

namespace kestrava {

// A segmented control: labelled segments side by side on the trough, the chosen one raised on a card. A click
// reports its segment through `choose`, also the segment already chosen; the owner decides what is shown by
// `setSelected` (none: no segment looks chosen).
class Segmented : public QWidget {
    Q_OBJECT
public:
    Segmented(QStringList labels, std::function<void(int)> choose, QWidget* parent = nullptr);

    void setSelected(std::optional<int> index);
    std::optional<int> selected() const { return selected_; }
    QAbstractButton* segment(int index) const { return buttons_.at(std::size_t(index)); }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    std::optional<int> selected_;
    std::function<void(int)> choose_;
    std::vector<QAbstractButton*> buttons_;
};

} // namespace kestrava
