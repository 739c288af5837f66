#pragma once

#include "app/widgets/text_field.h"

class QToolButton;

namespace dovalek {

// The year of construction: a number field of at most four digits with a
// calendar button that picks the year on a wheel. A picked year replaces the
// text and is reported through `edited`, like typing.
class BouwjaarField : public TextField {
    Q_OBJECT
public:
    explicit BouwjaarField(QWidget* parent = nullptr);

    void pickYear();
    QToolButton* pickButton() const { return pick_; }

protected:
    void changeEvent(QEvent* event) override;

private:
    QToolButton* pick_ = nullptr;
};

} // namespace dovalek
