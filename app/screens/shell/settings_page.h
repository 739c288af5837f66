#pragma once

#include "app/ui/page.h"

#include <vector>

class QPushButton;

namespace dovalek {

// The settings that apply to every inspection: company details, standards,
// report texts, the findings library and the privacy statement.
class SettingsPage : public Page {
    Q_OBJECT
public:
    explicit SettingsPage(QWidget* parent = nullptr);
    void retranslate() override;

    // The five entries, in order.
    const std::vector<QPushButton*>& entries() const { return entries_; }

private:
    std::vector<QPushButton*> entries_;
};

} // namespace dovalek
