#pragma once

#include "app/ui/scroll_column.h"

#include <initializer_list>

namespace dovalek {

class SectionHeader;

// The body of an editor: a scroll area holding one column of fields, at most
// about 720 px wide and centred, with 16 px margins. An editor's constructor
// adds one line per field:
//
//   auto* form = new FormColumn;
//   location_ = form->addSection(l10n.location());
//   binder_.text(form->addField(new TextField(l10n.name())), "name", &Switchboard::name);
//   form->addRow({photo1, photo2});
class FormColumn : public ScrollColumn {
    Q_OBJECT
public:
    static constexpr int maxColumnWidth = 720;
    static constexpr int margin = 16;

    explicit FormColumn(QWidget* parent = nullptr);

    // A heading; the page keeps it to retranslate its title.
    SectionHeader* addSection(const QString& title);
    // An input across the column's width.
    template <typename W>
    W* addField(W* field)
    {
        addFull(field);
        return field;
    }
    // Widgets side by side in equal shares of the width (their own width wishes
    // are ignored, so two photo slots or two fields line up); one under the
    // other when the column cannot give each its least width.
    QWidget* addRow(std::initializer_list<QWidget*> widgets);
    // Any other widget (a selector, a button) at its own width, at the left.
    template <typename W>
    W* addWidget(W* widget)
    {
        addAtLeft(widget);
        return widget;
    }
    // Free space after what was added, so a short form stays at the top.
    void addStretch();
    // Room under the last field, so that a register's floating button never
    // covers the form's last buttons when its editor lies beside the list.
    void addFloatingButtonClearance();

    QWidget* columnWidget() const { return column(); }

private:
    void addFull(QWidget* widget);
    void addAtLeft(QWidget* widget);
};

} // namespace dovalek
