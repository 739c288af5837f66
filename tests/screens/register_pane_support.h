#pragma once

#include "app/forms/form_column.h"
#include "app/ui/floating_action_button.h"
#include "app/ui/page.h"

#include <QPushButton>
#include <QScrollBar>
#include <QString>
#include <QTest>

namespace dovalek::test {

// Scrolls a register pane's form to its end, as the inspector does to reach
// its save button, and says what is wrong if that button is out of view or
// under the register's floating "new" button; empty when it is clear.
inline QString saveButtonCoverage(Page* page, QWidget* editor, const QString& saveButton)
{
    auto* form = editor->findChild<FormColumn*>();
    if (!form)
        return QStringLiteral("no form in the pane");
    if (!QTest::qWaitFor([form] { return form->verticalScrollBar()->maximum() > 0; }, 5000))
        return QStringLiteral("the pane's form does not scroll");
    form->verticalScrollBar()->setValue(form->verticalScrollBar()->maximum());
    auto* save = editor->findChild<QPushButton*>(saveButton);
    if (!save)
        return QStringLiteral("no button %1").arg(saveButton);
    if (!page->floatingButton()->isVisible())
        return QStringLiteral("the register shows no floating button");
    const QRect button(save->mapTo(page, QPoint(0, 0)), save->size());
    const QRect viewport(form->viewport()->mapTo(page, QPoint(0, 0)), form->viewport()->size());
    if (!viewport.contains(button))
        return QStringLiteral("the save button lies outside the pane's view");
    if (button.intersects(page->floatingButton()->geometry()))
        return QStringLiteral("save %1,%2 %3x%4 under the new button")
            .arg(button.x())
            .arg(button.y())
            .arg(button.width())
            .arg(button.height());
    return {};
}

} // namespace dovalek::test
