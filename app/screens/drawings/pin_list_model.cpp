/*
 * Presents the document's pins as list rows without keeping a copy: data() looks the pin up by row
 * at every read. The document's pinsReset becomes a model reset, and its changed signal becomes a
 * dataChanged for one row. The document must therefore outlive the model's use, and row order is
 * the document's order.
 */
#include "app/screens/drawings/pin_list_model.h"

#include "app/l10n/app_localizations.h"
#include "app/screens/drawings/pin_rules.h"
#include "app/screens/drawings/tekening_document.h"

#include <QColor>

namespace dovalek {

PinListModel::PinListModel(TekeningDocument* document, QObject* parent)
    : QAbstractListModel(parent)
    , document_(document)
{
    connect(document_, &TekeningDocument::pinsReset, this, [this] {
        beginResetModel();
        endResetModel();
    });
    connect(document_, &TekeningDocument::changed, this, [this](std::int64_t id) {
        const int row = document_->indexOf(id);
        if (row >= 0)
            Q_EMIT dataChanged(index(row), index(row));
    });
}

int PinListModel::rowCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : int(document_->pins().size());
}

QVariant PinListModel::data(const QModelIndex& index, int role) const
{
    if (!index.isValid() || index.row() >= rowCount())
        return {};
    const TekeningPin& pin = document_->pins()[std::size_t(index.row())];
    const AppLocalizations t = AppLocalizations::of();
    switch (role) {
    case IdRole: return QVariant::fromValue<qint64>(pin.id.value_or(0));
    case NumberRole: return QVariant::fromValue<qint64>(pin.volgnummer);
    case ColourRole: return TekeningPin::getColor(pin.kleur);
    case TypeLabelRole: return pin_rules::typeLabel(pin, t);
    case Qt::DisplayRole:
    case DescriptionRole: return pin_rules::pinDescription(pin, t);
    // The has_value test is needed because two empty optionals compare equal: without it, a pin
    // that has no id would show as selected whenever nothing is selected.
    case SelectedRole: return pin.id.has_value() && document_->selectedId() == pin.id;
    default: return {};
    }
}

void PinListModel::retranslate()
{
    if (rowCount() > 0)
        Q_EMIT dataChanged(index(0), index(rowCount() - 1));
}

} // namespace dovalek
