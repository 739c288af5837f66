#pragma once

#include <QWidget>

#include <array>

class QLabel;
class QPushButton;

namespace dovalek {

// The heading of a checklist: its title in bold, and three small buttons that
// stand above the answer columns of the ChecklistItem lines below and set
// every line to one answer. They report "Ja", "Nee" or "N.v.t." whatever their
// labels say.
class ChecklistHeader : public QWidget {
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(ChecklistHeader)
public:
    explicit ChecklistHeader(QWidget* parent = nullptr);

    void setTexts(const QString& title, const QString& yes, const QString& no, const QString& na);
    // 0 "Ja", 1 "Nee", 2 "N.v.t.".
    QPushButton* button(int answer) const { return buttons_.at(std::size_t(answer)); }

Q_SIGNALS:
    void setAll(const QString& answer);

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    QLabel* title_ = nullptr;
    std::array<QPushButton*, 3> buttons_{};
};

} // namespace dovalek
