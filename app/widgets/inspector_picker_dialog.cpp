/*
 * Offers a list of inspectors through the general choice dialog and gives back the chosen
 * position. It has no window of its own: entries turns the inspectors into rows and pick passes
 * them on with a title.
 */
#include "app/widgets/inspector_picker_dialog.h"

#include "app/l10n/app_localizations.h"
#include "app/ui/choice_list_dialog.h"
#include "app/ui/icons.h"
#include "app/ui/theme.h"

#include <QPointer>

namespace dovalek {

std::vector<ChoiceListDialog::Entry> InspectorPickerDialog::entries(const QWidget* context,
                                                                    const std::vector<CompanyInspector>& inspectors)
{
    const auto t = AppLocalizations::of(context);
    const ThemeColors& c = Theme::colors();
    std::vector<ChoiceListDialog::Entry> list;
    list.reserve(inspectors.size());
    // No inspector is skipped or sorted, because pick returns the row number as an index into
    // `inspectors`.
    for (const CompanyInspector& inspector : inspectors) {
        const bool signed_ = !inspector.handtekening.isEmpty();
        list.push_back({inspector.name, signed_ ? t.inspectorSignatureStored() : QString(),
                        signed_ ? Icons::icon(IconKind::Edit, c.primary) : Icons::icon(IconKind::Person, c.mutedText)});
    }
    return list;
}

std::optional<int> InspectorPickerDialog::pick(QWidget* parent, const std::vector<CompanyInspector>& inspectors)
{
    // The title goes in as a function that may run later; the guarded pointer becomes null instead
    // of dangling if the parent is destroyed first.
    const QPointer<QWidget> context(parent);
    return ChoiceListDialog::choose(
        parent, [context] { return AppLocalizations::of(context).inspectorPickTitle(); }, entries(parent, inspectors));
}

} // namespace dovalek
