#pragma once

// What a user does to an EditableTableView, for the tests of the pages that
// hold one: type into a cell key by key, choose in a choice cell, press a
// row's button or the button in the headings.

#include "app/forms/editable_table.h"

#include <QComboBox>
#include <QHeaderView>
#include <QLineEdit>
#include <QTest>

namespace dovalek::test {

inline int tableColumn(const EditableTableView* view, const QString& key)
{
    return view->tableModel()->columnOf(key);
}

// Opens the cell's editor, selects its text and types `text` one key at a
// time (an empty text: one Backspace). Returns the editor, which keeps focus.
inline QLineEdit* typeInCell(EditableTableView* view, int row, const QString& key, const QString& text)
{
    auto* line = qobject_cast<QLineEdit*>(view->openEditor(row, tableColumn(view, key)));
    if (!line)
        return nullptr;
    line->selectAll();
    if (text.isEmpty())
        QTest::keyClick(line, Qt::Key_Backspace);
    else
        QTest::keyClicks(line, text);
    return line;
}

// Opens the choice and picks `option` as a click in its list does.
inline bool chooseInCell(EditableTableView* view, int row, const QString& key, const QString& option)
{
    auto* combo = qobject_cast<QComboBox*>(view->openEditor(row, tableColumn(view, key)));
    if (!combo)
        return false;
    const int index = combo->findText(option, Qt::MatchExactly);
    if (index < 0)
        return false;
    combo->setCurrentIndex(index);
    Q_EMIT combo->activated(index);
    return true;
}

inline void pressInCell(EditableTableView* view, int row, const QString& key)
{
    const QRect rect = view->visualRect(view->tableModel()->index(row, tableColumn(view, key)));
    QTest::mouseClick(view->viewport(), Qt::LeftButton, {}, rect.center());
}

inline void pressInHeadings(EditableTableView* view, const QString& key)
{
    QHeaderView* header = view->horizontalHeader();
    const int column = tableColumn(view, key);
    const QPoint at(header->sectionViewportPosition(column) + header->sectionSize(column) / 2, header->height() / 2);
    QTest::mouseClick(header->viewport(), Qt::LeftButton, {}, at);
}

} // namespace dovalek::test
