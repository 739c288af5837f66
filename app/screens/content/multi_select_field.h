#pragma once

#include "app/utils/multi_select_options.h"

#include <QStringList>
#include <QWidget>

#include <vector>

class QLabel;

namespace dovalek {

class FlowLayout;
class OutlinedField;

// Any number of values from grouped options: an outlined field that reads
// "Kies..." or "N geselecteerd" and opens a MultiSelectDialog, and under it one
// deletable chip per selected value. `changed` reports the user's changes
// only; setValues never emits.
class MultiSelectField : public QWidget {
    Q_OBJECT
public:
    MultiSelectField(const QString& label, std::vector<OptionGroup> groups, QWidget* parent = nullptr);

    void setLabel(const QString& label);
    QString label() const { return label_; }
    void setValues(const QStringList& values);
    const QStringList& values() const { return values_; }
    // Shows the dialog and applies what it returns.
    void openDialog();
    // What a chip's delete does: every copy of the value goes.
    void removeValue(const QString& value);

    QWidget* box() const;
    QLabel* summary() const { return summary_; }
    QWidget* chipArea() const { return chips_; }

Q_SIGNALS:
    void changed(const QStringList& values);

protected:
    void changeEvent(QEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void refresh();

    QString label_;
    std::vector<OptionGroup> groups_;
    QStringList values_;
    OutlinedField* box_ = nullptr;
    QLabel* summary_ = nullptr;
    QWidget* chips_ = nullptr;
    FlowLayout* flow_ = nullptr;
};

} // namespace dovalek
