#pragma once

#include "app/ui/page.h"

#include <vector>

class QLabel;
class QVBoxLayout;

namespace dovalek {

// The privacy statement in eleven numbered sections.
class PrivacyScreen : public Page {
    Q_OBJECT
public:
    explicit PrivacyScreen(QWidget* parent = nullptr);
    void retranslate() override;

    // The section headings as shown ("1. Gegevens die u zelf invoert", ...).
    QStringList sectionHeadings() const;
    // Every text the page shows, top to bottom (tests).
    QStringList shownTexts() const;

private:
    QLabel* heading_ = nullptr;
    QLabel* updated_ = nullptr;
    QLabel* intro_ = nullptr;
    std::vector<QLabel*> sectionTitles_;
    std::vector<QLabel*> sectionBodies_; // sections 2 to 11
    QLabel* bulletsIntro_ = nullptr;
    std::vector<QLabel*> bullets_;
    QLabel* bulletsEnd_ = nullptr;
};

} // namespace dovalek
