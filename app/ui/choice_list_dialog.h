#pragma once

#include "app/ui/dialog_frame.h"

#include <QIcon>
#include <QString>

#include <functional>
#include <optional>
#include <vector>

class QListView;
class QStandardItemModel;

namespace dovalek {

// Offers a titled list to choose one entry from: each entry a line of text,
// an optional icon and an optional grey second line. Gives the chosen index,
// or nothing on Esc, the close button or closing the window.
class ChoiceListDialog : public DialogFrame {
    Q_OBJECT
public:
    struct Entry {
        QString text;
        QString detail;
        QIcon icon;
    };

    ChoiceListDialog(QWidget* parent, std::function<QString()> title, std::vector<Entry> entries);

    static std::optional<int> choose(QWidget* parent, std::function<QString()> title, std::vector<Entry> entries);

    // For tests: the next choose() gives `answer` at once (nothing: cancelled),
    // without showing anything.
    static void setNextAnswer(std::optional<int> answer);
    // The title and the entry texts of the last question asked.
    static QString lastAskedTitle();
    static QStringList lastAskedEntries();

    QListView* list() const { return list_; }
    std::optional<int> chosen() const { return chosen_; }

protected:
    void retranslate() override;

private:
    std::function<QString()> title_;
    QListView* list_ = nullptr;
    QStandardItemModel* model_ = nullptr;
    std::optional<int> chosen_;
};

} // namespace dovalek
