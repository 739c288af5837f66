#pragma once

#include "app/widgets/outlined_field.h"

#include <QIcon>
#include <QStringList>

#include <optional>

class QComboBox;
class QToolButton;

namespace dovalek {

// A labelled choice from a list of texts, full width. The value shows only when
// it is one of the items: any other value (nothing, or a text saved before the
// list changed) shows an empty choice and keeps working. `chosen` reports the
// user's choice only; setItems and setValue never emit.
class ChoiceField : public OutlinedField {
    Q_OBJECT
public:
    ChoiceField(const QString& label, QWidget* parent = nullptr);

    void setItems(const QStringList& items);
    QStringList items() const { return items_; }
    void setValue(const std::optional<QString>& value);
    // The shown choice; nothing when the value is not among the items.
    std::optional<QString> shownValue() const;
    QComboBox* comboBox() const { return combo_; }

    // A clearable field shows a cross while a choice is shown; pressing it
    // empties the choice and emits `cleared`.
    void setClearable(bool clearable);
    QToolButton* clearButton() const { return clear_; }
    // Icons before the items, by position (a coloured dot per code); set them
    // after setItems, which starts the items without icons.
    void setItemIcons(const QList<QIcon>& icons);

Q_SIGNALS:
    void chosen(const QString& value);
    void cleared();

protected:
    bool hasContent() const override;
    void paintEvent(QPaintEvent* event) override;
    void changeEvent(QEvent* event) override;

private:
    void show(const std::optional<QString>& value);
    void updateClearButton();

    QComboBox* combo_ = nullptr;
    QStringList items_;
    std::optional<QString> value_;
    QToolButton* clear_ = nullptr;
};

} // namespace dovalek
