#pragma once

#include "app/forms/form_binder.h"
#include "app/forms/form_page.h"
#include "app/models/inspection_detail.h"
#include "app/models/standard.h"
#include "app/models/steekproef_item.h"
#include "app/remote/bag_service.h"

#include <QStringList>

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <utility>
#include <vector>

class QGridLayout;
class QLabel;
class QPushButton;

namespace dovalek {

class AppLocalizations;
class BouwjaarField;
class ChoiceField;
class DatabaseService;
class FormColumn;
class MultiSelectField;
class OutlinedField;
class PageNavigationBar;
class SectionHeader;
class TextField;

// The details of one inspection's report: mains connection, building (with a
// lookup in the public building registers), scope with the sampling lines,
// assumptions and method texts. Every edit is saved as it is made, and only
// the columns edited here are written, so the report type and texts that the
// inspection menu writes meanwhile stay.
class InspectionDetailsPage : public FormPage {
    Q_OBJECT
public:
    struct Data {
        InspectionDetail record;
        QStringList reasons; // display names of the "inspection_reason" standards
        std::vector<Standard> scopes; // the "inspection_scope" standards
        std::vector<SteekproefItem> steekproef;
    };

    // The record as the pages that edit it name it: the inspection's row of its details.
    static RecordRef recordOf(std::int64_t inspectionId)
    {
        return {QStringLiteral("inspection_details"), inspectionId};
    }
    static Data read(DatabaseService& db, std::int64_t inspectionId);

    // Where the building lookup's client comes from (tests point it at a fake server).
    using BagServiceFactory = std::function<std::unique_ptr<BagService>()>;
    static void setBagServiceFactory(BagServiceFactory factory);

    explicit InspectionDetailsPage(std::int64_t inspectionId, QWidget* parent = nullptr);

    std::int64_t inspectionId() const { return inspectionId_; }
    FormBinder<InspectionDetail>& binder() { return binder_; }
    PageNavigationBar* navigationBar() const { return navBar_; }
    MultiSelectField* gebouwfunctieField() const { return gebouwfunctie_; }
    MultiSelectField* bijzondereField() const { return bijzondere_; }
    BouwjaarField* bouwjaarField() const { return bouwjaar_; }
    QPushButton* bagButton() const { return bagButton_; }
    QPushButton* scopePickButton() const { return scopePick_; }
    QPushButton* addSteekproefButton() const { return addSteekproef_; }
    QWidget* steekproefTable() const { return steekproefTable_; }
    QPushButton* nextButton() const { return next_; }
    const std::vector<SteekproefItem>& steekproef() const { return data_.steekproef; }
    bool isLookupBusy() const { return lookupBusy_; }

    void pickScopeDescription();
    void fetchFromBag();
    void addSteekproef();
    void deleteSteekproef(std::int64_t id);
    // Saves and opens the inspection menu.
    void goNext();

    void reload() override;
    void retranslate() override;

Q_SIGNALS:
    // A building lookup has ended: applied, refused or failed.
    void lookupEnded();
    // A sampling line was deleted, or its delete failed.
    void steekproefChanged();

private:
    using Text = QString (AppLocalizations::*)() const;

    void apply(Data data);
    void buildSteekproefTable();
    void setLookupBusy(bool busy);
    void applyBagResult(const BagResult& result);
    TextField* addText(FormColumn* form, const char* column, QString InspectionDetail::*member, Text label, int lines);
    template <typename W>
    W* labelled(W* field, Text text)
    {
        labels_.emplace_back(field, text);
        return field;
    }

    std::int64_t inspectionId_;
    FormBinder<InspectionDetail> binder_;
    Data data_;

    PageNavigationBar* navBar_ = nullptr;
    std::vector<std::pair<OutlinedField*, Text>> labels_;
    std::vector<std::pair<SectionHeader*, Text>> sections_;
    std::vector<std::pair<QLabel*, Text>> headings_;
    MultiSelectField* gebouwfunctie_ = nullptr;
    MultiSelectField* bijzondere_ = nullptr;
    BouwjaarField* bouwjaar_ = nullptr;
    TextField* oppervlakte_ = nullptr;
    TextField* gebouwhoogte_ = nullptr;
    TextField* scopeDescription_ = nullptr;
    ChoiceField* reason_ = nullptr;
    QPushButton* bagButton_ = nullptr;
    QPushButton* scopePick_ = nullptr;
    QLabel* steekproefTitle_ = nullptr;
    QPushButton* addSteekproef_ = nullptr;
    QLabel* noSteekproef_ = nullptr;
    QWidget* steekproefTable_ = nullptr;
    QGridLayout* steekproefGrid_ = nullptr;
    QPushButton* next_ = nullptr;
    bool lookupBusy_ = false;
};

} // namespace dovalek
