#pragma once

#include <QPixmap>
#include <QVariantAnimation>
#include <QWidget>

namespace kestrava {

// A picture of what a view showed a moment ago, laid over its parent and fading out along the theme's panel
// motion; it hides when the fade ends and takes no pointer events meanwhile.
class FadingPicture : public QWidget {
    Q_OBJECT
public:
    explicit FadingPicture(QWidget* parent);

    // Shows `picture` over the whole parent and fades it out; nothing while motion is reduced.
    void start(QPixmap picture);
    // A picture of `view` as it stands, at its device pixel ratio.
    static QPixmap of(QWidget& view);

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QPixmap picture_;
    QVariantAnimation fade_;
};

} // namespace kestrava
