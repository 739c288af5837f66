#include "app/screens/defects/switchboard_picker_dialog.h"

#include "app/l10n/app_localizations.h"
#include "app/ui/icons.h"
#include "app/ui/next_answer.h"
#include "app/ui/theme.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListView>
#include <QPainter>
#include <QStandardItemModel>
#include <QStyledItemDelegate>

namespace dovalek {

namespace {

NextAnswer<std::optional<int>, int>& switchboardPickerDialogAnswer()
{
    static NextAnswer<std::optional<int>, int> hook;
    return hook;
}

constexpr int kComponentRole = Qt::UserRole + 1;
constexpr int kPad = 12;

// A row in two equal columns under the header: the component ("—" when
// empty) and the name, in medium weight.
class ChoiceRowDelegate : public QStyledItemDelegate {
public:
    using QStyledItemDelegate::QStyledItemDelegate;

    QSize sizeHint(const QStyleOptionViewItem& option, const QModelIndex& /*index*/) const override
    {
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
        const int half = r.width() / 2;
        const QRect left(r.left() + kPad, r.top(), half - 2 * kPad, r.height());
        const QRect right(r.left() + half + kPad, r.top(), r.width() - half - 2 * kPad, r.height());
        QFont name = option.font;
        name.setWeight(QFont::Medium);
        painter->setPen(c.onSurface);
        painter->setFont(option.font);
        const QFontMetrics fm(option.font);
        painter->drawText(left, Qt::AlignLeft | Qt::AlignVCenter,
                          fm.elidedText(index.data(kComponentRole).toString(), Qt::ElideRight, left.width()));
        painter->setFont(name);
        painter->drawText(right, Qt::AlignLeft | Qt::AlignVCenter,
                          QFontMetrics(name).elidedText(index.data().toString(), Qt::ElideRight, right.width()));
        painter->restore();
    }
};

} // namespace

SwitchboardPickerDialog::SwitchboardPickerDialog(QWidget* parent, std::vector<SwitchboardChoice> choices)
    : DialogFrame(parent, true)
    , choices_(std::move(choices))
{
    setObjectName(QStringLiteral("SwitchboardPickerDialog"));
    search_ = new QLineEdit(this);
    search_->setObjectName(QStringLiteral("SwitchboardPickerSearch"));
    search_->addAction(Icons::icon(IconKind::Search, {}, 18), QLineEdit::LeadingPosition);
    bodyLayout()->addWidget(search_);

    auto* header = new QWidget(this);
    header->setObjectName(QStringLiteral("SwitchboardPickerHeader"));
    auto* headerRow = new QHBoxLayout(header);
    headerRow->setContentsMargins(kPad, 6, kPad, 6);
    headerRow->setSpacing(2 * kPad);
    header->setAutoFillBackground(true);
    QPalette band = header->palette();
    band.setColor(QPalette::Window, Theme::colors().accentContainer);
    header->setPalette(band);
    componentHeader_ = new QLabel(header);
    nameHeader_ = new QLabel(header);
    headerRow->addWidget(componentHeader_, 1);
    headerRow->addWidget(nameHeader_, 1);
    bodyLayout()->addWidget(header);

    model_ = new QStandardItemModel(this);
    list_ = new QListView(this);
    list_->setObjectName(QStringLiteral("SwitchboardPickerList"));
    list_->setModel(model_);
    list_->setItemDelegate(new ChoiceRowDelegate(list_));
    list_->setMouseTracking(true);
    list_->setEditTriggers(QAbstractItemView::NoEditTriggers);
    list_->setMinimumHeight(240);
    bodyLayout()->addWidget(list_, 1);
    empty_ = new QLabel(this);
    empty_->setObjectName(QStringLiteral("SwitchboardPickerEmpty"));
    empty_->setAlignment(Qt::AlignCenter);
    empty_->setWordWrap(true);
    bodyLayout()->addWidget(empty_, 1);

    connect(search_, &QLineEdit::textChanged, this, &SwitchboardPickerDialog::setSearch);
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
    retranslate();
}

void SwitchboardPickerDialog::retranslate()
{
    const AppLocalizations t = AppLocalizations::of(this);
    setTitle(t.defectPickNaamCode());
    search_->setPlaceholderText(t.defectPickerSearch());
    componentHeader_->setText(t.defectComponent());
    nameHeader_->setText(t.defectPickerNameHeader());
    const QString search = search_->text();
    empty_->setText(search.isEmpty()
                        ? t.defectPickerNoSwitchboards()
                        : t.defectPickerNoResultsFor() + QStringLiteral(" \"") + search + QStringLiteral("\"."));
}

std::optional<SwitchboardChoice> SwitchboardPickerDialog::pick(QWidget* parent,
                                                               const std::vector<SwitchboardChoice>& choices)
{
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
