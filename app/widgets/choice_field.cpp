/*
 * Wraps a combo box in an outlined field and keeps the wanted value apart from the selected entry.
 * value_ may hold a text that is not among the items; the combo then shows nothing, and a later
 * setItems that includes it selects it. Program changes go through show, while the user's choice
 * arrives through activated and is the only source of chosen.
 */
#include "app/widgets/choice_field.h"

#include "app/l10n/app_localizations.h"
#include "app/ui/icons.h"
#include "app/ui/theme.h"
#include "app/widgets/choice_list.h"
#include "app/widgets/wheel_pass_through.h"

#include <QAbstractItemView>
#include <QComboBox>
#include <QEvent>
#include <QHBoxLayout>
#include <QPainter>
#include <QToolButton>

namespace dovalek {

ChoiceField::ChoiceField(const QString& label, QWidget* parent)
    : OutlinedField(label, parent)
{
    setObjectName(QStringLiteral("ChoiceField"));
    combo_ = new QComboBox(this);
    combo_->setObjectName(QStringLiteral("OutlinedEditor"));
    combo_->setProperty("outlinedEditor", true);
    useChoiceList(combo_, this);
    combo_->setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
    combo_->setMinimumContentsLength(8);
    combo_->setMinimumHeight(36);
    passWheelToPage(combo_);
    setEditor(combo_);
    // The right margin of 40 keeps the editor clear of the arrow, which paintEvent draws 22 wide
    // and 12 from the edge.
    row()->setContentsMargins(12, 12, 40, 4);
    // activated fires only when the user picks an entry, even the current one again, so setItems
    // and setValue don't emit chosen.
    connect(combo_, &QComboBox::activated, this, [this](int index) {
        if (index < 0 || index >= items_.size())
            return;
        value_ = items_.at(index);
        refresh();
        updateClearButton();
        Q_EMIT chosen(items_.at(index));
    });
}

void ChoiceField::setItems(const QStringList& items)
{
    items_ = items;
    combo_->clear();
    combo_->addItems(items);
    // Refilling loses the selection, and a combo box selects its first entry when items are added
    // to an empty one. Showing value_ again restores the right entry or none.
    show(value_);
}

void ChoiceField::setValue(const std::optional<QString>& value)
{
    value_ = value;
    show(value);
}

// Differs from value_ when that isn't among the items: this then returns nothing.
std::optional<QString> ChoiceField::shownValue() const
{
    const int index = combo_->currentIndex();
    if (index < 0)
        return std::nullopt;
    return items_.at(index);
}

void ChoiceField::setClearable(bool clearable)
{
    // The button is made once, on first need. Later calls only switch its clearable property,
    // which updateClearButton reads.
    if (clearable && !clear_) {
        clear_ = new QToolButton(this);
        clear_->setObjectName(QStringLiteral("ClearButton"));
        clear_->setProperty("clearButton", true);
        clear_->setAutoRaise(true);
        clear_->setIcon(Icons::icon(IconKind::Close, {}, 18));
        clear_->setIconSize(QSize(18, 18));
        clear_->setCursor(Qt::PointingHandCursor);
        clear_->setFocusPolicy(Qt::NoFocus);
        clear_->setToolTip(AppLocalizations::of(this).fieldClear());
        row()->addWidget(clear_, 0, Qt::AlignVCenter);
        connect(clear_, &QToolButton::clicked, this, [this] {
            // value_ must be emptied too, or the next setItems would select the old value again.
            value_ = std::nullopt;
            show(value_);
            Q_EMIT cleared();
        });
    }
    if (clear_)
        clear_->setProperty("clearable", clearable);
    updateClearButton();
}

void ChoiceField::updateClearButton()
{
    if (clear_)
        clear_->setVisible(clear_->property("clearable").toBool() && combo_->currentIndex() >= 0);
}

void ChoiceField::changeEvent(QEvent* event)
{
    OutlinedField::changeEvent(event);
    // The tooltip is a finished string from the old language, so it is fetched again.
    if (event->type() == QEvent::LanguageChange && clear_)
        clear_->setToolTip(AppLocalizations::of(this).fieldClear());
}

void ChoiceField::paintEvent(QPaintEvent* event)
{
    OutlinedField::paintEvent(event);
    // The list's arrow, at the right end of the outline.
    QPainter p(this);
    const int size = 22;
    // Centred in the part below the top 8 pixels: in a field 300 wide and 56 high the arrow lands
    // at (266, 21).
    p.drawPixmap(QPoint(width() - size - 12, 8 + (height() - 8 - size) / 2),
                 Icons::pixmap(IconKind::ChevronDown,
                               isEnabled() ? Theme::colors().onSurfaceVariant : Theme::colors().outlineVariant, size));
}

void ChoiceField::setItemIcons(const QList<QIcon>& icons)
{
    // Surplus icons are ignored and items without one keep what they had. setItems recreates the
    // entries, so icons have to be set after it.
    for (int i = 0; i < std::min(int(icons.size()), combo_->count()); ++i)
        combo_->setItemIcon(i, icons.at(i));
}

bool ChoiceField::hasContent() const
{
    return combo_->currentIndex() >= 0;
}

void ChoiceField::show(const std::optional<QString>& value)
{
    // indexOf gives -1 for a value that isn't offered, which deselects just like no value.
    // Duplicate items resolve to the first. activated doesn't fire for this, so the outline and
    // the clear button are updated here.
    combo_->setCurrentIndex(value ? int(items_.indexOf(*value)) : -1);
    refresh();
    updateClearButton();
}

} // namespace dovalek
