#pragma once

#include "app/ui/page.h"

#include <vector>

class QLabel;

namespace dovalek {

// The quick-start guide: one card per step of an inspection, two extra cards
// and a card of tips, in the language the program speaks.
class HandleidingPage : public Page {
    Q_OBJECT
public:
    explicit HandleidingPage(QWidget* parent = nullptr);
    void retranslate() override;

    // The titles of the cards, in order, as shown (tests).
    QStringList cardTitles() const;

private:
    struct Card {
        QLabel* title;
        QLabel* body;
    };
    std::vector<Card> cards_;
    QLabel* tipsTitle_ = nullptr;
    std::vector<QLabel*> tips_;
};

} // namespace dovalek
