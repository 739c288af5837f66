/*
 * Shows and edits the technical details of one inspection: mains connection, building, scope,
 * sampling lines, assumptions and methods. read() collects a plain Data value in a load job, and
 * apply() puts it into the widgets; single fields go through the binder, while the sampling table
 * is rebuilt from data_. The building values can also come from a lookup by address, which runs as
 * a separate job and writes its result into the same fields and record. Texts are set in
 * retranslate() from stored pairs of widget and text function, so widgets are built with empty
 * labels.
 */
#include "app/screens/content/inspection_details_page.h"

#include "app/db/database_service.h"
#include "app/forms/form_column.h"
#include "app/l10n/app_localizations.h"
#include "app/screens/content/bouwjaar_field.h"
#include "app/screens/content/multi_select_field.h"
#include "app/screens/content/steekproef_dialog.h"
#include "app/screens/entry_points.h"
#include "app/screens/page_navigation_bar.h"
#include "app/ui/app_bar.h"
#include "app/ui/async_job.h"
#include "app/ui/choice_list_dialog.h"
#include "app/ui/confirm_dialog.h"
#include "app/ui/db_queue.h"
#include "app/ui/icons.h"
#include "app/ui/spinner.h"
#include "app/ui/theme.h"
#include "app/utils/app_exception.h"
#include "app/utils/multi_select_options.h"
#include "app/widgets/choice_field.h"
#include "app/widgets/section_header.h"
#include "app/widgets/text_field.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QToolButton>
#include <QVBoxLayout>

#include <algorithm>

namespace dovalek {

namespace {

using L = AppLocalizations;
using D = InspectionDetail;

// Holds the one factory shared by all pages. It is created at the first call with a default that
// makes a BagService, and it is returned by reference so that setBagServiceFactory() can replace
// it.
InspectionDetailsPage::BagServiceFactory& bagFactory()
{
    static InspectionDetailsPage::BagServiceFactory factory = [] { return std::make_unique<BagService>(); };
    return factory;
}

// What a lookup job hands back: the result, or the registers' own message.
struct BagOutcome {
    // Empty when a caught lookup exception filled `message`. The handler decides by this field, so
    // an empty message still counts as a failure.
    std::optional<BagResult> result;
    QString message;
};

// These lists are the choices themselves and not translated texts, so they read the same in each
// language.
const QStringList kAardingsstelsels{QStringLiteral("TN-C"), QStringLiteral("TN-C-S"), QStringLiteral("TN-S"),
                                    QStringLiteral("TT")};
const QStringList kNetaansluitingen{QStringLiteral("230V 50Hz~"), QStringLiteral("230/400V 50Hz~")};
const QStringList kHoofdaansluitingen{QStringLiteral("25"),  QStringLiteral("32"),  QStringLiteral("35"),
                                      QStringLiteral("40"),  QStringLiteral("50"),  QStringLiteral("63"),
                                      QStringLiteral("80"),  QStringLiteral("100"), QStringLiteral("125"),
                                      QStringLiteral("160"), QStringLiteral("250")};

// Makes one label of the sampling table, used for both the header row and the value rows. The
// parent owns it, and buildSteekproefTable() deletes it again on each rebuild.
QLabel* cell(QWidget* parent, const QString& text, bool header)
{
    auto* label = new QLabel(text, parent);
    label->setObjectName(header ? QStringLiteral("SteekproefHeaderCell") : QStringLiteral("SteekproefCell"));
    label->setProperty(header ? "steekproefHeaderCell" : "steekproefCell", true);
    label->setWordWrap(true);
    label->setContentsMargins(8, 6, 8, 6);
    QFont font = label->font();
    font.setPixelSize(13);
    if (header)
        font.setWeight(QFont::DemiBold);
    label->setFont(font);
    if (header) {
        // A label does not paint its palette's window colour by itself; without this the header
        // background set below would not show.
        label->setAutoFillBackground(true);
        QPalette palette = label->palette();
        palette.setColor(QPalette::Window, Theme::colors().surfaceVariant);
        label->setPalette(palette);
    }
    return label;
}

} // namespace

void InspectionDetailsPage::setBagServiceFactory(BagServiceFactory factory)
{
    // An empty function brings back the default, so the stored factory can always be called. A
    // lookup already started keeps the copy it took.
    bagFactory() = factory ? std::move(factory) : [] { return std::make_unique<BagService>(); };
}

// Gathers everything the page shows in one value and touches no widget, since it runs inside the
// load job. Reasons are reduced to their display names, while scopes stay whole because picking
// one needs both its name and its value.
InspectionDetailsPage::Data InspectionDetailsPage::read(DatabaseService& db, std::int64_t inspectionId)
{
    Data data;
    for (const Standard& s : db.getStandards(QStringLiteral("inspection_reason")))
        data.reasons.append(s.displayName);
    data.scopes = db.getStandards(QStringLiteral("inspection_scope"));
    std::optional<InspectionDetail> row = db.getInspectionDetail(inspectionId);
    // An inspection without a details row gets one here, so that later edits have a row to go to.
    // It is read back after the insert, and if it is still absent the load ends with an exception
    // instead of an empty form.
    if (!row) {
        InspectionDetail empty;
        empty.inspectionId = inspectionId;
        db.insertInspectionDetail(empty);
        row = db.getInspectionDetail(inspectionId);
        if (!row)
            throw AppException(AppLocalizations::of().contentDetailsNotCreated());
    }
    data.record = *row;
    data.steekproef = db.getSteekproefItems(inspectionId);
    return data;
}

InspectionDetailsPage::InspectionDetailsPage(std::int64_t inspectionId, QWidget* parent)
    : FormPage(parent)
    , inspectionId_(inspectionId)
    , binder_(this)
{
    setBinder(&binder_);
    // Its navigation bar reaches the inspection menu, which opens this record again.
    setEditedRecord(recordOf(inspectionId));
    setObjectName(QStringLiteral("InspectionDetailsPage"));
    // Under the app bar, outside the body: it shows while the page loads too.
    navBar_ = new PageNavigationBar(PageNavigationBar::Variant::Standard, inspectionId, this);
    setBelowAppBar(navBar_);

    auto* form = new FormColumn;
    QWidget* column = form->columnWidget();

    // The title is empty for now; the pair remembers which text function belongs to the header,
    // and retranslate() calls it.
    sections_.emplace_back(form->addSection(QString()), &L::netaansluitingSection);
    // Adds a choice field, fills its items and binds it to a string member of the record. It
    // captures by reference, so it may only be used while the constructor runs.
    auto addChoice = [&](const char* name, QString D::*member, Text label, const QStringList& items) {
        auto* field = labelled(form->addField(new ChoiceField(QString())), label);
        field->setItems(items);
        binder_.choice(field, QString::fromLatin1(name), member);
        return field;
    };
    addChoice("aardingsstelsel", &D::aardingsstelsel, &L::aardingsstelselLabel, kAardingsstelsels);
    addChoice("netaansluiting", &D::netaansluiting, &L::netaansluitingLabel, kNetaansluitingen);
    addChoice("hoofdaansluiting", &D::hoofdaansluiting, &L::hoofdaansluitingLabel, kHoofdaansluitingen);

    sections_.emplace_back(form->addSection(QString()), &L::gebouwSection);
    auto* bagRow = new QWidget(column);
    auto* bagLayout = new QHBoxLayout(bagRow);
    bagLayout->setContentsMargins(0, 0, 0, 0);
    bagButton_ = new QPushButton(bagRow);
    bagButton_->setObjectName(QStringLiteral("BagLookupButton"));
    bagButton_->setIcon(Icons::icon(IconKind::Home, Theme::colors().primary, 20));
    connect(bagButton_, &QPushButton::clicked, this, &InspectionDetailsPage::fetchFromBag);
    bagLayout->addWidget(bagButton_);
    // The stretch takes up the rest of the row, so the button keeps its own width at the left.
    bagLayout->addStretch(1);
    form->addField(bagRow);

    gebouwfunctie_ = form->addField(new MultiSelectField(QString(), gebouwfunctieOptions()));
    gebouwfunctie_->setObjectName(QStringLiteral("gebouwfunctie"));
    // The multi-select fields are not bound through the binder like the others. This connection
    // carries changes to the record as one joined string, and apply() has to carry the stored
    // string back to the field.
    connect(gebouwfunctie_, &MultiSelectField::changed, this,
            [this](const QStringList& values) { binder_.edit(&D::gebouwfunctie, joinMultiSelect(values)); });
    bijzondere_ = form->addField(new MultiSelectField(QString(), bijzondereInstallatieOptions()));
    bijzondere_->setObjectName(QStringLiteral("bijzondere_installatie"));
    connect(bijzondere_, &MultiSelectField::changed, this,
            [this](const QStringList& values) { binder_.edit(&D::bijzondereInstallatie, joinMultiSelect(values)); });

    bouwjaar_ = form->addField(new BouwjaarField);
    binder_.integerText(bouwjaar_, QStringLiteral("bouwjaar"), &D::bouwjaar, 4, &AppLocalizations::numberYearOnly);
    TextField::Options number;
    number.keyboardType = TextField::KeyboardType::Number;
    // This field and the height are not added to the form one by one, because addRow() below
    // places the two together.
    oppervlakte_ = labelled(new TextField(QString(), number), &L::gebruiksoppervlakte);
    binder_.decimalText(oppervlakte_, QStringLiteral("oppervlakte"), &D::oppervlakte);
    TextField::Options decimal;
    decimal.keyboardType = TextField::KeyboardType::Decimal;
    gebouwhoogte_ = labelled(new TextField(QString(), decimal), &L::gebouwhoogte);
    binder_.decimalText(gebouwhoogte_, QStringLiteral("gebouwhoogte"), &D::gebouwhoogte);
    form->addRow({oppervlakte_, gebouwhoogte_});

    sections_.emplace_back(form->addSection(QString()), &L::scope);
    scopePick_ = new QPushButton(column);
    scopePick_->setObjectName(QStringLiteral("ScopePickButton"));
    scopePick_->setFlat(true);
    scopePick_->setIcon(Icons::icon(IconKind::List, Theme::colors().primary, 20));
    connect(scopePick_, &QPushButton::clicked, this, &InspectionDetailsPage::pickScopeDescription);
    // Added to the layout directly, because the button has to be aligned to the right above the
    // description it fills.
    form->columnLayout()->addWidget(scopePick_, 0, Qt::AlignRight);
    scopeDescription_ = addText(form, "scope_description", &D::scopeDescription, &L::scopeDescription, 4);
    addText(form, "not_inspected_parts", &D::notInspectedParts, &L::notInspected, 3);
    addText(form, "not_inspected_reason", &D::notInspectedReason, &L::notInspectedReason, 3);

    // The sampling lines: a title row, then the table or the text that there are none.
    auto* titleRow = new QWidget(column);
    auto* titleLayout = new QHBoxLayout(titleRow);
    titleLayout->setContentsMargins(0, 8, 0, 0);
    steekproefTitle_ = new QLabel(titleRow);
    steekproefTitle_->setObjectName(QStringLiteral("SteekproefTitle"));
    steekproefTitle_->setProperty("steekproefTitle", true);
    QFont titleFont = steekproefTitle_->font();
    titleFont.setPixelSize(15);
    titleFont.setWeight(QFont::DemiBold);
    steekproefTitle_->setFont(titleFont);
    addSteekproef_ = new QPushButton(titleRow);
    addSteekproef_->setObjectName(QStringLiteral("AddSteekproefButton"));
    addSteekproef_->setFlat(true);
    addSteekproef_->setIcon(Icons::icon(IconKind::Add, Theme::colors().primary, 20));
    connect(addSteekproef_, &QPushButton::clicked, this, &InspectionDetailsPage::addSteekproef);
    titleLayout->addWidget(steekproefTitle_, 1);
    titleLayout->addWidget(addSteekproef_);
    form->addField(titleRow);
    noSteekproef_ = new QLabel(column);
    noSteekproef_->setObjectName(QStringLiteral("NoSteekproef"));
    noSteekproef_->setProperty("noSteekproef", true);
    QPalette grey = noSteekproef_->palette();
    grey.setColor(QPalette::WindowText, Theme::colors().secondaryText);
    noSteekproef_->setPalette(grey);
    form->addField(noSteekproef_);
    steekproefTable_ = new QFrame(column);
    steekproefTable_->setObjectName(QStringLiteral("SteekproefTable"));
    steekproefTable_->setProperty("steekproefTable", true);
    static_cast<QFrame*>(steekproefTable_)->setFrameShape(QFrame::Box);
    steekproefGrid_ = new QGridLayout(steekproefTable_);
    steekproefGrid_->setContentsMargins(1, 1, 1, 1);
    steekproefGrid_->setSpacing(0);
    // Spare width is shared 3:2:1:1:1 over the five value columns. The last column holds the
    // delete button and gets none. The array must keep six entries, one for each column the loop
    // sets.
    const int stretches[] = {3, 2, 1, 1, 1, 0};
    for (int c = 0; c < 6; ++c)
        steekproefGrid_->setColumnStretch(c, stretches[c]);
    form->addField(steekproefTable_);

    sections_.emplace_back(form->addSection(QString()), &L::assumptions);
    // The items are left out here because they come from the database; apply() sets them after
    // each load.
    reason_ = labelled(form->addField(new ChoiceField(QString())), &L::inspectionReason);
    binder_.choice(reason_, QStringLiteral("inspection_reason"), &D::inspectionReason);
    addText(form, "performed_according_to", &D::performedAccordingTo, &L::performedAccording, 3);
    addText(form, "tested_against", &D::testedAgainst, &L::testedAgainst, 3);
    addText(form, "inleiding_toelichting", &D::inleidingToelichting, &L::inleidingToelichting, 3);

    sections_.emplace_back(form->addSection(QString()), &L::methode);
    // One line per method text: the name given to the binder, the record member and the label. The
    // order here is the order on screen, and the label serves both the heading and the field under
    // it.
    const struct {
        const char* column;
        QString D::*member;
        Text label;
    } methods[] = {
        {"methode_visuele_inspectie", &D::methodeVisueleInspectie, &L::visualInspectionText},
        {"methode_metingen", &D::methodeMetingen, &L::measurements},
        {"methode_aanvullend_onderzoek", &D::methodeAanvullendOnderzoek, &L::additionalResearchText},
        {"methode_criteria", &D::methodeCriteria, &L::methodeCriteria},
    };
    for (const auto& method : methods) {
        auto* heading = new QLabel(column);
        heading->setObjectName(QStringLiteral("MethodeHeading"));
        heading->setProperty("methodeHeading", true);
        QFont font = heading->font();
        font.setPixelSize(13);
        font.setWeight(QFont::DemiBold);
        heading->setFont(font);
        headings_.emplace_back(heading, method.label);
        form->addField(heading);
        addText(form, method.column, method.member, method.label, 6);
    }

    next_ = new QPushButton(column);
    next_->setObjectName(QStringLiteral("NextButton"));
    next_->setProperty("raised", true);
    connect(next_, &QPushButton::clicked, this, &InspectionDetailsPage::goNext);
    form->addField(next_);
    form->addStretch();

    setContent(form);
    setLoadErrorText([this](const QString& error) { return AppLocalizations::of(this).contentLoadFailed() + error; });
    // No data has been loaded yet, so this builds the header row only, hides the table and leaves
    // the text that there are no lines. It needs the grid and that label to exist.
    buildSteekproefTable();
    // Goes through the widgets made above, so a new widget with a text must be created before this
    // call.
    retranslate();
    reload();
}

// Adds a text field of at most `lines` lines and ties it to its two partners: labelled() for the
// text that follows the language, and the binder for the record member. The field is returned for
// callers that need it later, as the scope description does.
TextField* InspectionDetailsPage::addText(FormColumn* form, const char* column, QString InspectionDetail::*member,
                                          Text label, int lines)
{
    TextField::Options options;
    options.maxLines = lines;
    auto* field = labelled(form->addField(new TextField(QString(), options)), label);
    binder_.text(field, QString::fromLatin1(column), member);
    return field;
}

void InspectionDetailsPage::retranslate()
{
    const auto t = AppLocalizations::of(this);
    appBar()->setTitle(t.inspectionDetails());
    // Each stored text is a pointer to a member function of the localizations, called here on the
    // current ones. A widget registered in one of these lists needs no line of its own below.
    for (const auto& [field, text] : labels_)
        field->setLabel((t.*text)());
    for (const auto& [header, text] : sections_)
        header->setTitle((t.*text)());
    for (const auto& [heading, text] : headings_)
        heading->setText((t.*text)());
    gebouwfunctie_->setLabel(t.gebouwfunctieLabel());
    bijzondere_->setLabel(t.bijzondereInstallatieLabel());
    // The busy state is looked at so that a language change during a lookup does not put the idle
    // text back on the button.
    bagButton_->setText(lookupBusy_ ? t.bagLookupInProgress() : t.fetchFromBag());
    scopePick_->setText(t.chooseFromStandards());
    steekproefTitle_->setText(t.steekproevenTitle());
    addSteekproef_->setText(t.dutchAdd());
    noSteekproef_->setText(t.steekproefNone());
    next_->setText(t.next());
}

void InspectionDetailsPage::reload()
{
    // Edits not yet written go first; the queue runs them before the read.
    binder_.save();
    load([id = inspectionId_] { return read(DatabaseService::instance(), id); },
         [this](Data data) { apply(std::move(data)); });
}

// Puts a finished read on screen. It runs after each load, so it has to set everything that
// depends on the data and not only what changed.
void InspectionDetailsPage::apply(Data data)
{
    data_ = std::move(data);
    // The reasons go in before the record, so that the stored reason is set on a field that
    // already has its items.
    reason_->setItems(data_.reasons);
    binder_.refresh(data_.record);
    // The binder does not know these two fields, so their values are taken from the stored strings
    // by hand, with the full list of options as a guide.
    gebouwfunctie_->setValues(readMultiSelect(data_.record.gebouwfunctie, allOptions(gebouwfunctieOptions())));
    bijzondere_->setValues(
        readMultiSelect(data_.record.bijzondereInstallatie, allOptions(bijzondereInstallatieOptions())));
    // Without standard scopes there is nothing to pick from, so the button is hidden.
    scopePick_->setVisible(!data_.scopes.empty());
    buildSteekproefTable();
}

// Empties the grid and fills it again from data_.steekproef, so callers change that list first and
// then call this. The old widgets are deleted at once, delete buttons included, so it must not run
// inside the click of one of those buttons.
void InspectionDetailsPage::buildSteekproefTable()
{
    // takeAt() returns null once the grid is empty, which ends the loop. A layout item does not
    // own its widget, so both are deleted, the widget first because the item is needed to reach
    // it.
    while (QLayoutItem* item = steekproefGrid_->takeAt(0)) {
        delete item->widget();
        delete item;
    }
    const auto t = AppLocalizations::of(this);
    const QString headers[] = {t.steekproefDescription(), t.steekproefBatch(), t.steekproefSample(),
                               t.steekproefG(),           t.steekproefF(),     QString()};
    for (int c = 0; c < 6; ++c)
        steekproefGrid_->addWidget(cell(steekproefTable_, headers[c], true), 0, c);
    // Row 0 holds the headers, so the first line goes in row 1; with two lines, rows 1 and 2 are
    // used.
    int row = 1;
    for (const SteekproefItem& line : data_.steekproef) {
        const QString values[] = {line.beschrijving, QString::number(line.omvangPartij),
                                  QString::number(line.steekproef), QString::number(line.g), QString::number(line.f)};
        // Only the first five columns hold values; column 5 is kept for the delete button.
        for (int c = 0; c < 5; ++c)
            steekproefGrid_->addWidget(cell(steekproefTable_, values[c], false), row, c);
        auto* remove = new QToolButton(steekproefTable_);
        remove->setObjectName(QStringLiteral("DeleteSteekproefButton"));
        remove->setAutoRaise(true);
        remove->setIcon(Icons::icon(IconKind::Delete, Theme::colors().error, 20));
        remove->setToolTip(t.deleteLabel());
        remove->setCursor(Qt::PointingHandCursor);
        // The button keeps the id of its line and not the row number, so it still points at the
        // right line when the list has changed.
        connect(remove, &QToolButton::clicked, this, [this, id = line.id.value_or(0)] { deleteSteekproef(id); });
        steekproefGrid_->addWidget(remove, row, 5, Qt::AlignCenter);
        ++row;
    }
    // Exactly one of the two shows: the text for an empty list, the table otherwise.
    noSteekproef_->setVisible(data_.steekproef.empty());
    steekproefTable_->setVisible(!data_.steekproef.empty());
}

void InspectionDetailsPage::addSteekproef()
{
    // The page itself writes nothing to the database here; it only adds the item the dialog
    // returns to its own list. An empty result leaves the list and the table as they were.
    const std::optional<SteekproefItem> added = SteekproefDialog::add(this, inspectionId_);
    if (!added)
        return;
    data_.steekproef.push_back(*added);
    buildSteekproefTable();
}

void InspectionDetailsPage::deleteSteekproef(std::int64_t id)
{
    // The database comes first and the page's list follows only on success. After a failure the
    // line stays on screen, as it was not removed, and the error is shown; steekproefChanged is
    // sent in both cases.
    DbQueue::of(this).run(
        this, [id] { DatabaseService::instance().deleteSteekproefItem(id); },
        [this, id] {
            // The id of an item is optional, and an item without one never equals the id asked
            // for, so it stays in the list.
            std::erase_if(data_.steekproef, [id](const SteekproefItem& s) { return s.id == id; });
            // Later than the button's click: the button that asked goes with the table.
            buildSteekproefTable();
            Q_EMIT steekproefChanged();
        },
        [this](const QString& error) {
            showError(AppLocalizations::of(this).deleteFailed() + error);
            Q_EMIT steekproefChanged();
        });
}

void InspectionDetailsPage::pickScopeDescription()
{
    // The entries are made in the same order as data_.scopes, so the chosen index can be used on
    // both. Sorting or skipping entries here would pick the wrong value below.
    std::vector<ChoiceListDialog::Entry> entries;
    for (const Standard& s : data_.scopes)
        entries.push_back({s.displayName, s.value, {}});
    const std::optional<int> chosen = ChoiceListDialog::choose(
        this, [this] { return AppLocalizations::of(this).scopePickTitle(); }, std::move(entries));
    if (!chosen)
        return;
    const QString current = scopeDescription_->text();
    const QString value = data_.scopes.at(std::size_t(*chosen)).value;
    // The chosen value is added on a new line and does not replace what was written: "A" followed
    // by the choice "B" gives "A", a line break and "B". An empty field gets the value alone,
    // without a blank first line.
    const QString text = current.isEmpty() ? value : current + QLatin1Char('\n') + value;
    scopeDescription_->setText(text);
    // Moves the cursor behind the added text, which also scrolls it into view.
    if (QPlainTextEdit* edit = scopeDescription_->textEdit())
        edit->moveCursor(QTextCursor::End);
    // The record is edited with the same string as the field and saved at once, so the choice does
    // not wait for further typing.
    binder_.edit(&D::scopeDescription, text);
    binder_.save();
}

// Switches the button between its idle and busy looks. The flag is kept as well, because
// fetchFromBag() uses it to refuse a second start and retranslate() uses it to choose the text.
void InspectionDetailsPage::setLookupBusy(bool busy)
{
    lookupBusy_ = busy;
    bagButton_->setEnabled(!busy);
    // The ring turns in the button's own icon, as every busy button's does.
    Spinner::setButtonBusy(bagButton_, busy);
    const auto t = AppLocalizations::of(this);
    bagButton_->setText(busy ? t.bagLookupInProgress() : t.fetchFromBag());
}

// Looks up the building by the inspection address and fills in what is found. Existing values need
// a confirmation first. After that check, each way out emits lookupEnded, whether the user
// declines, the lookup fails or it succeeds.
void InspectionDetailsPage::fetchFromBag()
{
    if (lookupBusy_)
        return;
    // A height alone is no reason to ask: the lookup only ever refines it.
    if (!bouwjaar_->text().isEmpty() || !oppervlakte_->text().isEmpty() || !gebouwfunctie_->values().isEmpty()) {
        const bool yes = ConfirmDialog::ask(this, [this] {
            const auto t = AppLocalizations::of(this);
            return ConfirmDialog::Texts{t.bagOverwriteTitle(), t.bagOverwriteConfirm(), t.bagOverwriteButton(),
                                        t.cancel()};
        });
        if (!yes) {
            Q_EMIT lookupEnded();
            return;
        }
    }
    // Set before the job starts and cleared first in both handlers. A handler that skipped this
    // would leave the button disabled and block later lookups.
    setLookupBusy(true);
    runAsync(
        this,
        [id = inspectionId_, factory = bagFactory()] {
            BagOutcome outcome;
            // The address is taken from the stored general data, as it is not part of this page's
            // record. Without a general data row, both parts are passed on as empty strings.
            const std::optional<GeneralData> g = DatabaseService::instance().getGeneralData(id);
            const QString street = g ? g->inspectionAddressStreet : QString();
            const QString postalCity = g ? g->inspectionAddressPostalCity : QString();
            // The registers' own failures reach the user word for word.
            try {
                outcome.result = factory()->lookup(street, postalCity);
            } catch (const BagNotFoundException& e) {
                // These two exceptions become an ordinary outcome whose message is shown as it
                // stands. Errors that arrive at the last handler get a general prefix instead.
                outcome.message = e.message();
            } catch (const BagLookupException& e) {
                outcome.message = e.message();
            }
            return outcome;
        },
        [this](const BagOutcome& outcome) {
            setLookupBusy(false);
            if (outcome.result)
                applyBagResult(*outcome.result);
            else
                showError(outcome.message);
            Q_EMIT lookupEnded();
        },
        [this](const QString& error) {
            setLookupBusy(false);
            showError(AppLocalizations::of(this).bagLookupFailedPrefix() + error);
            Q_EMIT lookupEnded();
        });
}

// Writes a lookup result into the fields and the record. Only values that the result holds are
// set; a missing year, area, function or height leaves the current one alone.
void InspectionDetailsPage::applyBagResult(const BagResult& result)
{
    if (result.bouwjaar) {
        bouwjaar_->setText(QString::number(*result.bouwjaar));
        // The record gets the text read back from the field, so that the screen and the record
        // hold the same string.
        binder_.edit(&D::bouwjaar, bouwjaar_->text());
    }
    if (result.oppervlakte) {
        oppervlakte_->setText(QString::number(*result.oppervlakte));
        binder_.edit(&D::oppervlakte, oppervlakte_->text());
    }
    if (!result.gebruiksdoelen.isEmpty()) {
        gebouwfunctie_->setValues(result.gebruiksdoelen);
        // The list goes to the field as it is, but to the record as one joined string, the same
        // form that a change by the user gives.
        binder_.edit(&D::gebouwfunctie, joinMultiSelect(result.gebruiksdoelen));
    }
    if (result.hoogte) {
        // The height is written with one decimal: 9.46 becomes "9.5" and 12 becomes "12.0".
        gebouwhoogte_->setText(QString::number(*result.hoogte, 'f', 1));
        binder_.edit(&D::gebouwhoogte, gebouwhoogte_->text());
    }
    binder_.save();
    // Behind the save on the queue: the message shows once the values are stored.
    const InspectionDetail expected = binder_.draft();
    DbQueue::of(this).run(
        this, [] {},
        [this, expected, name = result.displayName] {
            // Compares the stored record with the draft copied right after the save was asked for.
            // If the draft had 1985 as year and the stored record still has 1970, the save did not
            // go through and no success message may appear. Only the four values a lookup can set
            // are compared, so a fifth one would have to be added here too.
            const InspectionDetail& stored = binder_.before();
            if (stored.bouwjaar != expected.bouwjaar || stored.oppervlakte != expected.oppervlakte
                || stored.gebouwfunctie != expected.gebouwfunctie || stored.gebouwhoogte != expected.gebouwhoogte)
                return; // the save failed and said so
            showSnack(AppLocalizations::of(this).bagLookupSuccess() + name + QLatin1Char('.'));
        },
        // Nothing to fail: the job only marks the place behind the save.
        ignoreFailure());
}

void InspectionDetailsPage::goNext()
{
    // Saved before the other page opens, so that the edits are already on their way when it reads.
    // The menu is named only by its enum value, which keeps this page from depending on the menu's
    // own class.
    binder_.save();
    EntryPoints::instance().openPage(this, PageEntry::InspectionMenu, inspectionId_);
}

} // namespace dovalek
