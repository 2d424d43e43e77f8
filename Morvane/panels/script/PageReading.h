#pragma once

#include <QPointer>
#include <QScrollArea>

#include <vector>

class QVBoxLayout;

namespace kestrava {

class RefreshHub;
class SymbolMark;
class TextLabel;
class VudovaModel;

// The website being read and the page elements found on it, in place of the scene list while a video is made
// and no scene exists yet.
class PageReading : public QScrollArea {
    Q_OBJECT
public:
    PageReading(VudovaModel& model, RefreshHub& hub, QWidget* parent = nullptr);

    // The row's symbol for a section's role.
    static QString roleSymbol(const QString& role);
    // "9 page elements".
    static QString countLine(int sections);

    const TextLabel& host() const { return *host_; }
    const TextLabel& waiting() const { return *waiting_; }
    const TextLabel& title() const { return *title_; }
    const TextLabel& summary() const { return *summary_; }
    const TextLabel& count() const { return *count_; }
    // The element rows shown: their symbols and labels.
    std::vector<std::pair<QString, QString>> elements() const;

    void refresh();

private:
    struct Element {
        QWidget* row = nullptr;
        SymbolMark* icon = nullptr;
        TextLabel* label = nullptr;
    };

    QPointer<VudovaModel> model_;
    TextLabel* host_ = nullptr;
    TextLabel* waiting_ = nullptr;
    TextLabel* title_ = nullptr;
    TextLabel* summary_ = nullptr;
    TextLabel* count_ = nullptr;
    QVBoxLayout* column_ = nullptr;
    std::vector<Element> elements_;
};

} // namespace kestrava
