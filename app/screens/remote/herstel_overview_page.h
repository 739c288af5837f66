#pragma once

#include "app/models/defect.h"
#include "app/models/herstel.h"
#include "app/ui/data_page.h"
#include "app/ui/register_item.h"

#include <QStringList>

#include <cstdint>
#include <map>
#include <optional>
#include <vector>

class QLabel;
class QListView;
class QStackedWidget;
class QToolButton;

namespace dovalek {

class AppLocalizations;
class CardDelegate;
class DatabaseService;
class HerstelOverviewPanel;
class PaneGate;
class RegisterModel;

// The defects of one inspection and their repair records, read in one go.
struct HerstelOverviewData {
    std::vector<Defect> defects;
    std::map<std::int64_t, Herstel> records;
};

// The repair state of every defect of one inspection: a list of the defects
// beside the panel of the selected one, and two runs over all records, one
// fetching the building owner's submissions and one pushing the repaired
// records. A run goes on writing when the page is left meanwhile.
class HerstelOverviewPage : public DataPage {
    Q_OBJECT
public:
    static constexpr int listWidth = 320;

    static HerstelOverviewData read(DatabaseService& db, std::int64_t inspectionId);
    static RegisterItem item(const Defect& defect, const Herstel* record, const AppLocalizations& t);
    static QString syncSummary(int updated, int missing, int failed, const AppLocalizations& t);
    static QString pushSummary(int sent, int skipped, int failed, const AppLocalizations& t);

    explicit HerstelOverviewPage(std::int64_t inspectionId, QWidget* parent = nullptr);

    QListView* list() const { return list_; }
    RegisterModel* model() const { return model_; }
    HerstelOverviewPanel* panel() const { return panel_; }
    QToolButton* pushAction() const { return pushAction_; }
    QToolButton* fetchAction() const { return fetchAction_; }
    std::optional<std::int64_t> selectedId() const { return selected_; }
    const std::map<std::int64_t, Herstel>& records() const { return records_; }

    void select(std::int64_t defectId);
    // Fetches the submission of every record with a token, one after the other.
    void syncAll();
    // Pushes every repaired record, issuing a token where one is missing.
    void pushAll();

    void reload() override;
    void leave() override;
    void retranslate() override;

Q_SIGNALS:
    void syncEnded();
    void pushEnded();
    // A new panel has read its record.
    void panelLoaded();

private:
    struct SyncResult {
        int updated = 0;
        int missing = 0;
        int failed = 0;
        std::vector<Herstel> records;
    };
    struct PushResult {
        int sent = 0;
        int skipped = 0;
        QStringList failures;
        std::vector<Herstel> records;
    };

    void show(HerstelOverviewData data);
    // The panel of the defect still selected, else of the first one, made anew.
    void showSelection();
    void replacePanel();
    void closePanel();
    void takeRecord(const Herstel& record);
    void updateActions();
    QString labelFor(std::int64_t defectId) const;

    std::int64_t inspectionId_;
    std::vector<Defect> defects_;
    std::map<std::int64_t, Herstel> records_;
    std::optional<std::int64_t> selected_;
    bool syncing_ = false;
    bool pushing_ = false;

    RegisterModel* model_ = nullptr;
    CardDelegate* delegate_ = nullptr;
    QListView* list_ = nullptr;
    QStackedWidget* pane_ = nullptr;
    QLabel* noSelection_ = nullptr;
    HerstelOverviewPanel* panel_ = nullptr;
    // Another defect picked while the panel's save waits or failed asks first.
    PaneGate* gate_ = nullptr;
    QToolButton* pushAction_ = nullptr;
    QToolButton* fetchAction_ = nullptr;
};

} // namespace dovalek
