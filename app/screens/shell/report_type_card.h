#pragma once

#include "app/models/report_template.h"

#include <QFrame>

#include <optional>
#include <vector>

class QComboBox;
class QLabel;

namespace dovalek {

// The inspection menu's choice of report type: "no report type" first, then
// one entry per template, shown by its title (its type when the title is
// empty). Picking an entry emits picked(); the card shows what setSelected()
// says, so the menu decides whether a choice stands.
class ReportTypeCard : public QFrame {
    Q_OBJECT
public:
    explicit ReportTypeCard(QWidget* parent = nullptr);

    void setTemplates(const std::vector<ReportTemplate>& templates);
    void setSelected(const std::optional<QString>& type);
    std::optional<QString> selected() const { return selected_; }
    // The labels of the entries, in order (the first is "no report type").
    QStringList entryLabels() const;
    QComboBox* comboBox() const { return combo_; }
    // Picks the entry at `index` as the user would.
    void pick(int index);
    void retranslate();

Q_SIGNALS:
    void picked(const std::optional<QString>& type);

protected:
    void changeEvent(QEvent* event) override;

private:
    void refill();

    std::vector<ReportTemplate> templates_;
    std::optional<QString> selected_;
    bool filling_ = false;
    QLabel* heading_ = nullptr;
    QComboBox* combo_ = nullptr;
    QLabel* hint_ = nullptr;
};

} // namespace dovalek
