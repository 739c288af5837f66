#pragma once

#include "app/ui/icons.h"

#include <QColor>
#include <QFrame>

#include <functional>

class QHBoxLayout;
class QLabel;
class QMenu;
class QToolButton;

namespace dovalek {

// One row of a list of records as a card: a leading badge (a code or a number
// on a colour), a title, a grey subtitle of at most two lines, trailing
// buttons and an overflow menu; a selected row is tinted.
class CardListRow : public QFrame {
    Q_OBJECT
public:
    explicit CardListRow(QWidget* parent = nullptr);

    // The foreground is the theme's text on an accent (white) when not given.
    void setBadge(const QString& text, const QColor& background, const QColor& foreground = {});
    void setTitle(const QString& title);
    void setSubtitle(const QString& subtitle);
    // A button at the end of the row, after those added before it; its icon
    // in `colour` (the theme's text colour when not given: red for a delete).
    QToolButton* addTrailingButton(IconKind icon, const QString& toolTip, std::function<void()> onClick,
                                   const QColor& colour = {});
    // A chevron after the parts added before it: a tap opens the record.
    void addTrailingChevron();
    QMenu* overflowMenu();
    void setSelected(bool selected);
    bool isSelected() const { return selected_; }
    // Puts a widget (a check box, a drag handle) before the badge.
    void setLeadingWidget(QWidget* widget);

    QString title() const;
    QString subtitle() const { return subtitleText_; }

Q_SIGNALS:
    void clicked();

protected:
    void mouseReleaseEvent(QMouseEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    void elideSubtitle();

    QHBoxLayout* row_ = nullptr;
    QLabel* badge_ = nullptr;
    QLabel* title_ = nullptr;
    QLabel* subtitle_ = nullptr;
    QHBoxLayout* trailing_ = nullptr;
    QToolButton* overflowButton_ = nullptr;
    QMenu* overflowMenu_ = nullptr;
    QString subtitleText_;
    bool selected_ = false;
};

} // namespace dovalek
