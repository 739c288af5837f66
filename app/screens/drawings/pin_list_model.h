#pragma once

#include <QAbstractListModel>

namespace dovalek {

class TekeningDocument;

// The pins of a drawing as list rows, in the document's order; a pin whose
// look changed repaints its row only.
class PinListModel : public QAbstractListModel {
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(PinListModel)
public:
    enum Role {
        IdRole = Qt::UserRole + 1,
        NumberRole,
        ColourRole,
        TypeLabelRole,
        DescriptionRole,
        SelectedRole,
    };

    explicit PinListModel(TekeningDocument* document, QObject* parent = nullptr);

    int rowCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
    // The language changed: every description again.
    void retranslate();

private:
    TekeningDocument* document_;
};

} // namespace dovalek
