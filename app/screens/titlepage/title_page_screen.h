#pragma once

#include "app/forms/form_binder.h"
#include "app/forms/form_page.h"
#include "app/models/company_details.h"
#include "app/models/general_data.h"
#include "app/models/layout_block.h"
#include "app/models/title_page.h"

#include <QDate>

#include <array>
#include <cstdint>
#include <functional>
#include <optional>

class QBoxLayout;
class QLabel;
class QPushButton;

namespace dovalek {

class DatabaseService;
class FormColumn;
class PhotoSlot;
class PositionSizeRow;
class SectionCard;
class SegmentedSelector;
class TextField;
class TitlePagePreview;
class ToggleSwitch;

// The title page of one inspection's report: its texts, photo and dates, the
// text colours of three blocks, whether the certification logo is printed, and
// where each block lies on the page. Every change edits one draft of the
// record; saving writes only the columns changed here, so a report type
// applied from the menu above keeps its title when this page is left.
class TitlePageScreen : public FormPage {
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(TitlePageScreen)
public:
    // Everything the page shows, read off the UI thread.
    struct Data {
        TitlePage page;
        std::optional<CompanyDetails> company;
        std::optional<GeneralData> general;
    };
    // The inspection's title page (made when missing, and dated today when it
    // has no date and `opening` is set), the company details and the general data.
    static Data read(DatabaseService& db, std::int64_t inspectionId, bool opening);
    // The form the inspection date is written in.
    static QString dateText(const QDate& date);

    explicit TitlePageScreen(std::int64_t inspectionId, QWidget* parent = nullptr);

    std::int64_t inspectionId() const { return inspectionId_; }
    const TitlePage& draft() const { return binder_.draft(); }
    bool isSaving() const { return binder_.isSaving(); }
    TitlePagePreview* preview() const { return preview_; }
    PositionSizeRow* row(TitleBlock block) const { return rows_[static_cast<std::size_t>(block)]; }
    SectionCard* rowsSection() const { return rowsSection_; }
    ToggleSwitch* certificationSwitch() const { return certification_; }

    void reload() override;
    void retranslate() override;

    // The layout buttons and "Volgende".
    void takeDefaultLayout();
    void saveLayoutAsDefault();
    void next();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void apply(Data data);
    void fitRightColumn();
    // Shows the draft in everything that is no bound field.
    void showDraft();
    void editNow(const std::function<void(TitlePage&)>& change);
    void pickDate(TextField* field, QString TitlePage::*member);
    void layoutFromPreview(const TitlePage& page);

    std::int64_t inspectionId_;
    // Set once the first read was shown: only that read dates an empty page.
    bool opened_ = false;
    FormBinder<TitlePage> binder_;
    std::optional<CompanyDetails> company_;
    std::optional<GeneralData> general_;

    FormColumn* form_ = nullptr;
    TitlePagePreview* preview_ = nullptr;
    SectionCard* rowsSection_ = nullptr;
    std::array<PositionSizeRow*, 8> rows_{};
    QPushButton* fromCompany_ = nullptr;
    QPushButton* asDefault_ = nullptr;
    TextField* title_ = nullptr;
    TextField* subtitle_ = nullptr;
    PhotoSlot* photo_ = nullptr;
    QWidget* right_ = nullptr;
    QBoxLayout* dateRow_ = nullptr;
    std::array<QBoxLayout*, 3> colorRows_{};
    TextField* date_ = nullptr;
    TextField* dateEnd_ = nullptr;
    TextField* code_ = nullptr;
    TextField* project_ = nullptr;
    QLabel* dateColorLabel_ = nullptr;
    QLabel* codeColorLabel_ = nullptr;
    QLabel* projectColorLabel_ = nullptr;
    SegmentedSelector* dateColor_ = nullptr;
    SegmentedSelector* codeColor_ = nullptr;
    SegmentedSelector* projectColor_ = nullptr;
    ToggleSwitch* certification_ = nullptr;
    QPushButton* next_ = nullptr;
};

} // namespace dovalek
