#include "shell/kit/Alert.h"

#include "shell/kit/Fonts.h"
#include "shell/kit/Mnemonic.h"

#include <QAbstractButton>
#include <QPushButton>

#include <memory>
#include <utility>

namespace kestrava {

QMessageBox* Alert::open(
    QWidget* window, const QString& title, const QString& text, std::vector<Button> buttons, const QString& details)
{
    auto* box = new QMessageBox(window);
    box->setAttribute(Qt::WA_DeleteOnClose);
    box->setWindowModality(Qt::WindowModal);
    box->setTextFormat(Qt::PlainText);
    box->setIcon(QMessageBox::NoIcon);
    box->setWindowTitle(title);
    box->setText(title);
    box->setInformativeText(text);
    if (!details.isEmpty())
        box->setDetailedText(details);
    box->setFont(Fonts::text(13));
    auto actions = std::make_shared<std::vector<std::pair<QAbstractButton*, std::function<void()>>>>();
    for (Button& b : buttons) {
        QPushButton* added = box->addButton(Mnemonic::escaped(b.text), b.role);
        if (b.isDefault)
            box->setDefaultButton(added);
        if (b.role == QMessageBox::RejectRole)
            box->setEscapeButton(added);
        actions->emplace_back(added, std::move(b.pressed));
    }
    QObject::connect(box, &QMessageBox::buttonClicked, box, [actions](QAbstractButton* clicked) {
        for (const auto& [button, pressed] : *actions) {
            if (button == clicked && pressed)
                pressed();
        }
    });
    box->open();
    return box;
}

} // namespace kestrava
