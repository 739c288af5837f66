#pragma once

#include <QMenu>

class QAction;

namespace dovalek {

// A menu in which an entry that destroys something (delete) is red as a
// whole, its text as well as its icon.
class DangerMenu : public QMenu {
    Q_OBJECT
public:
    using QMenu::QMenu;

    static void markDanger(QAction* action);
    static bool isDanger(const QAction* action);

protected:
    void initStyleOption(QStyleOptionMenuItem* option, const QAction* action) const override;
};

} // namespace dovalek
