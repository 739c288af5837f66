#pragma once

#include "app/screens/measurements/measurement_list_data.h"
#include "app/ui/data_page.h"

#include <cstdint>

class QLabel;
class QPushButton;
class QStackedWidget;
class QToolButton;

namespace dovalek {

class MeasurementListView;

// The measurement data of one inspection: its groups that belong to no
// switchboard with their readings, the import of an instrument's workbook,
// groups added by hand and deleting them all.
class MeetgegevensPage : public DataPage {
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(MeetgegevensPage)
public:
    explicit MeetgegevensPage(std::int64_t inspectionId, QWidget* parent = nullptr);

    void reload() override;
    void retranslate() override;

    // Asks for a workbook and imports it on the global pool.
    void pickAndImport();
    void deleteAll();
    bool isImporting() const { return importing_; }

    MeasurementListView* listView() const { return list_; }
    QToolButton* importAction() const { return importAction_; }
    QToolButton* addGroupAction() const { return addAction_; }
    QToolButton* deleteAllAction() const { return deleteAllAction_; }
    QPushButton* emptyImportButton() const { return emptyImport_; }
    QPushButton* emptyAddButton() const { return emptyAdd_; }
    // Whether the empty state shows instead of the list.
    bool showsEmptyState() const;
    // Whether the import's progress shows in place of the empty state.
    bool showsImportProgress() const;

Q_SIGNALS:
    // An import has ended, stored or failed (its snack bar is up).
    void importFinished();

private:
    void apply(MeasurementListData data);
    void updateActions();
    void showFace();
    QWidget* buildEmptyState();
    QWidget* buildImportProgress();

    std::int64_t inspectionId_;
    bool importing_ = false;
    MeasurementListView* list_ = nullptr;
    QStackedWidget* faces_ = nullptr;
    QWidget* empty_ = nullptr;
    QWidget* progress_ = nullptr;
    QLabel* progressText_ = nullptr;
    QLabel* emptyTitle_ = nullptr;
    QLabel* emptyText_ = nullptr;
    QPushButton* emptyImport_ = nullptr;
    QPushButton* emptyAdd_ = nullptr;
    QToolButton* importAction_ = nullptr;
    QToolButton* addAction_ = nullptr;
    QToolButton* deleteAllAction_ = nullptr;
};

} // namespace dovalek
