#pragma once

#include "shell/UserDefaults.h"

#include <QAbstractButton>
#include <QVariantAnimation>
#include <QWidget>

class QVBoxLayout;

namespace kestrava {

// One foldable section of the style inspector: a header button with the title and a chevron that turns while the
// section is open, the content below it while open, and a hairline after it unless it is the last one. Whether it
// is open is read from `key` when the section is made and stored there at once on every fold.
class InspectorSection : public QWidget {
    Q_OBJECT
public:
    InspectorSection(const QString& title, QString key, bool last, UserDefaults defaults, QWidget* parent = nullptr);

    // Adds a row to the content.
    void add(QWidget* row);
    bool isOpen() const { return open_; }
    QAbstractButton& header() const;
    QWidget& content() const { return *content_; }

private:
    class Header;

    // Folds or unfolds; the content fades unless motion is reduced or `animated` is false.
    void setOpen(bool open, bool animated);

    QString key_;
    UserDefaults defaults_;
    bool open_ = true;
    Header* header_ = nullptr;
    QWidget* content_ = nullptr;
    QVBoxLayout* rows_ = nullptr;
    QVariantAnimation fading_;
};

} // namespace kestrava
