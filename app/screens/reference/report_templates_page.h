#pragma once

#include "app/models/report_template.h"
#include "app/ui/data_page.h"
#include "app/ui/register_item.h"

#include <cstdint>
#include <optional>
#include <vector>

class QLabel;
class QListView;
class QStackedWidget;
class QToolButton;

namespace dovalek {

class AppLocalizations;
class FileDropOverlay;
class RegisterModel;
class WorkbookActions;

// The report templates as cards in title order: opened in the editor, added,
// deleted one by one or all at once, and exchanged with one workbook. The
// list is read again after an editor saved, not when it was left by back.
class ReportTemplatesPage : public DataPage {
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(ReportTemplatesPage)
public:
    static RegisterItem itemOf(const ReportTemplate& record, const AppLocalizations& t);

    explicit ReportTemplatesPage(QWidget* parent = nullptr);

    const std::vector<ReportTemplate>& templates() const { return templates_; }
    QListView* listView() const { return list_; }
    RegisterModel* model() const { return model_; }
    QLabel* emptyLabel() const { return empty_; }
    QToolButton* importButton() const { return importAction_; }
    QToolButton* exportButton() const { return exportAction_; }
    QToolButton* deleteAllButton() const { return deleteAllAction_; }
    FileDropOverlay* dropOverlay() const { return overlay_; }
    WorkbookActions* workbook() const { return workbook_; }

    // Without a record: a new template.
    void openTemplate(std::optional<std::int64_t> id);
    void deleteTemplate(std::int64_t id);
    void deleteAll();
    void exportToExcel();
    void pickAndImport();
    void runImport(const QString& path);

    void reload() override;
    // Back from the editor reads nothing; a save there reloads through its signal.
    void resumed() override {}
    void retranslate() override;

private:
    void show(std::vector<ReportTemplate> templates);
    void updateActions();
    void rowButton(std::int64_t id, const QString& key);
    void write(std::function<void()> job);

    std::vector<ReportTemplate> templates_;
    QStackedWidget* body_ = nullptr;
    QListView* list_ = nullptr;
    RegisterModel* model_ = nullptr;
    QLabel* empty_ = nullptr;
    FileDropOverlay* overlay_ = nullptr;
    QToolButton* importAction_ = nullptr;
    QToolButton* exportAction_ = nullptr;
    QToolButton* deleteAllAction_ = nullptr;
    WorkbookActions* workbook_ = nullptr;
};

} // namespace dovalek
