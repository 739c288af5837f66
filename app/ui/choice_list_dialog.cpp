/*
 * Asks the user to pick one entry from a list in a modal dialog and returns its index. choose()
 * first looks for an answer set in advance and builds the dialog only when there is none. The
 * constructor copies the entries into model rows in the same order, so a row number is also the
 * index into the caller's vector. EntryDelegate draws those rows, reading the second line from
 * kDetailRole.
 */
#include "app/ui/choice_list_dialog.h"

#include "app/ui/next_answer.h"
#include "app/ui/theme.h"

#include <QApplication>
#include <QListView>
#include <QPainter>
#include <QStandardItemModel>
#include <QStyledItemDelegate>
#include <QVBoxLayout>

#include <algorithm>

namespace dovalek {

namespace {

constexpr int kDetailRole = Qt::UserRole + 1;

struct ChoiceListQuestion {
    QString title;
    QStringList entries;
};

// Built at the first call and shared by choose() and the static functions for tests.
NextAnswer<std::optional<int>, ChoiceListQuestion>& choiceListDialogAnswer()
{
    static NextAnswer<std::optional<int>, ChoiceListQuestion> hook;
    return hook;
}

// One entry: icon, text and, when there is one, a grey line under it.
class EntryDelegate : public QStyledItemDelegate {
public:
    using QStyledItemDelegate::QStyledItemDelegate;

    // Leaves 8 px above and below the text and 2 px between two lines. With a font height of 18 a
    // row is 34 high, or 54 with a detail. paint() divides the row by the same numbers, so both
    // change together.
    QSize sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const override
    {
        const QFontMetrics fm(option.font);
        const bool twoLines = !index.data(kDetailRole).toString().isEmpty();
        return {option.rect.width(), 16 + fm.height() * (twoLines ? 2 : 1) + (twoLines ? 2 : 0)};
    }

    void paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const override
    {
        const ThemeColors& c = Theme::colors();
        painter->save();
        painter->setRenderHint(QPainter::Antialiasing);
        const QRect r = option.rect;
        if (option.state & (QStyle::State_MouseOver | QStyle::State_Selected))
            painter->fillRect(r, c.hoverTint);
        if (option.state & QStyle::State_HasFocus) {
            painter->setPen(QPen(c.primary, 2));
            painter->drawRoundedRect(QRectF(r).adjusted(1, 1, -1, -1), 6, 6);
        }
        // The text starts 16 px from the edge, or at 16 + 24 + 16 = 56 when there is an icon.
        int left = r.left() + 16;
        const QIcon icon = index.data(Qt::DecorationRole).value<QIcon>();
        if (!icon.isNull()) {
            icon.paint(painter, QRect(left, r.center().y() - 12, 24, 24));
            left += 24 + 16;
        }
        const QRect textRect(left, r.top() + 8, r.right() - 16 - left, r.height() - 16);
        const QFontMetrics fm(option.font);
        const QString detail = index.data(kDetailRole).toString();
        painter->setFont(option.font);
        painter->setPen(c.onSurface);
        // With a detail, the first line gives up one font height and the 2 px gap at its bottom,
        // and the detail gives up the same at its top. In a row of 54 the text area of 38 becomes
        // two lines of 18.
        const QRect first = detail.isEmpty() ? textRect : textRect.adjusted(0, 0, 0, -(fm.height() + 2));
        painter->drawText(first, Qt::AlignLeft | Qt::AlignVCenter,
                          fm.elidedText(index.data(Qt::DisplayRole).toString(), Qt::ElideRight, first.width()));
        if (!detail.isEmpty()) {
            painter->setPen(c.secondaryText);
            painter->drawText(textRect.adjusted(0, fm.height() + 2, 0, 0), Qt::AlignLeft | Qt::AlignVCenter,
                              fm.elidedText(detail, Qt::ElideRight, textRect.width()));
        }
        painter->restore();
    }
};

} // namespace

ChoiceListDialog::ChoiceListDialog(QWidget* parent, std::function<QString()> title, std::vector<Entry> entries)
    : DialogFrame(parent, true)
    , title_(std::move(title))
{
    setObjectName(QStringLiteral("ChoiceListDialog"));
    model_ = new QStandardItemModel(this);
    for (Entry& entry : entries) {
        auto* item = new QStandardItem(entry.icon, entry.text);
        item->setData(entry.detail, kDetailRole);
        item->setEditable(false);
        model_->appendRow(item);
    }
    list_ = new QListView(this);
    list_->setObjectName(QStringLiteral("ChoiceList"));
    list_->setProperty("choiceList", true);
    list_->setModel(model_);
    list_->setItemDelegate(new EntryDelegate(list_));
    // Lets the list see the mouse move with no button held, which the hover tint needs.
    list_->setMouseTracking(true);
    list_->setFrameShape(QFrame::NoFrame);
    list_->setUniformItemSizes(false);
    list_->setVerticalScrollMode(QAbstractItemView::ScrollPerPixel);
    list_->setEditTriggers(QAbstractItemView::NoEditTriggers);
    // As tall as the entries, up to a screenful; more scroll.
    int height = 0;
    // The row heights come from the delegate, so the model and the delegate must be set before
    // this loop.
    for (int row = 0; row < model_->rowCount(); ++row)
        height += list_->sizeHintForRow(row);
    // Five rows of 34 give 170 + 2 = 172; twenty would give 680 and are held at 420 + 2 = 422.
    list_->setMinimumHeight(std::min(height, 420) + 2);
    bodyLayout()->addWidget(list_);
    // Clicking and activating, as with Enter, end here alike. The row is stored before accept(),
    // so chosen() is filled once exec() returns.
    auto pick = [this](const QModelIndex& index) {
        if (!index.isValid())
            return;
        chosen_ = index.row();
        accept();
    };
    connect(list_, &QListView::clicked, this, pick);
    connect(list_, &QListView::activated, this, pick);
    // Gives the arrow keys and Enter a row to start from; an empty list has none.
    if (model_->rowCount() > 0)
        list_->setCurrentIndex(model_->index(0, 0));
    setRelativeWidth(0.4, 320, 520);
    retranslate();
    list_->setFocus();
}

std::optional<int> ChoiceListDialog::choose(QWidget* parent, std::function<QString()> title, std::vector<Entry> entries)
{
    QStringList texts;
    for (const Entry& entry : entries)
        texts << entry.text;
    // The title and texts are read before the moves below empty their sources. The outer optional
    // tells whether an answer was set in advance, the inner one holds the index or nothing for a
    // cancelled choice.
    if (auto answer = choiceListDialogAnswer().take({title(), texts})) {
        // An index outside the list counts as cancelled: with three entries, 3 or -1 gives
        // nothing.
        if (*answer && (**answer < 0 || **answer >= int(entries.size())))
            return std::nullopt;
        return *answer;
    }
    ChoiceListDialog dialog(parent, std::move(title), std::move(entries));
    if (dialog.exec() != QDialog::Accepted)
        return std::nullopt;
    return dialog.chosen();
}

void ChoiceListDialog::setNextAnswer(std::optional<int> answer)
{
    choiceListDialogAnswer().set(std::move(answer));
}

QString ChoiceListDialog::lastAskedTitle()
{
    return choiceListDialogAnswer().lastAsked().title;
}

QStringList ChoiceListDialog::lastAskedEntries()
{
    return choiceListDialogAnswer().lastAsked().entries;
}

void ChoiceListDialog::retranslate()
{
    // Calls the function again instead of keeping its text, so the title follows the language.
    setTitle(title_());
}

} // namespace dovalek
