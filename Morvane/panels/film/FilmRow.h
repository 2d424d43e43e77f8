#pragma once

#include "model/FilmTemplate.h"
#include "panels/film/FilmBrowserState.h"

#include <QAbstractButton>

#include <functional>

namespace kestrava {

class FilmThumb;

// One template of the browser's list: its still, its name and a check mark when selected. The pointer entering it
// runs `entered` (leaving does nothing, so the last row pointed at stays auditioned); keyboard focus runs `focused`.
class FilmRow : public QAbstractButton {
    Q_OBJECT
public:
    static constexpr int rowHeight = 47;
    static constexpr int thumbWidth = 68;

    explicit FilmRow(QWidget* parent = nullptr);

    void setTemplate(FilmTemplate film);
    FilmTemplate film() const { return film_; }
    void setLook(FilmBrowserState::RowLook look);
    FilmBrowserState::RowLook look() const { return look_; }
    // None shows the empty plate.
    void setThumb(const QImage& image);

    void setEntered(std::function<void()> entered) { entered_ = std::move(entered); }
    void setFocused(std::function<void()> focused) { focused_ = std::move(focused); }

    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;
    void enterEvent(QEnterEvent* event) override;
    void focusInEvent(QFocusEvent* event) override;

private:
    FilmTemplate film_ = FilmTemplate::impact;
    FilmBrowserState::RowLook look_ = FilmBrowserState::RowLook::plain;
    FilmThumb* thumb_ = nullptr;
    std::function<void()> entered_;
    std::function<void()> focused_;
};

} // namespace kestrava
