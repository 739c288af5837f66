#pragma once

#include "app/ui/icons.h"

#include <QWidget>

#include <optional>

class QButtonGroup;
class QHBoxLayout;
class QPushButton;

namespace dovalek {

// A row of joined segments of which exactly one is chosen (tools, modes).
class SegmentedSelector : public QWidget {
    Q_OBJECT
public:
    explicit SegmentedSelector(QWidget* parent = nullptr);

    int addSegment(const QString& text, std::optional<IconKind> icon = std::nullopt);
    void setSegmentText(int index, const QString& text);
    void setCurrentIndex(int index);
    int currentIndex() const;
    int count() const;
    QPushButton* segment(int index) const;

Q_SIGNALS:
    // The user chose another segment.
    void currentChanged(int index);

private:
    void restyle();

    QHBoxLayout* row_ = nullptr;
    QButtonGroup* group_ = nullptr;
};

} // namespace dovalek
