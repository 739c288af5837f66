#pragma once

#include "app/ui/dialog_frame.h"
#include "app/utils/multi_select_options.h"

#include <QStringList>

#include <functional>
#include <optional>
#include <vector>

class QListWidget;
class QListWidgetItem;
class QPushButton;

namespace dovalek {

// Ticks any number of options, arranged in groups under headings that cannot
// be ticked. It works on a copy of the selection: a tick appends the option,
// an untick removes its first occurrence; values that are no option stay and
// come back with OK. Cancel, Esc or closing give nothing.
class MultiSelectDialog : public DialogFrame {
    Q_OBJECT
public:
    MultiSelectDialog(QWidget* parent, std::function<QString()> title, std::vector<OptionGroup> groups,
                      QStringList selected);

    static std::optional<QStringList> pick(QWidget* parent, std::function<QString()> title,
                                           std::vector<OptionGroup> groups, QStringList selected);
    // For tests: the next pick() gives `answer` at once (nothing: cancelled).
    static void setNextAnswer(std::optional<QStringList> answer);
    static QString lastAskedTitle();

    void toggle(const QString& option);
    const QStringList& selected() const { return selected_; }
    QListWidget* list() const { return list_; }
    // The row of an option; nullptr for a text that is no option.
    QListWidgetItem* optionItem(const QString& option) const;
    QPushButton* okButton() const { return ok_; }
    QPushButton* cancelButton() const { return cancel_; }

protected:
    void retranslate() override;

private:
    void syncTicks();

    std::function<QString()> title_;
    QStringList selected_;
    QListWidget* list_ = nullptr;
    QPushButton* ok_ = nullptr;
    QPushButton* cancel_ = nullptr;
    bool syncing_ = false;
    // The tick of the row under the last press: a click that left it as it
    // was landed on the row's text, and ticks it as the box would. A press on
    // the box itself is taken by the box and records nothing.
    std::optional<Qt::CheckState> pressedState_;
};

} // namespace dovalek
