#pragma once

#include <QWidget>

class QPlainTextEdit;

namespace kestrava {

// The music description: plain text on a card with a hairline border that turns the accent colour while it has
// the focus, three to five lines high, never longer than the brief allows.
class DescriptionField : public QWidget {
    Q_OBJECT
public:
    explicit DescriptionField(QWidget* parent = nullptr);

    QPlainTextEdit& editor() const { return *editor_; }
    QString text() const;
    // Shows `text` when it differs from what the field holds, keeping the cursor where it was.
    void sync(const QString& text);

Q_SIGNALS:
    // The user changed the text (already cut to the limit).
    void edited(const QString& text);

protected:
    void paintEvent(QPaintEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void fitHeight();

    QPlainTextEdit* editor_ = nullptr;
};

} // namespace kestrava
