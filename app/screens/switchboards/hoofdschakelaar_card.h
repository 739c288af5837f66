#pragma once

#include "app/models/hoofdschakelaar_entry.h"

#include <QFrame>
#include <QStringList>

#include <array>

class QLabel;
class QToolButton;
class QVBoxLayout;

namespace dovalek {

class ChoiceField;

// The card of one main switch with its incoming cable: eight drop-downs in two
// rows. The card holds its own copy of the entry, taken when it is made; each
// choice changes that copy and reports it whole, so the owner keeps cards by
// entry id and a removal elsewhere never hands a card another entry.
// `kortsluitstroom` is not shown and never changed here.
class HoofdschakelaarCard : public QFrame {
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(HoofdschakelaarCard)
public:
    // The lists the owner offers (from the standards, or built in).
    struct Options {
        QStringList cableTypes;
        QStringList crossSections;
        QStringList lengths;
        QStringList ratings;
        QStringList poles;
        QStringList characteristics;
        QStringList protections;
    };
    // The field names, in card order: "leiding_type", "leiding_doorsnede",
    // "leiding_aders", "leiding_lengte", "hoofdschakelaar", "aantal_polen",
    // "karakteristiek", "voorbeveiliging".
    static const std::array<const char*, 8>& fieldNames();

    // `position` counts from 0; the title shows it plus 1.
    HoofdschakelaarCard(int position, const HoofdschakelaarEntry& entry, const Options& options,
                        QWidget* parent = nullptr);

    void setPosition(int position);
    int position() const { return position_; }
    const HoofdschakelaarEntry& entry() const { return entry_; }
    std::int64_t entryId() const { return entry_.id; }
    QString title() const;
    ChoiceField* field(const QString& name) const;
    QToolButton* removeButton() const { return remove_; }

Q_SIGNALS:
    void changed(const HoofdschakelaarEntry& entry);
    void removeRequested();

protected:
    void changeEvent(QEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    void retranslate();
    // Four fields a line while each shows its label whole at its share of
    // the card's width, else two, else one.
    std::size_t fieldsPerLine(int width) const;
    void place(std::size_t perLine);

    int position_;
    HoofdschakelaarEntry entry_;
    QLabel* title_ = nullptr;
    QToolButton* remove_ = nullptr;
    std::array<ChoiceField*, 8> fields_{};
    QVBoxLayout* rows_ = nullptr;
    std::size_t perLine_ = 0;
};

} // namespace dovalek
