#pragma once

#include <QLineEdit>
#include <QWidget>

namespace kestrava {

class KitButton;

// The page address field of the stage header in its rounded box: a globe button that focuses the field, the field,
// and a button that loads what it holds. Return loads too; Escape reports that the edit is given up.
class AddressBox : public QWidget {
    Q_OBJECT

public:
    explicit AddressBox(QWidget* parent = nullptr);

    QLineEdit& field() const { return *field_; }
    KitButton& globeButton() const { return *globe_; }
    KitButton& goButton() const { return *go_; }
    // The trailing button starts a new video (true) or reloads the page.
    void setCreates(bool creates);

Q_SIGNALS:
    void load();
    void escaped();

protected:
    void paintEvent(QPaintEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    QLineEdit* field_ = nullptr;
    KitButton* globe_ = nullptr;
    KitButton* go_ = nullptr;
};

} // namespace kestrava
