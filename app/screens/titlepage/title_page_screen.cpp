/*
 * Edits the title page of one inspection through a live preview, a position and size row for each
 * block, and fields for texts, dates, colours and the photo. The binder's draft is the centre:
 * controls write into it, and its edited signal runs showDraft, which copies it back into the
 * preview, the rows and the switches. Layout, colour, photo and date changes are saved at once,
 * while typed text is left to the binder. A load refreshes the draft and also brings the company's
 * logos and the address name, which the preview shows but this page does not edit.
 */
#include "app/screens/titlepage/title_page_screen.h"

#include "app/db/database_service.h"
#include "app/forms/form_column.h"
#include "app/l10n/app_localizations.h"
#include "app/screens/entry_points.h"
#include "app/ui/app_bar.h"
#include "app/ui/db_queue.h"
#include "app/ui/icons.h"
#include "app/ui/snack_messenger.h"
#include "app/ui/theme.h"
#include "app/widgets/date_picker_dialog.h"
#include "app/widgets/photo_slot.h"
#include "app/widgets/position_size_row.h"
#include "app/widgets/section_card.h"
#include "app/widgets/segmented_selector.h"
#include "app/widgets/text_field.h"
#include "app/widgets/title_page_preview.h"
#include "app/widgets/toggle_switch.h"

#include <QBoxLayout>
#include <QDate>
#include <QEvent>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

#include <algorithm>

namespace dovalek {

namespace {

using Text = QString (AppLocalizations::*)() const;

// The rows under the preview, in the order an inspector reads the page.
struct RowEntry {
    TitleBlock block;
    // Becomes the object name of the row's widget.
    const char* name;
    // A member function instead of a text, so retranslate can ask for the label again in the
    // current language.
    Text label;
};
using L = AppLocalizations;
// Each block needs one entry here: the constructor makes the rows from this table, and showDraft
// later expects a row for each block in kAllBlocks.
const RowEntry kRows[] = {
    {TitleBlock::Title, "title_layout", &L::positionRowTitle},
    {TitleBlock::Subtitle, "subtitle_layout", &L::positionRowSubtitle},
    {TitleBlock::Photo, "photo_layout", &L::positionRowPhoto},
    {TitleBlock::Date, "date_layout", &L::positionRowDate},
    {TitleBlock::Code, "code_layout", &L::positionRowCode},
    {TitleBlock::Project, "project_layout", &L::positionRowProject},
    {TitleBlock::AddressName, "address_name_layout", &L::positionRowAddress},
    {TitleBlock::Logo, "logo_layout", &L::positionRowCertification},
};

// The same eight blocks as in kRows. The order differs, which does no harm because the loops over
// this list treat each block on its own. A new block has to be added to both lists.
constexpr TitleBlock kAllBlocks[] = {TitleBlock::Title,       TitleBlock::Subtitle, TitleBlock::Date,
                                     TitleBlock::Code,        TitleBlock::Project,  TitleBlock::Photo,
                                     TitleBlock::AddressName, TitleBlock::Logo};

// A colour row: its label at the left, "Zwart" and "Wit" at the right.
QBoxLayout* colorRow(QWidget* parent, const QString& name, QLabel*& label, SegmentedSelector*& selector)
{
    // The layout is returned, not the widget, because fitRightColumn turns its direction later;
    // callers reach the widget through parentWidget(). The label and the selector come back
    // through the reference parameters.
    auto* row = new QWidget(parent);
    auto* layout = new QBoxLayout(QBoxLayout::LeftToRight, row);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(8);
    label = new QLabel(row);
    label->setObjectName(QStringLiteral("TextColorLabel"));
    label->setProperty("textColorLabel", true);
    label->setWordWrap(true);
    layout->addWidget(label, 1);
    selector = new SegmentedSelector(row);
    selector->setObjectName(name);
    // The order is fixed: index 0 stands for black and index 1 for white wherever the selectors
    // are read or set. The texts follow in retranslate.
    selector->addSegment(QString(), IconKind::DotFilled);
    selector->addSegment(QString(), IconKind::DotOpen);
    layout->addWidget(selector, 0, Qt::AlignRight | Qt::AlignVCenter);
    return layout;
}

} // namespace

// Dates are kept as text in this form, so 5 March 2024 is 05-03-2024 in the record and in the
// field alike. Both read and pickDate use it.
QString TitlePageScreen::dateText(const QDate& date)
{
    return date.toString(QStringLiteral("dd-MM-yyyy"));
}

TitlePageScreen::Data TitlePageScreen::read(DatabaseService& db, std::int64_t inspectionId, bool opening)
{
    Data data;
    data.page = db.getOrCreateTitlePage(inspectionId);
    // A page without a date is dated today, each time it opens: a cleared date
    // comes back at the next visit, never while the page is still open.
    if (opening && data.page.inspectionDate.isEmpty()) {
        TitlePage dated = data.page;
        dated.inspectionDate = dateText(QDate::currentDate());
        db.saveChanges(data.page, dated);
        // The dated record is passed on, so the binder starts from what was just stored and
        // today's date does not look like an edit still to be saved.
        data.page = dated;
    }
    data.company = db.getCompanyDetails();
    data.general = db.getGeneralData(inspectionId);
    return data;
}

// Builds the whole form with empty texts. Then retranslate must run after the last widget is made,
// because it also calls showDraft and fitRightColumn, which touch the rows, the selectors and the
// labels. The first load starts last, since its result goes into these widgets.
TitlePageScreen::TitlePageScreen(std::int64_t inspectionId, QWidget* parent)
    : FormPage(parent)
    , inspectionId_(inspectionId)
    , binder_(this)
{
    setBinder(&binder_);
    setObjectName(QStringLiteral("TitlePageScreen"));
    form_ = new FormColumn;
    QWidget* column = form_->columnWidget();

    preview_ = form_->addField(new TitlePagePreview(column));
    connect(preview_, &TitlePagePreview::layoutChanged, this, &TitlePageScreen::layoutFromPreview);
    // The lock is flipped in the draft, not in the preview; showDraft then gives the new state to
    // the preview and to the rows together.
    connect(preview_, &TitlePagePreview::lockToggled, this,
            [this] { editNow([](TitlePage& p) { p.layoutLocked = !p.layoutLocked; }); });

    rowsSection_ = form_->addField(new SectionCard(QString(), column));
    for (const RowEntry& entry : kRows) {
        auto* row = new PositionSizeRow(QString(), rowsSection_);
        row->setObjectName(QLatin1String(entry.name));
        const TitleBlock block = entry.block;
        // A row stores only its own block, so changing one position leaves the other blocks of the
        // draft as they are.
        connect(row, &PositionSizeRow::changed, this,
                [this, block](const LayoutBlock& values) { editNow([&](TitlePage& p) { values.storeIn(p, block); }); });
        rowsSection_->contentLayout()->addWidget(row);
        // Rows are kept by the value of their block, not by their place on screen, so kRows can be
        // put in another order without breaking the lookup.
        rows_[static_cast<std::size_t>(block)] = row;
    }
    rowsSection_->setExpanded(false);

    auto* buttons = new QWidget(column);
    auto* buttonRow = new QHBoxLayout(buttons);
    buttonRow->setContentsMargins(0, 0, 0, 0);
    buttonRow->addStretch(1);
    fromCompany_ = new QPushButton(buttons);
    fromCompany_->setObjectName(QStringLiteral("LayoutFromCompany"));
    fromCompany_->setProperty("flat", true);
    fromCompany_->setIcon(Icons::icon(IconKind::Download, Theme::colors().primary, 18));
    connect(fromCompany_, &QPushButton::clicked, this, &TitlePageScreen::takeDefaultLayout);
    buttonRow->addWidget(fromCompany_);
    asDefault_ = new QPushButton(buttons);
    asDefault_->setObjectName(QStringLiteral("LayoutAsDefault"));
    asDefault_->setProperty("flat", true);
    asDefault_->setIcon(Icons::icon(IconKind::Save, Theme::colors().primary, 18));
    connect(asDefault_, &QPushButton::clicked, this, &TitlePageScreen::saveLayoutAsDefault);
    buttonRow->addWidget(asDefault_);
    form_->addField(buttons);

    title_ = form_->addField(new TextField(QString(), column));
    binder_.text(title_, QStringLiteral("title"), &TitlePage::title);
    subtitle_ = form_->addField(new TextField(QString(), column));
    binder_.text(subtitle_, QStringLiteral("subtitle"), &TitlePage::subtitle);

    photo_ = new PhotoSlot(QString(), column);
    photo_->setAspectRatio(4.0 / 3.0);
    photo_->setFit(PhotoSlot::Fit::Cover);
    photo_->setRemovable(false);
    binder_.photo(photo_, QStringLiteral("photo_path"), &TitlePage::photoPath);
    // Qt calls slots in the order they were connected. This stands after binder_.photo so that
    // whatever the binder connects to the slot there runs before the save.
    connect(photo_, &PhotoSlot::photoChosen, this, [this] { binder_.save(); });

    right_ = new QWidget(column);
    QWidget* right = right_;
    // The column is watched rather than the page, because its own width decides whether the dates
    // and the colour rows fit side by side.
    right->installEventFilter(this);
    auto* rightLayout = new QVBoxLayout(right);
    rightLayout->setContentsMargins(0, 0, 0, 0);
    rightLayout->setSpacing(8);
    auto* dates = new QWidget(right);
    auto* dateRow = new QBoxLayout(QBoxLayout::LeftToRight, dates);
    dateRow_ = dateRow;
    dateRow->setContentsMargins(0, 0, 0, 0);
    dateRow->setSpacing(8);
    TextField::Options dateOptions;
    // The user cannot type here: a tap opens the date picker, and clearing is the other way to
    // change the text. That keeps free text out of the date columns.
    dateOptions.readOnly = true;
    dateOptions.clearable = true;
    date_ = new TextField(QString(), dateOptions, dates);
    dateEnd_ = new TextField(QString(), dateOptions, dates);
    for (TextField* field : {date_, dateEnd_}) {
        QSizePolicy policy = field->sizePolicy();
        // With this policy the fields' size hints no longer count, so the equal stretch gives each
        // half of the row and the pair does not keep the column wide. Without it the column might
        // never get narrow enough for fitRightColumn to put them under each other.
        policy.setHorizontalPolicy(QSizePolicy::Ignored);
        field->setSizePolicy(policy);
        dateRow->addWidget(field, 1);
    }
    binder_.text(date_, QStringLiteral("inspection_date"), &TitlePage::inspectionDate);
    binder_.text(dateEnd_, QStringLiteral("inspection_date_end"), &TitlePage::inspectionDateEnd);
    connect(date_, &TextField::tapped, this, [this] { pickDate(date_, &TitlePage::inspectionDate); });
    connect(dateEnd_, &TextField::tapped, this, [this] { pickDate(dateEnd_, &TitlePage::inspectionDateEnd); });
    // A date is one decision, not typing: it is stored at once, picked or cleared.
    for (TextField* field : {date_, dateEnd_})
        connect(field, &TextField::cleared, this, [this] { binder_.save(); });
    rightLayout->addWidget(dates);
    colorRows_[0] = colorRow(right, QStringLiteral("date_color_white"), dateColorLabel_, dateColor_);
    rightLayout->addWidget(colorRows_[0]->parentWidget());
    code_ = new TextField(QString(), right);
    binder_.text(code_, QStringLiteral("identification_code"), &TitlePage::identificationCode);
    rightLayout->addWidget(code_);
    colorRows_[1] = colorRow(right, QStringLiteral("code_color_white"), codeColorLabel_, codeColor_);
    rightLayout->addWidget(colorRows_[1]->parentWidget());
    project_ = new TextField(QString(), right);
    binder_.text(project_, QStringLiteral("project_number"), &TitlePage::projectNumber);
    rightLayout->addWidget(project_);
    colorRows_[2] = colorRow(right, QStringLiteral("project_color_white"), projectColorLabel_, projectColor_);
    rightLayout->addWidget(colorRows_[2]->parentWidget());
    rightLayout->addStretch(1);
    form_->addRow({photo_, right});

    // The member pointer tells the shared handler which flag belongs to the selector. Choosing
    // index 1 in the code row sets codeColorWhite to true, and index 0 sets it to false.
    const std::pair<SegmentedSelector*, bool TitlePage::*> colours[] = {
        {dateColor_, &TitlePage::dateColorWhite},
        {codeColor_, &TitlePage::codeColorWhite},
        {projectColor_, &TitlePage::projectColorWhite},
    };
    for (const auto& [selector, member] : colours)
        connect(selector, &SegmentedSelector::currentChanged, this,
                [this, member](int index) { editNow([&](TitlePage& p) { p.*member = index == 1; }); });

    certification_ = form_->addWidget(new ToggleSwitch(column));
    certification_->setObjectName(QStringLiteral("show_scios_logo"));
    // Stays hidden until apply has found the logo's file, so the choice is not offered before the
    // first load.
    certification_->hide();
    connect(certification_, &ToggleSwitch::clicked, this,
            [this](bool on) { editNow([on](TitlePage& p) { p.showSciosLogo = on; }); });

    next_ = new QPushButton(column);
    next_->setObjectName(QStringLiteral("NextButton"));
    next_->setProperty("raised", true);
    connect(next_, &QPushButton::clicked, this, &TitlePageScreen::next);
    form_->addField(next_);
    form_->addStretch();

    // The preview and the colour label follow every edit of the draft.
    connect(&binder_, &FormBinderBase::edited, this, &TitlePageScreen::showDraft);

    setContent(form_);
    // A function instead of a text, so the message is in the language in use when a load fails.
    setLoadErrorText([this](const QString& error) { return AppLocalizations::of(this).titlePageLoadFailed() + error; });
    retranslate();
    reload();
}

void TitlePageScreen::retranslate()
{
    const auto t = AppLocalizations::of(this);
    appBar()->setTitle(t.titlePageTitle());
    rowsSection_->setTitle(t.positionRowsSection());
    for (const RowEntry& entry : kRows)
        rows_[static_cast<std::size_t>(entry.block)]->setLabel((t.*entry.label)());
    fromCompany_->setText(t.titlePageLayoutFromCompany());
    asDefault_->setText(t.titlePageLayoutAsDefault());
    title_->setLabel(t.titleLabel());
    subtitle_->setLabel(t.reportSubtitle());
    photo_->setLabel(t.addPhoto());
    date_->setLabel(t.inspectionDate());
    dateEnd_->setLabel(t.inspectionDateEnd());
    code_->setLabel(t.identificationCode());
    project_->setLabel(t.projectNumber());
    codeColorLabel_->setText(t.titlePageColorCode());
    projectColorLabel_->setText(t.titlePageColorProject());
    for (SegmentedSelector* selector : {dateColor_, codeColor_, projectColor_}) {
        selector->setSegmentText(0, t.titlePageBlack());
        selector->setSegmentText(1, t.titlePageWhite());
    }
    certification_->setText(t.titlePageShowCertification());
    next_->setText(t.next());
    // The label of the date colour is not among the texts above: it depends on the draft, and
    // showDraft chooses it.
    showDraft();
    fitRightColumn();
}

bool TitlePageScreen::eventFilter(QObject* watched, QEvent* event)
{
    // Only a new size of the right column matters here. The event still goes on to the base class,
    // so nothing is swallowed.
    if (watched == right_ && event->type() == QEvent::Resize)
        fitRightColumn();
    return DataPage::eventFilter(watched, event);
}

void TitlePageScreen::fitRightColumn()
{
    // Two dates side by side only while each keeps its whole resting label
    // ("Inspection Date Until"), and a label beside its selector only while
    // both fit: else they stand one under the other.
    const int width = right_->width();
    // Both fields get the same width, so the wider label counts twice. With labels of 90 and 130
    // and a spacing of 8 the row needs 2 * 130 + 8 = 268: at 268 the dates stand side by side, at
    // 267 under each other.
    const int twoDates = 2 * std::max(date_->labelWidth(), dateEnd_->labelWidth()) + dateRow_->spacing();
    dateRow_->setDirection(width >= twoDates ? QBoxLayout::LeftToRight : QBoxLayout::TopToBottom);
    // The order must match colorRows_, which the constructor fills with date, code and project;
    // the loop below pairs them by index.
    const std::pair<QLabel*, SegmentedSelector*> rows[] = {
        {dateColorLabel_, dateColor_}, {codeColorLabel_, codeColor_}, {projectColorLabel_, projectColor_}};
    for (std::size_t i = 0; i < colorRows_.size(); ++i) {
        const auto [label, selector] = rows[i];
        // The label may wrap, so its text is measured as one line instead of asking for its size
        // hint. A text of 100, a spacing of 8 and a selector of 140 need 248.
        const int needed = label->fontMetrics().horizontalAdvance(label->text()) + colorRows_[i]->spacing()
                           + selector->sizeHint().width();
        colorRows_[i]->setDirection(width >= needed ? QBoxLayout::LeftToRight : QBoxLayout::TopToBottom);
    }
}

void TitlePageScreen::reload()
{
    // The flag is read when the load is asked for. It stays unset until a load succeeds, so a
    // retry after a failed first load still counts as opening the page and can still fill in
    // today's date.
    load([id = inspectionId_, opening = !opened_] { return read(DatabaseService::instance(), id, opening); },
         [this](Data data) {
             opened_ = true;
             apply(std::move(data));
         });
}

void TitlePageScreen::apply(Data data)
{
    company_ = std::move(data.company);
    general_ = std::move(data.general);
    // Has to come before showDraft at the end, which reads the draft and not the loaded data.
    binder_.refresh(data.page);

    const TitlePage& page = data.page;
    const std::optional<QString> companyBackground = company_ ? company_->logoTitelpaginaPath : std::nullopt;
    // The page's own background goes first. A missing path and an empty one both fall back to the
    // company's, and without company details there is none.
    preview_->setBackgroundLogo(page.logoTitelpaginaPath && !page.logoTitelpaginaPath->isEmpty()
                                    ? page.logoTitelpaginaPath
                                    : companyBackground);
    const std::optional<QString> certification = company_ ? company_->logoSciosPath : std::nullopt;
    preview_->setCertificationLogo(certification);
    preview_->setAddressName(general_ ? general_->inspectionAddressName : QString());
    // Whether the certification logo can be printed at all: looked up once per
    // load, never while painting.
    const bool logoExists = certification && !certification->isEmpty() && QFileInfo::exists(*certification);
    // Only the switch disappears when the file is not there; the stored choice in showSciosLogo is
    // left as it is.
    certification_->setVisible(logoExists);
    showDraft();
}

// Runs after each edit, after a load and at a change of language. It must only read the draft: an
// edit made from here would raise the edited signal and lead back into this method. The text, date
// and photo fields are left out because the binder is tied to them directly.
void TitlePageScreen::showDraft()
{
    const TitlePage& d = binder_.draft();
    preview_->setPage(d);
    preview_->setTitleText(d.title);
    preview_->setSubtitleText(d.subtitle);
    preview_->setLocked(d.layoutLocked);
    for (const TitleBlock block : kAllBlocks) {
        PositionSizeRow* r = row(block);
        r->setBlock(LayoutBlock::of(d, block));
        r->setLocked(d.layoutLocked);
    }
    dateColor_->setCurrentIndex(d.dateColorWhite ? 1 : 0);
    codeColor_->setCurrentIndex(d.codeColorWhite ? 1 : 0);
    projectColor_->setCurrentIndex(d.projectColorWhite ? 1 : 0);
    certification_->setChecked(d.showSciosLogo);
    const auto t = AppLocalizations::of(this);
    // With an end date filled in, the label speaks of a period instead of a single date.
    dateColorLabel_->setText(d.inspectionDateEnd.isEmpty() ? t.titlePageColorDate() : t.titlePageColorPeriod());
    // The label just set can be longer or shorter than the one before, so the column is fitted
    // again even though its size did not change.
    fitRightColumn();
}

// For changes that are one decision, such as a switch or a moved block. The edit comes first
// because the save stores the draft. Some callers pass functions that refer to their own local
// variables, so the change has to be applied before this returns and must not be kept for later.
void TitlePageScreen::editNow(const std::function<void(TitlePage&)>& change)
{
    binder_.edit(change);
    binder_.save();
}

void TitlePageScreen::layoutFromPreview(const TitlePage& page)
{
    // Only the blocks the gesture changed: the rest of the draft may be newer
    // than the record the preview was given.
    const TitlePage given = preview_->page();
    editNow([&](TitlePage& p) {
        for (const TitleBlock block : kAllBlocks) {
            const LayoutBlock moved = LayoutBlock::of(page, block);
            // Moving the logo makes only the logo's block differ, so only that one is written. A
            // title typed in the meantime is not part of a block comparison that failed, and stays
            // in the draft.
            if (!(moved == LayoutBlock::of(given, block)))
                moved.storeIn(p, block);
        }
    });
}

void TitlePageScreen::pickDate(TextField* field, QString TitlePage::*member)
{
    const std::optional<QDate> picked = DatePickerDialog::pick(this, QDate(), QDate(2020, 1, 1), QDate(2030, 1, 1));
    // Without a choice the field and the draft stay as they were. Emptying a date goes through the
    // field's cleared signal instead.
    if (!picked)
        return;
    const QString text = dateText(*picked);
    // The field is set here because showDraft does not write the date fields. The draft gets the
    // same text through the member pointer, which selects the start or the end date.
    field->setText(text);
    binder_.edit([&](TitlePage& p) { p.*member = text; });
    binder_.save();
}

void TitlePageScreen::takeDefaultLayout()
{
    DbQueue::of(this).run(
        this, [] { return DatabaseService::instance().getTitlePageLayoutDefaults(); },
        [this](std::optional<TitlePageLayout> layout) {
            const auto t = AppLocalizations::of(this);
            SnackMessage message(layout ? t.titlePageLayoutTakenOver() : t.titlePageNoDefaultLayout());
            message.duration = SnackMessage::short2s;
            // With no default stored, the notice is all that happens and the draft stays
            // untouched.
            if (!layout)
                return showSnack(message);
            // The save has to be asked for before afterSaves is called below, so that the message
            // waits for this very change.
            editNow([&](TitlePage& p) { p = withLayout(p, *layout); });
            // Said once the layout is stored; a failed write shows its own message.
            binder_.afterSaves([this, message](bool ok) {
                if (ok)
                    showSnack(message);
            });
        },
        [this](const QString& error) { showError(AppLocalizations::of(this).titlePageActionFailed() + error); });
}

void TitlePageScreen::saveLayoutAsDefault()
{
    // The draft is copied at the click, edits not yet saved included. Later typing does not change
    // what is stored as the default, and the queued function does not need the page. The page's
    // own record is not written here.
    DbQueue::of(this).run(
        this, [page = binder_.draft()] { DatabaseService::instance().saveTitlePageLayoutDefaults(page); },
        [this] {
            SnackMessage message(AppLocalizations::of(this).titlePageLayoutSaved());
            message.duration = SnackMessage::short2s;
            showSnack(message);
        },
        [this](const QString& error) { showError(AppLocalizations::of(this).titlePageActionFailed() + error); });
}

void TitlePageScreen::next()
{
    // The queue runs the save before the next page's read.
    binder_.save();
    // The next page opens without waiting for the outcome of the save.
    EntryPoints::instance().openPage(this, PageEntry::GeneralData, inspectionId_, FocusIntent::now());
}

} // namespace dovalek
