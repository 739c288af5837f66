/*
 * Lets the user choose one finding from a library, narrowed by a group column, a description
 * column and a search field. The static functions filter and group plain data, while the dialog
 * holds one filter that clicks and typing change. Such a change ends in rebuild, which refills the
 * three models from the library and refreshes the texts. Entry rows carry their library index, so
 * a click leads back to the full record, which pick returns once the dialog is accepted.
 */
#include "app/screens/defects/constateringen_picker.h"

#include "app/l10n/app_localizations.h"
#include "app/models/classification.h"
#include "app/ui/icons.h"
#include "app/ui/input_bound.h"
#include "app/ui/next_answer.h"
#include "app/ui/theme.h"

#include <QApplication>
#include <QFont>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListView>
#include <QPainter>
#include <QStandardItemModel>
#include <QStyledItemDelegate>
#include <QTextLayout>

#include <algorithm>
#include <map>

namespace dovalek {

namespace {

constexpr int kBandHeight = 180;
// Holds the entry's library index. Header rows leave it unset, and the delegate and the click
// handler tell the two kinds of row apart by that alone.
constexpr int kEntryRole = Qt::UserRole + 1;
// An entry row's grey lines under its title (the finding's text).
constexpr int kPickerSubtitleRole = Qt::UserRole + 2;
constexpr int kPickerKwalificatieRole = Qt::UserRole + 3;

// An entry row: its dot, the description as title (medium weight) and the
// text in at most two grey lines ending in an ellipsis; a header row is drawn
// as the list draws it.
class ConstateringenPickerRowDelegate : public QStyledItemDelegate {
public:
    using QStyledItemDelegate::QStyledItemDelegate;

    static QFont titleFont(const QFont& base)
    {
        QFont f = base;
        f.setWeight(QFont::Medium);
        return f;
    }
    static QFont subtitleFont(const QFont& base)
    {
        QFont f = base;
        f.setPixelSize(12);
        return f;
    }
    static constexpr int padX = 12;
    static constexpr int padY = 8;
    static constexpr int dotSize = 12;
    static constexpr int dotGap = 12;

    // The subtitle's lines in `width`: at most two, the second cut with "…".
    static QStringList subtitleLines(const QString& text, const QFont& font, int width)
    {
        QStringList lines;
        if (text.isEmpty() || width <= 0)
            return lines;
        const QFontMetrics m(font);
        // QTextLayout breaks a line at a line separator, not at a newline. One character replaces
        // one, so positions found in the layout also fit the original text.
        QTextLayout layout(QString(text).replace(QLatin1Char('\n'), QChar::LineSeparator), font);
        layout.beginLayout();
        for (QTextLine line = layout.createLine(); line.isValid(); line = layout.createLine()) {
            // The width decides where the line ends, so it must be set before the line's length is
            // read or the next line is created.
            line.setLineWidth(width);
            if (lines.size() == 1) {
                // The rest of the text on the last line allowed, cut to fit.
                QString rest = text.mid(line.textStart());
                // What remains may span several paragraphs. Drawn as one line it needs spaces
                // where the breaks were, and elidedText adds the dots only when it is too wide.
                rest.replace(QLatin1Char('\n'), QLatin1Char(' '));
                lines << m.elidedText(rest, Qt::ElideRight, width);
                break;
            }
            // The line's length can include the space or break it ended on; trimming drops that.
            lines << text.mid(line.textStart(), line.textLength()).trimmed();
        }
        layout.endLayout();
        return lines;
    }

    void paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const override
    {
        if (!index.data(kEntryRole).isValid()) {
            QStyledItemDelegate::paint(painter, option, index);
            return;
        }
        QStyleOptionViewItem opt = option;
        initStyleOption(&opt, index);
        // With text and icon emptied, the style draws the row's background and selection state
        // without content, which is then painted on top.
        opt.text.clear();
        opt.icon = QIcon();
        const QWidget* widget = option.widget;
        QStyle* style = widget ? widget->style() : QApplication::style();
        style->drawControl(QStyle::CE_ItemViewItem, &opt, painter, widget);

        const ThemeColors& c = Theme::colors();
        const QRect r = option.rect.adjusted(padX, padY, -padX, -padY);
        painter->save();
        painter->setRenderHint(QPainter::Antialiasing);
        const QFont title = titleFont(option.font);
        const QFontMetrics tm(title);
        // Centres the dot on the title line: a title line of 17 px puts it 2.5 px down.
        const QRectF dotRect(r.left(), r.top() + (tm.height() - dotSize) / 2.0, dotSize, dotSize);
        painter->setPen(Qt::NoPen);
        painter->setBrush(
            ClassificationColors::kwalificatie().colorFor(index.data(kPickerKwalificatieRole).toString()));
        painter->drawEllipse(dotRect);
        const int textLeft = r.left() + dotSize + dotGap;
        const int textWidth = r.right() - textLeft;
        painter->setFont(title);
        painter->setPen(c.onSurface);
        painter->drawText(QRect(textLeft, r.top(), textWidth, tm.height()), Qt::AlignLeft | Qt::AlignVCenter,
                          tm.elidedText(index.data(Qt::DisplayRole).toString(), Qt::ElideRight, textWidth));
        const QFont sub = subtitleFont(option.font);
        const QFontMetrics sm(sub);
        painter->setFont(sub);
        painter->setPen(c.secondaryText);
        int y = r.top() + tm.height() + 2;
        for (const QString& line : subtitleLines(index.data(kPickerSubtitleRole).toString(), sub, textWidth)) {
            painter->drawText(QRect(textLeft, y, textWidth, sm.height()), Qt::AlignLeft | Qt::AlignVCenter, line);
            y += sm.height();
        }
        painter->restore();
    }

    // Has to mirror paint's vertical layout: padding, title, then a 2 px gap and the subtitle
    // lines if there are any. A 17 px title with two 15 px lines gives 16 + 17 + 2 + 30 = 65 px;
    // without a text it is 33 px.
    QSize sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const override
    {
        if (!index.data(kEntryRole).isValid())
            return QStyledItemDelegate::sizeHint(option, index);
        // The option may come without a width; then the view's width, or 400 without a view,
        // decides how the text wraps. At 400 the text gets 400 - 24 - 12 - 12 = 352 px.
        const int width = option.rect.width() > 0 ? option.rect.width() : option.widget ? option.widget->width() : 400;
        const int textWidth = width - 2 * padX - dotSize - dotGap;
        const QFontMetrics tm(titleFont(option.font));
        const QFontMetrics sm(subtitleFont(option.font));
        const auto lines = subtitleLines(index.data(kPickerSubtitleRole).toString(), subtitleFont(option.font),
                                         textWidth);
        const int height = 2 * padY + tm.height() + (lines.isEmpty() ? 0 : 2 + int(lines.size()) * sm.height());
        return {width, height};
    }
};

// One hook shared by setNextAnswer and pick, created on first use. The result of take says whether
// an answer is waiting, and the optional inside it which entry, with nothing for a closed dialog.
NextAnswer<std::optional<int>, int>& constateringenPickerAnswer()
{
    static NextAnswer<std::optional<int>, int> hook;
    return hook;
}

// Character-code order, as the library's groups are shown.
void sortByCode(QStringList& list)
{
    // The comparison is case-sensitive, so "Z" comes before "a". It matches the order of the map
    // in rows, which keeps the group column and the list's headers in the same sequence.
    std::sort(list.begin(), list.end(), [](const QString& a, const QString& b) { return a.compare(b) < 0; });
}

// The fonts of the picker's rows: a choice in its box, a group's header row.
QFont choiceFont(bool chosen)
{
    QFont f;
    f.setPixelSize(13);
    f.setWeight(chosen ? QFont::DemiBold : QFont::Normal);
    return f;
}

QFont groupHeaderFont()
{
    QFont f;
    f.setPixelSize(12);
    f.setWeight(QFont::Bold);
    return f;
}

// Refills one column. Clearing the model also drops the view's selection, so the chosen text is
// marked by its heavier font and its background instead.
void fillChoices(QStandardItemModel* model, const QStringList& items, const std::optional<QString>& chosen)
{
    model->clear();
    for (const QString& text : items) {
        auto* item = new QStandardItem(text);
        item->setEditable(false);
        const bool isChosen = chosen && *chosen == text;
        item->setFont(choiceFont(isChosen));
        if (isChosen)
            item->setBackground(Theme::colors().primaryContainer);
        model->appendRow(item);
    }
}

} // namespace

QString ConstateringenPicker::groupOf(const RapportConstatering& entry)
{
    // An entry that really has "—" as its group falls together with the entries that have none.
    return entry.groep.isEmpty() ? QStringLiteral("—") : entry.groep;
}

QStringList ConstateringenPicker::groups(const std::vector<RapportConstatering>& library)
{
    QStringList out;
    for (const RapportConstatering& e : library) {
        const QString g = groupOf(e);
        if (!out.contains(g))
            out << g;
    }
    sortByCode(out);
    return out;
}

QStringList ConstateringenPicker::descriptions(const std::vector<RapportConstatering>& library, const QString& group)
{
    QStringList out;
    for (const RapportConstatering& e : library) {
        // Entries without a description are left out of this column, but they still appear in the
        // list as long as no description is chosen.
        if (groupOf(e) == group && !e.beschrijving.isEmpty() && !out.contains(e.beschrijving))
            out << e.beschrijving;
    }
    sortByCode(out);
    return out;
}

// The group, the description and the search must all pass, while the search needs a hit in just
// one of the three texts, ignoring case. An unset group or description and an empty search let
// everything through.
std::vector<int> ConstateringenPicker::filtered(const std::vector<RapportConstatering>& library, const Filter& filter)
{
    const QString needle = filter.search.toLower();
    std::vector<int> out;
    for (int i = 0; i < int(library.size()); ++i) {
        const RapportConstatering& e = library[std::size_t(i)];
        if (filter.group && groupOf(e) != *filter.group)
            continue;
        if (filter.description && e.beschrijving != *filter.description)
            continue;
        // The search looks at the stored group, not at the "—" from groupOf, so typing a dash does
        // not find entries for lacking a group.
        if (!needle.isEmpty() && !e.groep.toLower().contains(needle) && !e.beschrijving.toLower().contains(needle)
            && !e.tekst.toLower().contains(needle))
            continue;
        out.push_back(i);
    }
    return out;
}

// Entries 0, 1 and 2 in groups B, A and B give header A, entry 1, header B, entry 0, entry 2. A
// group with no entry in the list gets no header. The indices are used unchecked and must be valid
// for this library.
std::vector<ConstateringenPicker::Row> ConstateringenPicker::rows(const std::vector<RapportConstatering>& library,
                                                                  const std::vector<int>& entries)
{
    std::map<QString, std::vector<int>> byGroup; // QString's operator< compares character codes
    for (const int i : entries)
        byGroup[groupOf(library[std::size_t(i)])].push_back(i);
    std::vector<Row> out;
    for (const auto& [group, members] : byGroup) {
        out.push_back({true, group, -1});
        for (const int i : members)
            out.push_back({false, group, i});
    }
    return out;
}

ConstateringenPicker::ConstateringenPicker(QWidget* parent, std::vector<RapportConstatering> library)
    : DialogFrame(parent, true)
    , library_(std::move(library))
{
    setObjectName(QStringLiteral("ConstateringenPicker"));
    search_ = new QLineEdit(this);
    boundInput(search_, InputBound::kSearch);
    search_->setObjectName(QStringLiteral("ConstateringenSearch"));
    search_->addAction(Icons::icon(IconKind::Search, {}, 18), QLineEdit::LeadingPosition);
    bodyLayout()->addWidget(search_);

    auto* band = new QWidget(this);
    band->setFixedHeight(kBandHeight);
    auto* grid = new QGridLayout(band);
    grid->setContentsMargins(0, 0, 0, 0);
    grid->setHorizontalSpacing(8);
    // Builds one column and hands its widgets and model back through the reference parameters,
    // which is how the members get set by the two calls below.
    auto column = [&](int col, const QString& name, const QString& emptyName, QLabel*& title, QListView*& list,
                      QStandardItemModel*& model, QLabel*& empty) {
        title = new QLabel(band);
        title->setObjectName(QStringLiteral("PickerColumnTitle"));
        title->setProperty("pickerColumnTitle", true);
        model = new QStandardItemModel(this);
        list = new QListView(band);
        list->setObjectName(name);
        list->setProperty("pickerColumnList", true);
        list->setModel(model);
        list->setEditTriggers(QAbstractItemView::NoEditTriggers);
        empty = new QLabel(band);
        empty->setObjectName(emptyName);
        empty->setProperty("pickerColumnEmpty", true);
        empty->setAlignment(Qt::AlignCenter);
        empty->setWordWrap(true);
        grid->addWidget(title, 0, col);
        grid->addWidget(list, 1, col);
        // The empty text shares the list's cell; rebuild shows exactly one of the two.
        grid->addWidget(empty, 1, col);
    };
    column(0, QStringLiteral("GroupList"), QStringLiteral("GroupListEmpty"), groupTitle_, groupList_, groupModel_,
           groupEmpty_);
    column(1, QStringLiteral("DescriptionList"), QStringLiteral("DescriptionListEmpty"), descriptionTitle_,
           descriptionList_, descriptionModel_, descriptionEmpty_);
    grid->setRowStretch(1, 1);
    // Two equal columns, whichever shows a list and whichever only its empty text.
    grid->setColumnStretch(0, 1);
    grid->setColumnStretch(1, 1);
    bodyLayout()->addWidget(band);

    model_ = new QStandardItemModel(this);
    list_ = new QListView(this);
    list_->setObjectName(QStringLiteral("ConstateringenList"));
    list_->setModel(model_);
    list_->setEditTriggers(QAbstractItemView::NoEditTriggers);
    // A view does not own its delegate, so the list is made its parent and deletes it.
    list_->setItemDelegate(new ConstateringenPickerRowDelegate(list_));
    // Rows are as high as their texts at the list's width.
    list_->setResizeMode(QListView::Adjust);
    list_->setUniformItemSizes(false);
    list_->setMinimumHeight(220);
    bodyLayout()->addWidget(list_, 1);
    empty_ = new QLabel(this);
    empty_->setObjectName(QStringLiteral("ConstateringenEmpty"));
    empty_->setAlignment(Qt::AlignCenter);
    bodyLayout()->addWidget(empty_, 1);

    connect(search_, &QLineEdit::textChanged, this, &ConstateringenPicker::setSearch);
    // selectGroup ends in a rebuild that clears the model this index points into, so the text is
    // taken out before the call. The description list works the same way.
    connect(groupList_, &QListView::clicked, this,
            [this](const QModelIndex& index) { selectGroup(index.data().toString()); });
    connect(descriptionList_, &QListView::clicked, this,
            [this](const QModelIndex& index) { selectDescription(index.data().toString()); });
    // Serves both clicks and keyboard activation. The entry index refers to the dialog's own copy
    // of the library, and chosen_ is set before accept because pick reads it once the dialog has
    // closed.
    auto choose = [this](const QModelIndex& index) {
        const int entry = index.data(kEntryRole).isValid() ? index.data(kEntryRole).toInt() : -1;
        if (entry < 0)
            return; // a group header
        chosen_ = library_[std::size_t(entry)];
        accept();
    };
    connect(list_, &QListView::clicked, this, choose);
    connect(list_, &QListView::activated, this, choose);
    setRelativeWidth(0.7, 360, 900);
    // Fills the models and sets the texts through the widgets created above, so it has to come
    // after them.
    rebuild();
    search_->setFocus();
}

void ConstateringenPicker::selectGroup(const QString& group)
{
    if (filter_.group == group)
        filter_.group.reset();
    else
        filter_.group = group;
    // A description was picked from the old group's column; if it stayed set, it could leave the
    // list empty under the new group.
    filter_.description.reset();
    rebuild();
}

void ConstateringenPicker::selectDescription(const QString& description)
{
    if (filter_.description == description)
        filter_.description.reset();
    else
        filter_.description = description;
    rebuild();
}

void ConstateringenPicker::setSearch(const QString& text)
{
    // When the user types, the field already holds the text and this is skipped. When called from
    // code, setText emits textChanged, which comes back here with the field's own text and so goes
    // no deeper.
    if (search_->text() != text)
        search_->setText(text);
    filter_.search = text;
    rebuild();
}

void ConstateringenPicker::rebuild()
{
    // Both columns come from the whole library and not from the search result, so typing does not
    // remove choices from them. Only an empty library leaves the group column empty, since groupOf
    // never returns an empty text.
    const QStringList groupItems = groups(library_);
    const QStringList descriptionItems = filter_.group ? descriptions(library_, *filter_.group) : QStringList();
    fillChoices(groupModel_, groupItems, filter_.group);
    fillChoices(descriptionModel_, descriptionItems, filter_.description);
    groupList_->setVisible(!groupItems.isEmpty());
    groupEmpty_->setVisible(groupItems.isEmpty());
    descriptionList_->setVisible(!descriptionItems.isEmpty());
    descriptionEmpty_->setVisible(descriptionItems.isEmpty());

    rows_ = rows(library_, filtered(library_, filter_));
    model_->clear();
    const ThemeColors& c = Theme::colors();
    for (const Row& row : rows_) {
        QStandardItem* item = nullptr;
        if (row.header) {
            item = new QStandardItem(row.group);
            item->setFont(groupHeaderFont());
            item->setForeground(c.secondaryText);
            item->setBackground(c.surfaceVariant);
            // The header stays enabled, so a click on it still reaches the handler, which ignores
            // rows without an entry index.
            item->setSelectable(false);
        } else {
            const RapportConstatering& e = library_[std::size_t(row.entry)];
            item = new QStandardItem(e.beschrijving);
            item->setData(e.tekst, kPickerSubtitleRole);
            item->setData(e.kwalificatie, kPickerKwalificatieRole);
            item->setToolTip(e.tekst);
            item->setData(row.entry, kEntryRole);
        }
        item->setEditable(false);
        model_->appendRow(item);
    }
    list_->setVisible(!rows_.empty());
    empty_->setVisible(rows_.empty());
    // Two of the empty texts depend on the filter, so the texts are set again after each change to
    // it.
    retranslate();
}

void ConstateringenPicker::retranslate()
{
    const AppLocalizations t = AppLocalizations::of(this);
    setTitle(t.defectPickerFindingsTitle());
    search_->setPlaceholderText(t.defectPickerSearch());
    groupTitle_->setText(t.defectPickerGroup());
    descriptionTitle_->setText(t.defectPickerDescriptions());
    groupEmpty_->setText(t.defectPickerNoResults());
    // Without a chosen group the column asks for one; with a group that has no descriptions it
    // says so.
    descriptionEmpty_->setText(filter_.group ? t.defectPickerNoDescriptions() : t.defectPickerChooseGroup());
    empty_->setText(t.defectPickerNoResultsFor() + QStringLiteral(" \"") + filter_.search + QStringLiteral("\"."));
}

std::optional<RapportConstatering> ConstateringenPicker::pick(QWidget* parent,
                                                              const std::vector<RapportConstatering>& library)
{
    // A waiting answer replaces the dialog. For a library of 3, answers 0 to 2 return that entry,
    // while nothing, -1 or 3 counts as closed without a choice.
    if (auto answer = constateringenPickerAnswer().take(int(library.size()))) {
        if (!*answer || **answer < 0 || **answer >= int(library.size()))
            return std::nullopt;
        return library[std::size_t(**answer)];
    }
    ConstateringenPicker dialog(parent, library);
    if (dialog.exec() != QDialog::Accepted)
        return std::nullopt;
    return dialog.chosen_;
}

void ConstateringenPicker::setNextAnswer(std::optional<int> index)
{
    constateringenPickerAnswer().set(std::move(index));
}

} // namespace dovalek
