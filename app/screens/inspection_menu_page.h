#pragma once

#include "app/models/report_template.h"
#include "app/screens/entry_points.h"
#include "app/ui/page.h"

#include <QPointer>

#include <cstdint>
#include <optional>
#include <vector>

class QLabel;
class QPushButton;
class QStackedWidget;
class QVBoxLayout;

namespace dovalek {

class MenuCard;
class PageNavigationBar;
class ReportTypeCard;
class Spinner;

// The hub of one inspection: the report-type choice, a card per section with
// its badge, and the button that completes the inspection or sets it back to
// draft. Counts, badges and status are read when the menu opens and again
// whenever a page above it closes.
class InspectionMenuPage : public Page {
    Q_OBJECT
public:
    // What the menu shows of the inspection.
    struct Data {
        std::vector<ReportTemplate> templates;
        std::optional<QString> reportType;
        int switchboards = 0;
        int solarInstallations = 0;
        int noodverlichting = 0;
        int defects = 0;
        bool defectWarning = false;
        QString status = QStringLiteral("draft");
    };

    explicit InspectionMenuPage(std::int64_t inspectionId, QWidget* parent = nullptr);

    std::int64_t inspectionId() const { return inspectionId_; }
    bool isLoading() const { return loading_; }
    const Data& data() const { return data_; }
    PageNavigationBar* navigationBar() const { return navBar_; }
    ReportTypeCard* reportTypeCard() const { return typeCard_; }
    const std::vector<MenuCard*>& cards() const { return cards_; }
    QPushButton* completionButton() const { return completion_; }

    // Applies a report type picked in the choice list (nothing: the first entry).
    void selectReportType(const std::optional<QString>& type);
    void complete();
    void reopen();
    void reload();

    void retranslate() override;

Q_SIGNALS:
    void loaded();
    // A report-type choice has ended, stored or not.
    void reportTypeSettled();

private:
    void apply(const Data& data);
    void showLoadError(const QString& error);
    void updateCards();
    void updateCompletion();
    void revertReportType(const std::optional<QString>& stored);
    void applyTemplate(const ReportTemplate& chosen, const std::optional<QString>& stored);
    void onNavigatorChanged();

protected:
    void showEvent(QShowEvent* event) override;

private:

    std::int64_t inspectionId_;
    bool loading_ = true;
    int loadGeneration_ = 0;
    Data data_;
    bool coveredByPage_ = false;
    bool navigatorConnected_ = false;

    PageNavigationBar* navBar_ = nullptr;
    QStackedWidget* stack_ = nullptr;
    Spinner* spinner_ = nullptr;
    QLabel* loadError_ = nullptr;
    ReportTypeCard* typeCard_ = nullptr;
    std::vector<MenuCard*> cards_;
    QPushButton* completion_ = nullptr;
};

} // namespace dovalek
