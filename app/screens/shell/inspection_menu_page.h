#pragma once

#include "app/models/report_template.h"
#include "app/screens/entry_points.h"
#include "app/ui/data_page.h"

#include <cstdint>
#include <optional>
#include <vector>

class QPushButton;

namespace dovalek {

class DatabaseService;
class MenuCard;
class PageNavigationBar;
class ReportTypeCard;

// The hub of one inspection: the report-type choice, a card per section with
// its badge, and the button that completes the inspection or sets it back to
// draft. What it shows is read when it opens and whenever it is on top again.
class InspectionMenuPage : public DataPage {
    Q_OBJECT
public:
    // What the menu shows of the inspection.
    struct Data {
        std::vector<ReportTemplate> templates;
        std::optional<QString> reportType;
        // Whether applying a template would overwrite texts already written.
        bool hasMethodTexts = false;
        int switchboards = 0;
        int solarInstallations = 0;
        int noodverlichting = 0;
        int defects = 0;
        bool defectWarning = false;
        QString status = QStringLiteral("draft");
    };

    // Everything the menu shows, read in one go off the UI thread.
    static Data read(DatabaseService& db, std::int64_t inspectionId);

    explicit InspectionMenuPage(std::int64_t inspectionId, QWidget* parent = nullptr);

    std::int64_t inspectionId() const { return inspectionId_; }
    bool isLoading() const { return !loader()->hasShownContent(); }
    const Data& data() const { return data_; }
    PageNavigationBar* navigationBar() const { return navBar_; }
    ReportTypeCard* reportTypeCard() const { return typeCard_; }
    const std::vector<MenuCard*>& cards() const { return cards_; }
    QPushButton* completionButton() const { return completion_; }

    // Applies a report type picked in the choice list (nothing: the first entry).
    void selectReportType(const std::optional<QString>& type);
    void complete();
    void reopen();
    void reload() override;

    void retranslate() override;

Q_SIGNALS:
    // A report-type choice has ended, stored or not.
    void reportTypeSettled();

private:
    void apply(Data data);
    void updateCards();
    void updateCompletion();
    void showReportType(const std::optional<QString>& type);
    void reportTypeFailed(const std::optional<QString>& stored, const QString& error);

    std::int64_t inspectionId_;
    Data data_;

    PageNavigationBar* navBar_ = nullptr;
    ReportTypeCard* typeCard_ = nullptr;
    std::vector<MenuCard*> cards_;
    QPushButton* completion_ = nullptr;
};

} // namespace dovalek
