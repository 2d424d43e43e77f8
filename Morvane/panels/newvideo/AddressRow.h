#pragma once

#include <QWidget>

class QLineEdit;

namespace kestrava {

class KitButton;

// The address row of the creator form: a link symbol, a one-line field and a clear button on a rounded card whose
// border shows focus (accent) and a refused address (danger).
class AddressRow : public QWidget {
    Q_OBJECT
public:
    explicit AddressRow(QWidget* parent = nullptr);

    QLineEdit& field() const { return *field_; }
    void setInvalid(bool invalid);
    // Shows the clear button while there is text.
    void refresh();

Q_SIGNALS:
    void cleared();

protected:
    void paintEvent(QPaintEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    QLineEdit* field_ = nullptr;
    KitButton* clear_ = nullptr;
    bool invalid_ = false;
};

} // namespace kestrava
