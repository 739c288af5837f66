#pragma once

#include <QFrame>

class QLabel;
class QToolButton;
class QVBoxLayout;

namespace dovalek {

// A rounded card with a header that folds its content in and out.
class SectionCard : public QFrame {
    Q_OBJECT
public:
    explicit SectionCard(const QString& title, QWidget* parent = nullptr);
    // The title bold in the theme's blue, for a form whose sections are headings.
    void setAccentTitle();

    void setTitle(const QString& title);
    void setSubtitle(const QString& subtitle);
    QVBoxLayout* contentLayout() const { return content_; }
    void setExpanded(bool expanded);
    bool isExpanded() const { return expanded_; }

Q_SIGNALS:
    void expandedChanged(bool expanded);

private:
    QLabel* title_ = nullptr;
    QLabel* subtitle_ = nullptr;
    QToolButton* toggle_ = nullptr;
    QWidget* body_ = nullptr;
    QVBoxLayout* content_ = nullptr;
    bool expanded_ = true;
};

} // namespace dovalek
