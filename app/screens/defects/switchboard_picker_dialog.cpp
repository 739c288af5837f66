/*
 * Lets the user choose one switchboard from a searchable two-column list. pick opens the dialog
 * modally and returns the chosen entry, unless an answer was set beforehand through setNextAnswer.
 * Each change of the search text runs setSearch and then rebuild, which filters choices_ into
 * shown_ and fills the model in the same order; a clicked row number is therefore an index into
 * shown_. The header band and the row delegate both take their columns from columnsOf, so titles
 * and texts line up.
 */
#include "app/screens/defects/switchboard_picker_dialog.h"

#include "app/l10n/app_localizations.h"
#include "app/ui/icons.h"
#include "app/ui/input_bound.h"
#include "app/ui/next_answer.h"
#include "app/ui/theme.h"

#include <QEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListView>
#include <QPainter>
#include <QResizeEvent>
#include <QStandardItemModel>
#include <QStyledItemDelegate>
#include <QVBoxLayout>

#include <algorithm>
#include <utility>

namespace dovalek {

namespace {

// One shared object for setNextAnswer and pick, created at the first call. The optional inside it
// tells a prepared cancel from a prepared index.
NextAnswer<std::optional<int>, int>& switchboardPickerDialogAnswer()
{
    static NextAnswer<std::optional<int>, int> hook;
    return hook;
}

constexpr int kComponentRole = Qt::UserRole + 1;
constexpr int kPad = 12;
// The header band's room above and below its titles.
constexpr int kBandPad = 6;
// Height of the rectangle in which the titles are wrapped for measuring; only the height of the
// text itself is used.
constexpr int kTallest = 1000;

// The two equal columns of a row: the component, then the name. The header
// band takes its titles' places from the same rule, measured on the list.
std::pair<QRect, QRect> columnsOf(const QRect& r)
{
    // For a row of 401 px from 0, half is 200: the left column starts at 12 and is 176 wide, the
    // right one starts at 212 and is 177 wide, so the odd pixel goes to the right.
    const int half = r.width() / 2;
    return {QRect(r.left() + kPad, r.top(), half - 2 * kPad, r.height()),
            QRect(r.left() + half + kPad, r.top(), r.width() - half - 2 * kPad, r.height())};
}

// A row in two equal columns under the header: the component ("—" when
// empty) and the name, in medium weight.
class ChoiceRowDelegate : public QStyledItemDelegate {
public:
    using QStyledItemDelegate::QStyledItemDelegate;

    QSize sizeHint(const QStyleOptionViewItem& option, const QModelIndex& /*index*/) const override
    {
        // One text line plus 20 px, whatever the row holds: a font 16 px high gives 36.
        return {option.rect.width(), QFontMetrics(option.font).height() + 20};
    }
    void paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const override
    {
        const ThemeColors& c = Theme::colors();
        painter->save();
        const QRect r = option.rect;
        if (option.state & (QStyle::State_MouseOver | QStyle::State_Selected))
            painter->fillRect(r, c.hoverTint);
        painter->setPen(c.divider);
        painter->drawLine(r.bottomLeft(), r.bottomRight());
        const auto [left, right] = columnsOf(r);
        QFont name = option.font;
        name.setWeight(QFont::Medium);
        painter->setPen(c.onSurface);
        painter->setFont(option.font);
        const QFontMetrics fm(option.font);
        painter->drawText(left, Qt::AlignLeft | Qt::AlignVCenter,
                          fm.elidedText(index.data(kComponentRole).toString(), Qt::ElideRight, left.width()));
        painter->setFont(name);
        // Shortened with the metrics of the medium weight it is drawn in; those of the normal
        // weight could let the text run past the column.
        painter->drawText(right, Qt::AlignLeft | Qt::AlignVCenter,
                          QFontMetrics(name).elidedText(index.data().toString(), Qt::ElideRight, right.width()));
        painter->restore();
    }
};

} // namespace

// The light blue band over the list with the two column titles in 12 px bold,
// each standing over its column of the rows at any width: the columns are
// those of the list's viewport, inside its frame and beside a scroll bar.
class SwitchboardPickerHeader : public QWidget {
public:
    SwitchboardPickerHeader(QListView* list, QWidget* parent)
        : QWidget(parent)
        , list_(list)
    {
        // Both are watched, because a scroll bar that appears or a changed frame moves or narrows
        // the viewport without resizing the band.
        list_->installEventFilter(this);
        list_->viewport()->installEventFilter(this);
        setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
    }
    void setTitles(const QString& component, const QString& name)
    {
        component_ = component;
        name_ = name;
        updateGeometry();
        update();
    }
    // A title wider than its column wraps onto a second line, as the rows' own texts never do.
    bool hasHeightForWidth() const override { return true; }
    int heightForWidth(int width) const override
    {
        const auto [left, right] = columnsOf(QRect(0, 0, width, kTallest));
        const QFontMetrics fm(titleFont());
        const int lines = std::max(fm.boundingRect(left, Qt::TextWordWrap, component_).height(),
                                   fm.boundingRect(right, Qt::TextWordWrap, name_).height());
        return std::max(lines, fm.height()) + 2 * kBandPad;
    }
    QSize sizeHint() const override
    {
        return {0, width() > 0 ? heightForWidth(width()) : QFontMetrics(titleFont()).height() + 2 * kBandPad};
    }
    QSize minimumSizeHint() const override { return sizeHint(); }

protected:
    void resizeEvent(QResizeEvent* event) override
    {
        // A fixed height that follows the width: a narrower band may need a second line.
        if (event->oldSize().width() != width() && heightForWidth(width()) != height())
            updateGeometry();
        QWidget::resizeEvent(event);
    }
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        // Only repaints the band; the event is not consumed, so the list still handles it.
        if (event->type() == QEvent::Resize || event->type() == QEvent::Move || event->type() == QEvent::Show)
            update();
        return QWidget::eventFilter(watched, event);
    }
    void paintEvent(QPaintEvent* /*event*/) override
    {
        const ThemeColors& c = Theme::colors();
        QPainter p(this);
        p.fillRect(rect(), c.accentContainer);
        QRect row = rect();
        if (const QWidget* viewport = list_->viewport(); list_->isVisible()) {
            // Both positions are taken in window coordinates, so their difference is the
            // viewport's place in the band: a 1 px frame shifts the row by 1. While the list is
            // hidden the band's own width is used.
            const QPoint at = viewport->mapTo(window(), QPoint()) - mapTo(window(), QPoint());
            row = QRect(at.x(), 0, viewport->width(), height());
        }
        const auto [left, right] = columnsOf(row);
        p.setFont(titleFont());
        p.setPen(c.onSurface);
        p.drawText(left, Qt::AlignLeft | Qt::AlignVCenter | Qt::TextWordWrap, component_);
        p.drawText(right, Qt::AlignLeft | Qt::AlignVCenter | Qt::TextWordWrap, name_);
    }

private:
    QFont titleFont() const
    {
        QFont f = font();
        f.setPixelSize(12);
        f.setBold(true);
        return f;
    }

    QListView* list_;
    QString component_;
    QString name_;
};

SwitchboardPickerDialog::SwitchboardPickerDialog(QWidget* parent, std::vector<SwitchboardChoice> choices)
    : DialogFrame(parent, true)
    , choices_(std::move(choices))
{
    setObjectName(QStringLiteral("SwitchboardPickerDialog"));
    search_ = new QLineEdit(this);
    boundInput(search_, InputBound::kSearch);
    search_->setObjectName(QStringLiteral("SwitchboardPickerSearch"));
    search_->addAction(Icons::icon(IconKind::Search, {}, 18), QLineEdit::LeadingPosition);
    bodyLayout()->addWidget(search_);

    model_ = new QStandardItemModel(this);
    list_ = new QListView(this);
    // The band stands on the list, as the head of one table.
    auto* table = new QWidget(this);
    auto* tableLayout = new QVBoxLayout(table);
    tableLayout->setContentsMargins(0, 0, 0, 0);
    tableLayout->setSpacing(0);
    // The list has to exist already, as the header installs its event filters on it and on its
    // viewport.
    header_ = new SwitchboardPickerHeader(list_, table);
    header_->setObjectName(QStringLiteral("SwitchboardPickerHeader"));
    tableLayout->addWidget(header_);
    tableLayout->addWidget(list_, 1);
    bodyLayout()->addWidget(table, 1);
    table_ = table;
    list_->setObjectName(QStringLiteral("SwitchboardPickerList"));
    list_->setModel(model_);
    list_->setItemDelegate(new ChoiceRowDelegate(list_));
    list_->setMouseTracking(true);
    list_->setEditTriggers(QAbstractItemView::NoEditTriggers);
    list_->setMinimumHeight(240);
    empty_ = new QLabel(this);
    empty_->setObjectName(QStringLiteral("SwitchboardPickerEmpty"));
    empty_->setAlignment(Qt::AlignCenter);
    empty_->setWordWrap(true);
    bodyLayout()->addWidget(empty_, 1);

    connect(search_, &QLineEdit::textChanged, this, &SwitchboardPickerDialog::setSearch);
    // shown_ holds the same rows as the model, so the row number selects the choice. Both signals
    // lead here: clicked for the mouse, activated also for the Enter key.
    auto choose = [this](const QModelIndex& index) {
        if (!index.isValid() || index.row() >= int(shown_.size()))
            return;
        chosen_ = shown_[std::size_t(index.row())];
        accept();
    };
    connect(list_, &QListView::clicked, this, choose);
    connect(list_, &QListView::activated, this, choose);
    setRelativeWidth(0.5, 320, 640);
    retranslate();
    rebuild();
    search_->setFocus();
}

// Case is ignored and a hit in either field is enough: "hal" finds the name "Main Hall". The order
// is kept and an empty search returns the whole list. The dash for an empty component is not
// searched, as it exists only in the model.
std::vector<SwitchboardChoice> SwitchboardPickerDialog::filtered(const std::vector<SwitchboardChoice>& choices,
                                                                 const QString& search)
{
    if (search.isEmpty())
        return choices;
    const QString needle = search.toLower();
    std::vector<SwitchboardChoice> out;
    for (const SwitchboardChoice& c : choices) {
        if (c.component.toLower().contains(needle) || c.name.toLower().contains(needle))
            out.push_back(c);
    }
    return out;
}

// Connected to the search field and also callable with a new text. In that case setText emits
// textChanged and comes back here with equal text, which the comparison keeps from looping;
// rebuild reads the field itself, not the argument.
void SwitchboardPickerDialog::setSearch(const QString& text)
{
    if (search_->text() != text)
        search_->setText(text);
    rebuild();
}

void SwitchboardPickerDialog::rebuild()
{
    shown_ = filtered(choices_, search_->text());
    model_->clear();
    for (const SwitchboardChoice& c : shown_) {
        auto* item = new QStandardItem(c.name);
        item->setData(c.component.isEmpty() ? QStringLiteral("—") : c.component, kComponentRole);
        item->setEditable(false);
        model_->appendRow(item);
    }
    const bool none = shown_.empty();
    list_->setVisible(!none);
    empty_->setVisible(none);
    // Without rows the empty text takes the room, below the band.
    bodyLayout()->setStretchFactor(table_, none ? 0 : 1);
    // The empty text quotes the search, so it has to be set anew after each filtering.
    retranslate();
}

void SwitchboardPickerDialog::retranslate()
{
    const AppLocalizations t = AppLocalizations::of(this);
    setTitle(t.defectPickNaamCode());
    search_->setPlaceholderText(t.defectPickerSearch());
    header_->setTitles(t.defectComponent(), t.defectPickerNameHeader());
    const QString search = search_->text();
    empty_->setText(search.isEmpty()
                        ? t.defectPickerNoSwitchboards()
                        : t.defectPickerNoResultsFor() + QStringLiteral(" \"") + search + QStringLiteral("\"."));
}

std::optional<SwitchboardChoice> SwitchboardPickerDialog::pick(QWidget* parent,
                                                               const std::vector<SwitchboardChoice>& choices)
{
    // The outer result says whether an answer was set, the inner one whether it is a choice or a
    // cancel. With three choices 2 returns the last one and 3 returns nullopt, as a cancel does.
    if (auto answer = switchboardPickerDialogAnswer().take(int(choices.size()))) {
        if (!*answer || **answer < 0 || **answer >= int(choices.size()))
            return std::nullopt;
        return choices[std::size_t(**answer)];
    }
    SwitchboardPickerDialog dialog(parent, choices);
    if (dialog.exec() != QDialog::Accepted)
        return std::nullopt;
    return dialog.chosen_;
}

void SwitchboardPickerDialog::setNextAnswer(std::optional<int> index)
{
    switchboardPickerDialogAnswer().set(std::move(index));
}

} // namespace dovalek
