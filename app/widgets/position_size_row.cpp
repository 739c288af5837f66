/*
 * Shows a block as four percent fields and turns typed text back into a block. Typing runs from a
 * field's edited signal to apply, which parses all four texts and emits changed; the owner's
 * values come in through setBlock and reach the fields in showBlock. Two optional blocks carry the
 * state: shown_ is the block last written to the fields, and waiting_ is one held back during
 * typing. The event filter on the line edits releases the held block when focus leaves the row.
 */
#include "app/widgets/position_size_row.h"

#include "app/l10n/app_localizations.h"
#include "app/ui/theme.h"
#include "app/utils/number_text.h"
#include "app/widgets/text_field.h"

#include <QEvent>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>

#include <cmath>

namespace dovalek {

PositionSizeRow::PositionSizeRow(const QString& label, QWidget* parent)
    : QWidget(parent)
{
    setObjectName(QStringLiteral("PositionSizeRow"));
    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(6);
    label_ = new QLabel(label, this);
    label_->setObjectName(QStringLiteral("PositionRowLabel"));
    label_->setProperty("positionRowLabel", true);
    label_->setFixedWidth(labelWidth);
    label_->setWordWrap(true);
    row->addWidget(label_);
    // The order matches fields_, on which leftField to heightField and the arguments of fromEdges
    // in apply rely.
    static const char* const names[] = {"x", "y", "b", "h"};
    for (std::size_t i = 0; i < fields_.size(); ++i) {
        TextField::Options options;
        options.keyboardType = TextField::KeyboardType::Decimal;
        auto* field = new TextField(QString(), options, this);
        field->setObjectName(QLatin1String(names[i]));
        field->setMinimumWidth(40);
        connect(field, &TextField::edited, this, &PositionSizeRow::apply);
        // isBeingTyped looks at the focus of the inner line edit, so the filter has to watch that
        // widget and not the TextField around it.
        field->lineEdit()->installEventFilter(this);
        row->addWidget(field, 1);
        fields_[i] = field;
    }
    retranslate();
}

void PositionSizeRow::setLabel(const QString& label)
{
    label_->setText(label);
}

std::optional<double> PositionSizeRow::parse(const QString& text)
{
    return readDecimal(text).value;
}

QString PositionSizeRow::format(double fraction)
{
    // One decimal of a percent is a thousandth of the fraction: 0.1234 gives 123.4, rounds to 123
    // and becomes 12.3. A fraction of -0.0004 rounds to -0, which compares equal to 0 and is
    // replaced below.
    const double percent = std::round(fraction * 1000) / 10;
    // Never "-0.0" for a value that rounds to nothing.
    return QString::number(percent == 0 ? 0.0 : percent, 'f', 1);
}

void PositionSizeRow::setBlock(const LayoutBlock& block)
{
    // The first block fills the row, focus or not: nothing was typed yet.
    if (shown_ && isBeingTyped()) {
        // A later block replaces one still waiting, so only the newest gets shown.
        waiting_ = block;
        return;
    }
    waiting_.reset();
    showBlock(block);
}

bool PositionSizeRow::isBeingTyped() const
{
    for (const TextField* field : fields_) {
        if (field->lineEdit()->hasFocus())
            return true;
    }
    return false;
}

bool PositionSizeRow::eventFilter(QObject* watched, QEvent* event)
{
    // Focus moving between the row's own fields keeps the row in typing.
    if (event->type() == QEvent::FocusOut && waiting_ && !isBeingTyped()) {
        // Copied out first, because reset destroys the block that waiting_ holds.
        const LayoutBlock block = *waiting_;
        waiting_.reset();
        showBlock(block);
    }
    return QWidget::eventFilter(watched, event);
}

void PositionSizeRow::showBlock(const LayoutBlock& block)
{
    // The left edge depends on both x and w, so a change in either rewrites the pair. With x 0.5
    // and w 0.4 the edge is 0.3 and the field reads 30.0.
    const bool horizontal = !shown_ || shown_->x != block.x || shown_->w != block.w;
    const bool vertical = !shown_ || shown_->y != block.y || shown_->h != block.h;
    if (horizontal) {
        leftField()->setText(format(block.x - block.w / 2));
        widthField()->setText(format(block.w));
    }
    if (vertical) {
        topField()->setText(format(block.y - block.h / 2));
        heightField()->setText(format(block.h));
    }
    shown_ = block;
    for (TextField* field : fields_)
        field->setInvalid(!parse(field->text()));
}

void PositionSizeRow::setLocked(bool locked)
{
    locked_ = locked;
    for (TextField* field : fields_)
        field->setEnabled(!locked);
    label_->setProperty("locked", locked);
    Theme::repolish(label_);
}

void PositionSizeRow::apply()
{
    std::array<double, 4> values{};
    bool complete = true;
    for (std::size_t i = 0; i < fields_.size(); ++i) {
        // The loop goes on past an unreadable field, so that each field gets its mark set or
        // removed.
        const std::optional<double> value = parse(fields_[i]->text());
        fields_[i]->setInvalid(!value);
        if (!value)
            complete = false;
        else
            values[i] = *value;
    }
    if (!complete)
        return;
    Q_EMIT changed(LayoutBlock::fromEdges(values[0], values[1], values[2], values[3]));
}

void PositionSizeRow::changeEvent(QEvent* event)
{
    if (event->type() == QEvent::LanguageChange)
        retranslate();
    QWidget::changeEvent(event);
}

void PositionSizeRow::retranslate()
{
    const auto t = AppLocalizations::of(this);
    leftField()->setLabel(t.positionRowLeft());
    topField()->setLabel(t.positionRowTop());
    widthField()->setLabel(t.positionRowWidth());
    heightField()->setLabel(t.positionRowHeight());
}

} // namespace dovalek
