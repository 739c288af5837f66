#pragma once

#include "app/ui/page.h"

class QLabel;

namespace dovalek {

// Stands in for a page of a part of the program that is not there yet, so that
// a card or a button never does nothing.
class UnavailablePage : public Page {
    Q_OBJECT
public:
    explicit UnavailablePage(QString pageName, QWidget* parent = nullptr);
    void retranslate() override;

    const QString& pageName() const { return pageName_; }

private:
    QString pageName_;
    QLabel* text_ = nullptr;
};

} // namespace dovalek
