#pragma once

#include "app/forms/explicit_save_page.h"
#include "app/models/report_template.h"

#include <optional>
#include <vector>

class QPushButton;

namespace dovalek {

class AppLocalizations;
class SectionCard;
class TextField;

// The 25 texts of one report template in eight folding sections, only the
// first open. Written only by a save (every field, also those of closed
// sections): a new template is inserted, an existing one gets the columns
// that changed. Leaving with edits not saved asks first.
class ReportTemplateDetailPage : public ExplicitSavePage<Page> {
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(ReportTemplateDetailPage)
public:
    using Text = QString (AppLocalizations::*)() const;
    // One field: its section (index into the section titles), label, member,
    // height in lines and whether saving trims it.
    struct Field {
        int section;
        Text label;
        const char* column;
        QString ReportTemplate::*member;
        int lines;
        bool trimmed;
    };
    static const std::vector<Field>& fields();
    static const std::vector<Text>& sectionTitles();
    // The record the fields' texts make: `base` with the texts set, trimmed where the table says.
    static ReportTemplate fromTexts(ReportTemplate base, const std::vector<QString>& texts);

    explicit ReportTemplateDetailPage(std::optional<ReportTemplate> record, QWidget* parent = nullptr);

    bool isNew() const { return !before_.id; }
    TextField* field(int index) const { return fields_.at(std::size_t(index)); }
    SectionCard* section(int index) const { return sections_.at(std::size_t(index)); }
    QPushButton* saveButton() const { return save_; }
    QPushButton* appBarSaveButton() const { return barSave_; }

    void retranslate() override;

Q_SIGNALS:
    // A save was written; the page then closes.
    void saved();

protected:
    bool isEdited() const override;
    std::function<void()> prepareSave() override;
    QString saveFailedPrefix() const override;
    void stored() override { Q_EMIT saved(); }
    void savingChanged(bool saving) override;

private:
    // What save() would write now.
    ReportTemplate edited() const;

    ReportTemplate before_;
    std::vector<SectionCard*> sections_;
    std::vector<TextField*> fields_;
    QPushButton* barSave_ = nullptr;
    QPushButton* save_ = nullptr;
};

} // namespace dovalek
