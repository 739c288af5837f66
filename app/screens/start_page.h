#pragma once

#include <QWidget>

class QLabel;

namespace dovalek {

// The first page until the home screen with the inspection list takes its place.
class StartPage : public QWidget {
    Q_OBJECT
public:
    explicit StartPage(QWidget* parent = nullptr);
    void retranslate();

private:
    QLabel* subtitle_ = nullptr;
};

} // namespace dovalek
