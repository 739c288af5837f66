#pragma once

#include <QWidget>

class QLabel;

namespace dovalek {

// The heading of a group of fields: bold, 16 px, in the accent blue, with more
// room above than below; an optional trailing row sits at the right end.
class SectionHeader : public QWidget {
    Q_OBJECT
public:
    explicit SectionHeader(const QString& title, QWidget* trailing = nullptr, QWidget* parent = nullptr);
    void setTitle(const QString& title);
    QString title() const;

private:
    QLabel* title_ = nullptr;
};

} // namespace dovalek
