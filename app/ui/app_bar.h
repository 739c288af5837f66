#pragma once

#include "app/ui/icons.h"

#include <QWidget>

#include <QHash>

#include <functional>

class QAbstractButton;
class QHBoxLayout;
class QLabel;
class QLineEdit;
class QMenu;
class QPushButton;
class QStackedWidget;
class QToolButton;

namespace dovalek {

class Spinner;

// The bar at the top of every page: leading back or close button, a title
// (centred; the home screen's is left-aligned with a small second line),
// actions, and two modes that take the bar over: search (the title becomes a
// focused search field) and selection ("N geselecteerd" with its own actions).
// While busy the actions give way to a spinner.
class AppBar : public QWidget {
    Q_OBJECT
public:
    enum class Leading { None, Back, Close };

    explicit AppBar(QWidget* parent = nullptr);

    void setTitle(const QString& title);
    QString title() const;
    // Left-aligned title with a small second line under it (the home screen).
    void setHomeStyle(const QString& subtitle);
    void setSubtitle(const QString& subtitle);
    void setLeading(Leading leading);
    Leading leading() const { return leading_; }

    // Icon actions with a tooltip; text actions as flat buttons. Both keep their
    // order. The caller sets the texts again in its retranslate().
    QToolButton* addAction(IconKind icon, const QString& toolTip, std::function<void()> onClick);
    QPushButton* addTextAction(const QString& text, std::function<void()> onClick);
    // The overflow menu behind the three-dot button, made on first use.
    QMenu* overflowMenu();

    // Busy as a whole: every action gives way to one spinner.
    void setBusy(bool busy);
    bool isBusy() const { return busy_; }
    // Busy for one action only: that action gives way to a small spinner in its
    // place and is disabled (enabled again when the work ends); the others stay
    // as they are.
    void setActionBusy(QAbstractButton* action, bool busy);
    bool isActionBusy(QAbstractButton* action) const { return actionSpinners_.contains(action); }

    void enterSearch(const QString& hint = {});
    void exitSearch();
    bool inSearch() const;
    QString searchText() const;
    QLineEdit* searchField() const { return searchField_; }

    void enterSelection();
    void exitSelection();
    bool inSelection() const;
    void setSelectionCount(int count);
    QToolButton* addSelectionAction(IconKind icon, const QString& toolTip, std::function<void()> onClick);

Q_SIGNALS:
    void leadingClicked();
    void searchChanged(const QString& text);
    void searchClosed();
    void selectionClosed();

protected:
    void changeEvent(QEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void elideTitle();
    void retranslate();
    void updateModes();
    void balanceSides();

    Leading leading_ = Leading::None;
    bool homeStyle_ = false;
    bool busy_ = false;
    int selectionCount_ = 0;
    QToolButton* leadingButton_ = nullptr;
    QWidget* leftSide_ = nullptr;
    QWidget* rightSide_ = nullptr;
    QStackedWidget* centre_ = nullptr;
    QWidget* titleBox_ = nullptr;
    QLabel* title_ = nullptr;
    // The whole title; the label shows it shortened when the bar is narrow.
    QString fullTitle_;
    QLabel* subtitle_ = nullptr;
    QLineEdit* searchField_ = nullptr;
    QLabel* selectionLabel_ = nullptr;
    QStackedWidget* trailing_ = nullptr;
    QWidget* actions_ = nullptr;
    QHBoxLayout* actionsLayout_ = nullptr;
    QWidget* selectionActions_ = nullptr;
    QHBoxLayout* selectionActionsLayout_ = nullptr;
    QToolButton* overflowButton_ = nullptr;
    QMenu* overflowMenu_ = nullptr;
    Spinner* spinner_ = nullptr;
    QHash<QAbstractButton*, Spinner*> actionSpinners_;
};

} // namespace dovalek
