#pragma once

#include "app/models/inspection_summary.h"
#include "app/screens/entry_points.h"
#include "app/ui/data_page.h"
#include "app/ui/register_item.h"

#include <cstdint>
#include <vector>

class QAction;
class QMenu;
class QPushButton;
class QToolButton;

namespace dovalek {

class RegisterView;

// The actions of an inspection's menu, in menu order.
enum class TileAction {
    Zip,
    Xml,
    Pdf,
    PdfConstatering,
    PdfSchakelv,
    PdfHerstel,
    PdfNoodverlichting,
    PdfNoodverlichtingIntern,
    SamplePdf,
    CopySections,
    Duplicate,
    Delete,
};

// The first screen: every inspection, newest first, with its document and
// record actions; a new inspection; the ZIP import, the user guide, the privacy
// statement, the language switch and the settings. Every action carries the
// inspection's id, never a position in a list that may have been reloaded.
class HomePage : public DataPage {
    Q_OBJECT
public:
    explicit HomePage(QWidget* parent = nullptr);

    // "v" + version + "+" + build number from a version text such as "1.0.5+1";
    // empty for an empty version.
    static QString versionLabel(const QString& programVersion);

    RegisterView* list() const { return list_; }
    const std::vector<InspectionSummary>& inspections() const { return summaries_; }
    QString versionText() const { return version_; }
    // The action menu of one inspection, as the row's menu button opens it.
    QMenu* menuFor(std::int64_t inspectionId);
    QAction* menuAction(std::int64_t inspectionId, TileAction action);

    void reload() override;
    void resumed() override;
    void runTileAction(TileAction action, std::int64_t inspectionId);
    void createInspection();
    void importZip();
    void toggleLanguage();

    void retranslate() override;

protected:
    void keyPressEvent(QKeyEvent* event) override;

private:
    // What a load hands over: the inspections and their rows in the language named.
    struct Listed {
        std::vector<InspectionSummary> summaries;
        std::vector<RegisterItem> items;
        bool nl = true;
    };
    void show(Listed listed);
    void openMenu(std::int64_t inspectionId);
    void deleteInspection(std::int64_t inspectionId);
    void duplicateInspection(std::int64_t inspectionId);
    void copySections(std::int64_t inspectionId);
    void exportDocument(DocumentEntry entry, std::int64_t inspectionId);
    void exportXml(std::int64_t inspectionId);
    void exportZip(std::int64_t inspectionId);
    void retranslateMenu();
    void refreshRow(std::int64_t inspectionId);

    QString version_;
    std::vector<InspectionSummary> summaries_;
    // The menu opened an inspection: what it changed shows when it closes.
    bool reloadWhenBack_ = false;

    QToolButton* importButton_ = nullptr;
    QToolButton* guideButton_ = nullptr;
    QToolButton* privacyButton_ = nullptr;
    QPushButton* languageButton_ = nullptr;
    QToolButton* settingsButton_ = nullptr;
    RegisterView* list_ = nullptr;
    // One menu serves every row; it is made on first use.
    QMenu* menu_ = nullptr;
    std::vector<QAction*> menuActions_;
    std::int64_t menuInspection_ = 0;
};

} // namespace dovalek
