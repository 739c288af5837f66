#pragma once

#include "app/forms/form_binder.h"
#include "app/forms/form_page.h"
#include "app/models/company_details.h"
#include "app/models/company_inspector.h"
#include "app/models/layout_block.h"
#include "app/models/measurement_instrument.h"
#include "app/models/title_page.h"

#include <array>
#include <vector>

class QLabel;
class QPushButton;
class QToolButton;
class QVBoxLayout;

namespace dovalek {

class AppLocalizations;
class CardListRow;
class DatabaseService;
class FileDropOverlay;
class FormColumn;
class PhotoSlot;
class PositionSizeRow;
class SectionCard;
class SectionHeader;
class TextField;
class TitlePagePreview;
class WorkbookActions;

// The settings of the inspecting company: its texts and logos, the repair
// link, its inspectors and measuring instruments, and the layout every new
// title page starts from; all exchanged with one workbook. Texts and logos
// save through the page's draft of the company row, so only what was changed
// here is written; the layout is written whole at each change.
class CompanyDetailsPage : public FormPage {
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(CompanyDetailsPage)
public:
    struct Data {
        CompanyDetails company;
        std::vector<CompanyInspector> inspectors;
        std::vector<MeasurementInstrument> instruments;
        TitlePage layout;
    };
    // The company row (inserted empty when there is none), the two lists and
    // the default layout (built-in values where nothing is stored).
    static Data read(DatabaseService& db);
    // The layout values only, on a carrier that is no inspection's title page.
    static TitlePage layoutCarrier(const std::optional<std::vector<std::pair<QString, double>>>& stored);
    // Maker and model; then serial, inspector and status, and the two dates.
    static QString instrumentTitle(const MeasurementInstrument& instrument);
    static QString instrumentSubtitle(const MeasurementInstrument& instrument, const QString& inspectorName,
                                      const AppLocalizations& t);
    static QString inspectorName(const std::vector<CompanyInspector>& inspectors,
                                 const std::optional<std::int64_t>& id);

    explicit CompanyDetailsPage(QWidget* parent = nullptr);

    const CompanyDetails& company() const { return binder_.draft(); }
    const TitlePage& layout() const { return layout_; }
    bool isLayoutLocked() const { return locked_; }
    const std::vector<CompanyInspector>& inspectors() const { return inspectors_; }
    const std::vector<MeasurementInstrument>& instruments() const { return instruments_; }
    TitlePagePreview* preview() const { return preview_; }
    PositionSizeRow* row(TitleBlock block) const { return rows_[static_cast<std::size_t>(block)]; }
    SectionCard* rowsSection() const { return rowsSection_; }
    PhotoSlot* logoSlot(int index) const { return logos_.at(std::size_t(index)); }
    std::vector<CardListRow*> inspectorCards() const { return inspectorCards_; }
    std::vector<CardListRow*> instrumentCards() const { return instrumentCards_; }
    FileDropOverlay* dropOverlay() const { return overlay_; }
    WorkbookActions* workbook() const { return workbook_; }
    QToolButton* importButton() const { return importAction_; }
    QToolButton* exportButton() const { return exportAction_; }

    void addInspector();
    void editInspector(std::int64_t id);
    void deleteInspector(std::int64_t id);
    void addInstrument();
    void editInstrument(std::int64_t id);
    void deleteInstrument(std::int64_t id);
    void refreshInspectors();
    void refreshInstruments();
    void exportToExcel();
    void pickAndImport();
    void runImport(const QString& path);

    void reload() override;
    // The lists are read again when their editors end; nothing else changes below.
    void resumed() override {}
    void retranslate() override;

Q_SIGNALS:
    // A layout change was written (or failed).
    void layoutSaved();
    // A list was read again.
    void listsRefreshed();

private:
    void apply(Data data);
    void saveLayout(const TitlePage& next);
    void showLayout();
    void showLogos();
    void showInspectors();
    void showInstruments();
    void setLocked(bool locked);
    void writeThen(std::function<void()> write, bool inspectors);
    void openInspector(std::optional<CompanyInspector> inspector);
    void openInstrument(std::optional<MeasurementInstrument> instrument);

    FormBinder<CompanyDetails> binder_;
    TitlePage layout_;
    bool locked_ = false;
    std::vector<CompanyInspector> inspectors_;
    std::vector<MeasurementInstrument> instruments_;

    FormColumn* form_ = nullptr;
    QToolButton* importAction_ = nullptr;
    QToolButton* exportAction_ = nullptr;
    WorkbookActions* workbook_ = nullptr;
    FileDropOverlay* overlay_ = nullptr;
    std::vector<SectionHeader*> headers_;
    std::array<PhotoSlot*, 3> logos_{};
    QLabel* layoutNote_ = nullptr;
    TitlePagePreview* preview_ = nullptr;
    SectionCard* rowsSection_ = nullptr;
    std::array<PositionSizeRow*, 8> rows_{};
    std::vector<TextField*> fields_;
    QLabel* firebaseNote_ = nullptr;
    QPushButton* addInspector_ = nullptr;
    QVBoxLayout* inspectorList_ = nullptr;
    QLabel* noInspectors_ = nullptr;
    std::vector<CardListRow*> inspectorCards_;
    QPushButton* addInstrument_ = nullptr;
    QVBoxLayout* instrumentList_ = nullptr;
    QLabel* noInstruments_ = nullptr;
    std::vector<CardListRow*> instrumentCards_;
    QLabel* autoFillNote_ = nullptr;
};

} // namespace dovalek
