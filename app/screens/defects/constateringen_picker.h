#pragma once

#include "app/models/rapport_constatering.h"
#include "app/ui/dialog_frame.h"

#include <QStringList>

#include <optional>
#include <vector>

class QLabel;
class QLineEdit;
class QListView;
class QStandardItemModel;

namespace dovalek {

// "Rapport constateringen": the findings library narrowed by a group, a
// description and a search text; a click on an entry chooses it.
class ConstateringenPicker : public DialogFrame {
    Q_OBJECT
public:
    // One row of the list: a group header, or an entry (index into the library).
    struct Row {
        bool header = false;
        QString group;
        int entry = -1;

        bool operator==(const Row&) const = default;
    };
    struct Filter {
        std::optional<QString> group;
        std::optional<QString> description;
        QString search;
    };

    ConstateringenPicker(QWidget* parent, std::vector<RapportConstatering> library);

    static std::optional<RapportConstatering> pick(QWidget* parent, const std::vector<RapportConstatering>& library);
    // For tests: the next pick answers with the library entry at that index
    // (nothing: closed), without showing anything.
    static void setNextAnswer(std::optional<int> index);

    // The group of an entry; "—" for an empty one.
    static QString groupOf(const RapportConstatering& entry);
    // The distinct groups, by character code.
    static QStringList groups(const std::vector<RapportConstatering>& library);
    // The distinct non-empty descriptions of a group, by character code.
    static QStringList descriptions(const std::vector<RapportConstatering>& library, const QString& group);
    // The library indices that pass the filter, in library order.
    static std::vector<int> filtered(const std::vector<RapportConstatering>& library, const Filter& filter);
    // Header and entry rows: groups by character code, entries in library order.
    static std::vector<Row> rows(const std::vector<RapportConstatering>& library, const std::vector<int>& entries);

    // Choosing the chosen group again clears group and description; another
    // group clears the description. The same description again clears it.
    void selectGroup(const QString& group);
    void selectDescription(const QString& description);
    void setSearch(const QString& text);
    const Filter& filter() const { return filter_; }
    const std::vector<Row>& shownRows() const { return rows_; }

protected:
    void retranslate() override;

private:
    void rebuild();

    std::vector<RapportConstatering> library_;
    Filter filter_;
    std::vector<Row> rows_;
    std::optional<RapportConstatering> chosen_;
    QLineEdit* search_ = nullptr;
    QLabel* groupTitle_ = nullptr;
    QLabel* descriptionTitle_ = nullptr;
    QListView* groupList_ = nullptr;
    QListView* descriptionList_ = nullptr;
    QLabel* groupEmpty_ = nullptr;
    QLabel* descriptionEmpty_ = nullptr;
    QStandardItemModel* groupModel_ = nullptr;
    QStandardItemModel* descriptionModel_ = nullptr;
    QListView* list_ = nullptr;
    QStandardItemModel* model_ = nullptr;
    QLabel* empty_ = nullptr;
};

} // namespace dovalek
