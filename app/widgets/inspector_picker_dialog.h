#pragma once

#include "app/models/company_inspector.h"
#include "app/ui/choice_list_dialog.h"

#include <optional>
#include <vector>

class QWidget;

namespace dovalek {

// "Kies inspecteur": the company's inspectors in the given order, a blue pen
// before those with a stored signature (and the grey line "handtekening
// opgeslagen"), a grey person before the others. Gives the index of the
// chosen inspector, or nothing when dismissed. Tests answer it through
// ChoiceListDialog::setNextAnswer.
class InspectorPickerDialog {
public:
    static std::optional<int> pick(QWidget* parent, const std::vector<CompanyInspector>& inspectors);
    // The list's entries, one per inspector.
    static std::vector<ChoiceListDialog::Entry> entries(const QWidget* context,
                                                        const std::vector<CompanyInspector>& inspectors);
};

} // namespace dovalek
