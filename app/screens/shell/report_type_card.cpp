/*
 * Offers the report types in a combo box that is rebuilt from templates_ and selected_ whenever
 * either of them or the language changes. A choice by the user goes through pick() to the picked()
 * signal and leaves selected_ untouched. Until the owner answers with setSelected(), the combo box
 * can therefore show another entry than selected() returns.
 */
#include "app/screens/shell/report_type_card.h"

#include "app/l10n/app_localizations.h"
#include "app/ui/icons.h"
#include "app/ui/theme.h"
#include "app/widgets/choice_list.h"
#include "app/widgets/wheel_pass_through.h"

#include <QComboBox>
#include <QEvent>
#include <QHBoxLayout>
#include <QLabel>
#include <QStandardItemModel>
#include <QVBoxLayout>

namespace dovalek {

ReportTypeCard::ReportTypeCard(QWidget* parent)
    : QFrame(parent)
{
    setObjectName(QStringLiteral("ReportTypeCard"));
    setProperty("reportTypeCard", true);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(16, 14, 16, 14);
    layout->setSpacing(10);
    auto* header = new QHBoxLayout;
    auto* icon = new QLabel(this);
    icon->setPixmap(Icons::pixmap(IconKind::Folder, Theme::colors().accent, 22, devicePixelRatioF()));
    header->addWidget(icon);
    heading_ = new QLabel(this);
    heading_->setObjectName(QStringLiteral("ReportTypeHeading"));
    heading_->setProperty("reportTypeHeading", true);
    header->addWidget(heading_, 1);
    layout->addLayout(header);
    combo_ = new QComboBox(this);
    combo_->setObjectName(QStringLiteral("ReportTypeChoice"));
    combo_->setProperty("reportTypeChoice", true);
    // Keeps a long template title from setting the width of the card; the minimum length below
    // applies instead.
    combo_->setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
    combo_->setMinimumContentsLength(10);
    // One notch would apply a template over the typed texts.
    passWheelToPage(combo_);
    useChoiceList(combo_);
    layout->addWidget(combo_);
    hint_ = new QLabel(this);
    hint_->setObjectName(QStringLiteral("ReportTypeHint"));
    hint_->setProperty("reportTypeHint", true);
    layout->addWidget(hint_);
    // activated() is sent for the user's choices, also when the current entry is chosen again, and
    // not for setCurrentIndex().
    connect(combo_, &QComboBox::activated, this, &ReportTypeCard::pick);
    retranslate();
}

void ReportTypeCard::setTemplates(const std::vector<ReportTemplate>& templates)
{
    templates_ = templates;
    refill();
}

void ReportTypeCard::setSelected(const std::optional<QString>& type)
{
    selected_ = type;
    refill();
}

QStringList ReportTypeCard::entryLabels() const
{
    QStringList labels;
    for (int i = 0; i < combo_->count(); ++i)
        labels << combo_->itemText(i);
    return labels;
}

void ReportTypeCard::pick(int index)
{
    // Ignores calls during a rebuild and any index outside the list, such as the -1 of an empty
    // combo box.
    if (filling_ || index < 0 || index >= combo_->count())
        return;
    // The first entry carries an empty QVariant, which becomes nullopt; the others carry their
    // type as a string.
    const QVariant value = combo_->itemData(index);
    const std::optional<QString> type = value.isNull() ? std::nullopt : std::optional<QString>(value.toString());
    Q_EMIT picked(type);
}

void ReportTypeCard::retranslate()
{
    const auto l10n = AppLocalizations::of(this);
    heading_->setText(l10n.selectReportType());
    hint_->setText(l10n.reportTypeTextsHint());
    refill();
}

// Starts from an empty list each time. With templates "A" and "B", selecting "B" gives index 2,
// while a selected "C" is appended and gets index 3.
void ReportTypeCard::refill()
{
    filling_ = true;
    combo_->clear();
    combo_->addItem(AppLocalizations::of(this).noReportTypeLinked(), QVariant());
    combo_->setItemData(0, Theme::colors().mutedText, Qt::ForegroundRole);
    // 0 means both "no report type" and "not found yet"; this works because templates start at
    // index 1.
    int current = 0;
    for (const ReportTemplate& t : templates_) {
        combo_->addItem(t.rapporttitel.isEmpty() ? t.typeRapport : t.rapporttitel, t.typeRapport);
        // Two templates of one type: the first stands for it.
        if (current == 0 && selected_ && t.typeRapport == *selected_)
            current = combo_->count() - 1;
    }
    if (selected_ && current == 0) {
        // A stored type that no template has any more is still shown as it is.
        combo_->addItem(*selected_, *selected_);
        current = combo_->count() - 1;
    }
    combo_->setCurrentIndex(current);
    // Restyles only when the state changes. The property is unset at first and reads as false, so
    // an initial rebuild without a type sets it.
    if (combo_->property("noneChosen").toBool() != (current == 0)) {
        combo_->setProperty("noneChosen", current == 0);
        Theme::repolish(combo_);
    }
    hint_->setVisible(selected_.has_value());
    filling_ = false;
}

// The rebuild takes the selection from selected_, so it survives a change of language.
void ReportTypeCard::changeEvent(QEvent* event)
{
    if (event->type() == QEvent::LanguageChange)
        retranslate();
    QFrame::changeEvent(event);
}

} // namespace dovalek
