#pragma once

#include "app/ui/page.h"

class QLabel;

namespace dovalek {

// The first page until the home screen with the inspection list takes its place.
class StartPage : public Page {
    Q_OBJECT
public:
    explicit StartPage(QWidget* parent = nullptr);
    void retranslate() override;

private:
    QLabel* subtitle_ = nullptr;
};

} // namespace dovalek
