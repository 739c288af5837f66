/*
 * Edits the company's own record (logos, texts, default title-page layout) together with its
 * inspectors and measurement instruments, and moves all of it to and from an Excel workbook.
 * Tables of member pointers drive both the building of the widgets and their labelling, so the
 * constructor and retranslate() walk them in the same order. read() collects the data and apply()
 * spreads it over the page. After that, texts and logos are stored through binder_, the layout
 * through saveLayout(), and deletions through writeThen(), which rereads the list concerned.
 * Import and export do nothing until the first content has shown.
 */
#include "app/screens/reference/company_details_page.h"

#include "app/db/database_service.h"
#include "app/forms/form_column.h"
#include "app/l10n/app_localizations.h"
#include "app/screens/entry_points.h"
#include "app/screens/reference/inspector_detail_page.h"
#include "app/screens/reference/workbook_actions.h"
#include "app/ui/app_bar.h"
#include "app/ui/confirm_dialog.h"
#include "app/ui/db_queue.h"
#include "app/ui/icons.h"
#include "app/ui/import_result_dialog.h"
#include "app/ui/navigator.h"
#include "app/ui/theme.h"
#include "app/utils/app_exception.h"
#include "app/widgets/card_list_row.h"
#include "app/widgets/file_drop_overlay.h"
#include "app/widgets/photo_slot.h"
#include "app/widgets/position_size_row.h"
#include "app/widgets/section_card.h"
#include "app/widgets/section_header.h"
#include "app/widgets/text_field.h"
#include "app/widgets/title_page_preview.h"
#include "app/workbooks/company_details_export_service.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPointer>
#include <QPushButton>
#include <QTimer>
#include <QToolButton>
#include <QVBoxLayout>

#include <iterator>

namespace dovalek {

namespace {

using L = AppLocalizations;
using Text = QString (L::*)() const;

// One text field: the binder gets the column name together with the member that holds the value,
// so the two must belong to each other.
struct FieldEntry {
    Text label;
    const char* column;
    QString CompanyDetails::*member;
    TextField::KeyboardType keyboard;
};
// The company's texts, then (from index 7) the repair link's.
const FieldEntry kFields[] = {
    {&L::companyNameField, "company_name", &CompanyDetails::companyName, TextField::KeyboardType::Text},
    {&L::address, "address", &CompanyDetails::address, TextField::KeyboardType::Text},
    {&L::postalCity, "postal_city", &CompanyDetails::postalCity, TextField::KeyboardType::Text},
    {&L::phone, "phone", &CompanyDetails::phone, TextField::KeyboardType::Phone},
    {&L::emailLabel, "email", &CompanyDetails::email, TextField::KeyboardType::Email},
    {&L::contactPerson, "contact_person", &CompanyDetails::contactPerson, TextField::KeyboardType::Text},
    {&L::finalResponsible, "final_responsible", &CompanyDetails::finalResponsible, TextField::KeyboardType::Text},
    {&L::herstelFirebaseProjectId, "herstel_firebase_project_id", &CompanyDetails::herstelFirebaseProjectId,
     TextField::KeyboardType::Text},
    {&L::herstelFirebaseStorageBucket, "herstel_firebase_storage_bucket", &CompanyDetails::herstelFirebaseStorageBucket,
     TextField::KeyboardType::Text},
    {&L::herstelWebDomain, "herstel_web_domain", &CompanyDetails::herstelWebDomain, TextField::KeyboardType::Text},
};
// The index at which the repair link's section starts. A company text added to the table needs
// this raised by one, or the last company text lands under the repair link's heading.
constexpr int kCompanyFieldCount = 7;

// The member is an optional path, so a logo can be absent; height is that of its box on the page.
struct LogoEntry {
    Text label;
    const char* column;
    std::optional<QString> CompanyDetails::*member;
    int height;
};
// The position counts: the constructor stacks the first two at the left and puts the third, taller
// one beside them. The index is also the one used in logos_.
const LogoEntry kLogos[] = {
    {&L::logo, "logo_path", &CompanyDetails::logoPath, 150},
    {&L::refLogoScios, "logo_scios_path", &CompanyDetails::logoSciosPath, 150},
    {&L::refLogoTitelpagina, "logo_titelpagina_path", &CompanyDetails::logoTitelpaginaPath, 450},
};

struct RowEntry {
    TitleBlock block;
    const char* name;
    Text label;
};
// This order is only the order on the page. The finished rows are stored under the value of their
// block, not under their position here.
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

// The section headings, in page order.
const Text kHeaders[] = {&L::companyLogo,
                         &L::refLayoutSection,
                         &L::companyInfo,
                         &L::herstelFirebaseSectionTitle,
                         &L::inspectorsSectionTitle,
                         &L::measurementInstrumentsSectionTitle};

// Makes a note without text; retranslate() fills it in.
QLabel* note(QWidget* parent, const char* name)
{
    auto* label = new QLabel(parent);
    label->setObjectName(QLatin1String(name));
    label->setProperty("referenceNote", true);
    label->setWordWrap(true);
    return label;
}

QPushButton* addButton(QWidget* parent, const char* name)
{
    auto* button = new QPushButton(parent);
    button->setObjectName(QLatin1String(name));
    button->setProperty("flat", true);
    button->setIcon(Icons::icon(IconKind::Add, Theme::colors().primary, 18));
    return button;
}

} // namespace

// Wraps layout values in a TitlePage, because the preview and the rows work on that type. The
// built-in layout goes in first and the stored one after it, so stored values win; with nothing
// stored the built-in layout stands alone.
TitlePage CompanyDetailsPage::layoutCarrier(const std::optional<std::vector<std::pair<QString, double>>>& stored)
{
    TitlePage carrier;
    carrier.inspectionId = 0;
    carrier = withLayout(carrier, DatabaseService::builtInTitlePageLayout());
    if (stored)
        carrier = withLayout(carrier, *stored);
    return carrier;
}

CompanyDetailsPage::Data CompanyDetailsPage::read(DatabaseService& db)
{
    Data data;
    std::optional<CompanyDetails> company = db.getCompanyDetails();
    // The new row is read back after saving because the page needs the id that the database gave
    // it.
    if (!company) {
        // The page always works on a row with an id.
        db.saveCompanyDetails(CompanyDetails{});
        company = db.getCompanyDetails();
    }
    // Ends the load with an error rather than handing the page a record without an id.
    if (!company || !company->id)
        throw AppException(QStringLiteral("Bedrijfsgegevens konden niet worden aangemaakt"));
    data.company = *company;
    data.inspectors = db.getCompanyInspectors();
    data.instruments = db.getAllMeasurementInstruments();
    data.layout = layoutCarrier(db.getTitlePageLayoutDefaults());
    return data;
}

QString CompanyDetailsPage::inspectorName(const std::vector<CompanyInspector>& inspectors,
                                          const std::optional<std::int64_t>& id)
{
    // Without this check an empty id would equal that of an inspector who has no id yet, since two
    // empty optionals compare equal.
    if (!id)
        return {};
    for (const CompanyInspector& i : inspectors)
        if (i.id == id)
            return i.name;
    // An id that is not in the list gives an empty name, just like no id; instrumentSubtitle()
    // then leaves the name out.
    return {};
}

QString CompanyDetailsPage::instrumentTitle(const MeasurementInstrument& instrument)
{
    QStringList parts;
    // Skipping empty parts avoids a stray space: with no fabrikant and the model "X1" the title is
    // "X1".
    for (const QString& p : {instrument.fabrikant, instrument.model})
        if (!p.isEmpty())
            parts << p;
    return parts.join(u' ');
}

QString CompanyDetailsPage::instrumentSubtitle(const MeasurementInstrument& instrument, const QString& inspector,
                                               const AppLocalizations& t)
{
    // Builds up to two lines, first serial number, inspector and status, then the calibration
    // dates. Empty parts are dropped before joining, so no separator stands alone. Serial number
    // 123 and status OK with no inspector or dates give one line, the prefix with "123 · OK".
    QStringList first;
    if (!instrument.serienummer.isEmpty())
        first << t.refSerialPrefix() + instrument.serienummer;
    if (!inspector.isEmpty())
        first << inspector;
    if (!instrument.status.isEmpty())
        first << instrument.status;
    QStringList second;
    if (!instrument.kalibratieDatum.isEmpty())
        second << t.refCalibrationPrefix() + instrument.kalibratieDatum;
    if (!instrument.herkalibratieDatum.isEmpty())
        second << t.refRecalibrationPrefix() + instrument.herkalibratieDatum;
    QStringList lines;
    if (!first.isEmpty())
        lines << first.join(QStringLiteral(" · "));
    if (!second.isEmpty())
        lines << second.join(QStringLiteral("   "));
    return lines.join(u'\n');
}

CompanyDetailsPage::CompanyDetailsPage(QWidget* parent)
    : FormPage(parent)
    , binder_(this)
{
    setBinder(&binder_);
    setObjectName(QStringLiteral("CompanyDetailsPage"));
    importAction_ = appBar()->addAction(IconKind::Upload, QString(), [this] { pickAndImport(); });
    importAction_->setObjectName(QStringLiteral("CompanyImportAction"));
    exportAction_ = appBar()->addAction(IconKind::Table, QString(), [this] { exportToExcel(); });
    exportAction_->setObjectName(QStringLiteral("CompanyExportAction"));
    workbook_ = new WorkbookActions(this, importAction_, exportAction_,
                                    {&L::selectXlsxFile, &L::refImportFailed, &L::refExportFailed});
    // While the first load runs the page shows its title and the progress
    // indicator only: an import then would race the values being read.
    importAction_->hide();
    exportAction_->hide();

    form_ = new FormColumn;
    form_->setObjectName(QStringLiteral("CompanyForm"));
    QWidget* column = form_->columnWidget();
    // Adds a section whose title is still empty. retranslate() pairs headers_ with kHeaders by
    // index, so these calls must follow the order of that table.
    auto nextHeader = [this] { headers_.push_back(form_->addSection(QString())); };

    nextHeader();
    auto* logoRow = new QWidget(column);
    auto* logoLayout = new QHBoxLayout(logoRow);
    logoLayout->setContentsMargins(0, 0, 0, 0);
    logoLayout->setSpacing(12);
    auto* leftLogos = new QVBoxLayout;
    leftLogos->setSpacing(12);
    for (std::size_t i = 0; i < std::size(kLogos); ++i) {
        auto* slot = new PhotoSlot(QString(), logoRow);
        slot->setFit(PhotoSlot::Fit::Contain);
        slot->setBoxHeight(kLogos[i].height);
        binder_.photo(slot, QLatin1String(kLogos[i].column), kLogos[i].member);
        // A new logo is written at once, and the preview shows it.
        connect(slot, &PhotoSlot::photoChosen, this, [this] {
            binder_.save();
            showLogos();
        });
        logos_[i] = slot;
        // The first two logos go in the left column; the third is added to the row itself after
        // the loop.
        if (i < 2)
            leftLogos->addWidget(slot);
    }
    leftLogos->addStretch(1);
    logoLayout->addLayout(leftLogos, 1);
    logoLayout->addWidget(logos_[2], 1, Qt::AlignTop);
    form_->addField(logoRow);

    nextHeader();
    layoutNote_ = form_->addField(note(column, "LayoutNote"));
    preview_ = form_->addField(new TitlePagePreview(column));
    // The preview only asks for the change; setLocked() then applies it to the preview and the
    // rows alike.
    connect(preview_, &TitlePagePreview::lockToggled, this, [this] { setLocked(!locked_); });
    connect(preview_, &TitlePagePreview::layoutChanged, this, [this](const TitlePage& page) {
        // Only the block the gesture moved: a row edit may be newer than the
        // record the preview was given.
        TitlePage next = layout_;
        // A block that still equals the preview's own record was not moved and is skipped, so
        // layout_ keeps its value. If a row has just changed the date and the title is then
        // dragged, only the title is copied and the new date stays.
        for (const RowEntry& entry : kRows) {
            const LayoutBlock moved = LayoutBlock::of(page, entry.block);
            if (!(moved == LayoutBlock::of(preview_->page(), entry.block)))
                moved.storeIn(next, entry.block);
        }
        saveLayout(next);
    });
    rowsSection_ = form_->addField(new SectionCard(QString(), column));
    rowsSection_->setObjectName(QStringLiteral("LayoutRows"));
    for (const RowEntry& entry : kRows) {
        auto* row = new PositionSizeRow(QString(), rowsSection_);
        row->setObjectName(QLatin1String(entry.name));
        const TitleBlock block = entry.block;
        connect(row, &PositionSizeRow::changed, this, [this, block](const LayoutBlock& values) {
            // The edit goes into a copy. Changing layout_ itself would make saveLayout() find no
            // difference and return without writing.
            TitlePage next = layout_;
            values.storeIn(next, block);
            saveLayout(next);
        });
        rowsSection_->contentLayout()->addWidget(row);
        // Stored under the block's value, so that showLayout() and retranslate() find the row
        // whatever the order of the table.
        rows_[static_cast<std::size_t>(block)] = row;
    }
    // The rows start folded, leaving the preview as the first way to change the layout.
    rowsSection_->setExpanded(false);

    // One loop makes both text sections: index 0 opens the company's, index 7 the repair link's.
    for (int i = 0; i < int(std::size(kFields)); ++i) {
        if (i == 0 || i == kCompanyFieldCount)
            nextHeader();
        TextField::Options options;
        options.keyboardType = kFields[i].keyboard;
        auto* field = form_->addField(new TextField(QString(), options, column));
        // Member pointers can be compared, so the web domain is recognised by the member it fills,
        // not by its position. It is bound through hostText() with a message of its own.
        if (kFields[i].member == &CompanyDetails::herstelWebDomain)
            binder_.hostText(field, QLatin1String(kFields[i].column), kFields[i].member, &L::refWebDomainOnly);
        else
            binder_.text(field, QLatin1String(kFields[i].column), kFields[i].member);
        fields_.push_back(field);
    }
    firebaseNote_ = form_->addField(note(column, "FirebaseNote"));

    nextHeader();
    addInspector_ = form_->addWidget(addButton(column, "AddInspector"));
    connect(addInspector_, &QPushButton::clicked, this, &CompanyDetailsPage::addInspector);
    auto* inspectors = form_->addField(new QWidget(column));
    inspectorList_ = new QVBoxLayout(inspectors);
    inspectorList_->setContentsMargins(0, 0, 0, 0);
    inspectorList_->setSpacing(8);
    noInspectors_ = form_->addField(note(column, "NoInspectorsNote"));

    nextHeader();
    addInstrument_ = form_->addWidget(addButton(column, "AddInstrument"));
    connect(addInstrument_, &QPushButton::clicked, this, &CompanyDetailsPage::addInstrument);
    auto* instruments = form_->addField(new QWidget(column));
    instrumentList_ = new QVBoxLayout(instruments);
    instrumentList_->setContentsMargins(0, 0, 0, 0);
    instrumentList_->setSpacing(8);
    noInstruments_ = form_->addField(note(column, "NoInstrumentsNote"));
    autoFillNote_ = form_->addField(note(column, "AutoFillNote"));
    form_->addStretch();
    // Six sections are opened: logos, layout, the two groups of texts, inspectors and instruments.
    // retranslate() indexes kHeaders by this count, so one more would read past its end.
    Q_ASSERT(headers_.size() == std::size(kHeaders));

    overlay_ = new FileDropOverlay(form_);

    overlay_->setText(&AppLocalizations::dropXlsxHere);
    // Only the first of several dropped files is imported.
    connect(overlay_, &FileDropOverlay::dropped, this, [this](const QStringList& paths) {
        if (!paths.isEmpty())
            runImport(paths.first());
    });
    setContent(form_);
    // The widgets exist by now but both lists are still empty, so this sets the texts without
    // making cards. The load starts last, because its result is spread over everything made above.
    retranslate();
    setLocked(false);
    reload();
}

void CompanyDetailsPage::retranslate()
{
    const auto t = AppLocalizations::of(this);
    appBar()->setTitle(t.companyDetails());
    importAction_->setToolTip(t.importFromExcel());
    exportAction_->setToolTip(t.exportToExcel());
    for (std::size_t i = 0; i < headers_.size(); ++i)
        headers_[i]->setTitle((t.*kHeaders[i])());
    for (std::size_t i = 0; i < std::size(kLogos); ++i)
        logos_[i]->setLabel((t.*kLogos[i].label)());
    layoutNote_->setText(t.refLayoutNote());
    // The preview has no real title page behind it here, so the names of the blocks stand in for
    // their contents.
    preview_->setTitleText(t.positionRowTitle());
    preview_->setSubtitleText(t.positionRowSubtitle());
    preview_->setAddressName(t.positionRowAddress());
    rowsSection_->setTitle(t.positionRowsSection());
    for (const RowEntry& entry : kRows)
        rows_[static_cast<std::size_t>(entry.block)]->setLabel((t.*entry.label)());
    for (std::size_t i = 0; i < fields_.size(); ++i)
        fields_[i]->setLabel((t.*kFields[i].label)());
    // Relies on the web domain being the last entry of kFields; an entry added after it would get
    // this hint instead.
    fields_.back()->setHint(t.refWebDomainHint());
    firebaseNote_->setText(t.herstelFirebaseNote());
    addInspector_->setText(t.addInspector());
    noInspectors_->setText(t.noInspectorsAdded());
    addInstrument_->setText(t.addMeasurementInstrument());
    noInstruments_->setText(t.noMeasurementInstrumentsAdded());
    autoFillNote_->setText(t.autoFillNote());
    // The cards take their texts only when they are made, so a change of language rebuilds them.
    showInspectors();
    showInstruments();
}

void CompanyDetailsPage::reload()
{
    // The read step is static and captures nothing of the page; only the second step touches its
    // members.
    load([] { return read(DatabaseService::instance()); }, [this](Data data) { apply(std::move(data)); });
}

void CompanyDetailsPage::apply(Data data)
{
    // The order matters in two places: showLogos() reads the binder's draft, so the refresh comes
    // first, and showInstruments() looks up names in inspectors_, so that list is set before it.
    binder_.refresh(data.company);
    layout_ = data.layout;
    inspectors_ = std::move(data.inspectors);
    instruments_ = std::move(data.instruments);
    showLogos();
    showLayout();
    showInspectors();
    showInstruments();
    // Hidden by the constructor until there are values to export or to import over. Showing them
    // again after a later reload changes nothing.
    importAction_->show();
    exportAction_->show();
}

void CompanyDetailsPage::showLogos()
{
    // Takes the paths from the draft, so a logo just chosen shows without waiting for a reload.
    // The general company logo has no place in the preview.
    const CompanyDetails& c = binder_.draft();
    preview_->setBackgroundLogo(c.logoTitelpaginaPath);
    preview_->setCertificationLogo(c.logoSciosPath);
}

void CompanyDetailsPage::showLayout()
{
    // Gives the same layout to the preview and to each row, which brings the two ways of editing
    // back in step.
    preview_->setPage(layout_);
    for (const RowEntry& entry : kRows)
        rows_[static_cast<std::size_t>(entry.block)]->setBlock(LayoutBlock::of(layout_, entry.block));
}

void CompanyDetailsPage::setLocked(bool locked)
{
    // Never stored: the layout opens unlocked every time.
    locked_ = locked;
    preview_->setLocked(locked);
    for (PositionSizeRow* row : rows_)
        row->setLocked(locked);
}

void CompanyDetailsPage::saveLayout(const TitlePage& next)
{
    // Stops an edit that changes nothing from reaching the database.
    if (next == layout_)
        return;
    // Set before the write has run, so that a second edit made meanwhile builds on this one
    // instead of on the older layout.
    layout_ = next;
    DbQueue::of(this).run(
        this, [next] { DatabaseService::instance().saveTitlePageLayoutDefaults(next); },
        [this, next] {
            // Redraws only when no newer edit has come in. With edits A and B queued, layout_ is
            // already B when A finishes, so A is not drawn over it; B draws when its own write
            // ends.
            if (layout_ == next)
                showLayout();
            Q_EMIT layoutSaved();
        },
        [this](const QString& error) {
            showError(AppLocalizations::of(this).refDbFailed() + error);
            // The signal marks the end of the attempt, so it is emitted after a failure too.
            Q_EMIT layoutSaved();
        });
}

void CompanyDetailsPage::showInspectors()
{
    // Deferred deletion lets a card that is still handling an event finish before it goes.
    // Clearing the vector below drops the pointers at once.
    for (CardListRow* card : inspectorCards_)
        card->deleteLater();
    inspectorCards_.clear();
    const auto t = AppLocalizations::of(this);
    for (const CompanyInspector& inspector : inspectors_) {
        auto* card = new CardListRow(inspectorList_->parentWidget());
        card->setObjectName(QStringLiteral("InspectorCard"));
        card->setTitle(inspector.name);
        // The handlers keep the id and not a reference, because inspectors_ can be replaced while
        // the card is still there. An inspector without an id gets 0.
        const std::int64_t id = inspector.id.value_or(0);
        card->addTrailingButton(IconKind::Edit, t.refEdit(), [this, id] { editInspector(id); })
            ->setObjectName(QStringLiteral("CardEdit"));
        // The question blocks until it is answered, so it is asked in the next turn of the event
        // loop, after the button's own click has finished.
        QToolButton* remove = card->addTrailingButton(
            IconKind::Delete, t.deleteLabel(),
            [this, id] { QTimer::singleShot(0, this, [this, id] { deleteInspector(id); }); }, Theme::colors().error);
        remove->setObjectName(QStringLiteral("CardDelete"));
        connect(card, &CardListRow::clicked, this, [this, id] { editInspector(id); });
        inspectorList_->addWidget(card);
        inspectorCards_.push_back(card);
    }
    noInspectors_->setVisible(inspectors_.empty());
}

void CompanyDetailsPage::showInstruments()
{
    for (CardListRow* card : instrumentCards_)
        card->deleteLater();
    instrumentCards_.clear();
    const auto t = AppLocalizations::of(this);
    for (const MeasurementInstrument& instrument : instruments_) {
        auto* card = new CardListRow(instrumentList_->parentWidget());
        card->setObjectName(QStringLiteral("InstrumentCard"));
        card->setTitle(instrumentTitle(instrument));
        // The name is looked up in inspectors_ as it is now, which is why these cards must be
        // rebuilt when that list changes. An inspector who is no longer in the list is left out of
        // the subtitle.
        card->setSubtitle(instrumentSubtitle(instrument, inspectorName(inspectors_, instrument.inspectorId), t));
        const std::int64_t id = instrument.id.value_or(0);
        card->addTrailingButton(IconKind::Edit, t.refEdit(), [this, id] { editInstrument(id); })
            ->setObjectName(QStringLiteral("CardEdit"));
        // Deferred for the same reason as on the inspector cards: the click ends before the
        // question opens.
        QToolButton* remove = card->addTrailingButton(
            IconKind::Delete, t.deleteLabel(),
            [this, id] { QTimer::singleShot(0, this, [this, id] { deleteInstrument(id); }); }, Theme::colors().error);
        remove->setObjectName(QStringLiteral("CardDelete"));
        connect(card, &CardListRow::clicked, this, [this, id] { editInstrument(id); });
        instrumentList_->addWidget(card);
        instrumentCards_.push_back(card);
    }
    noInstruments_->setVisible(instruments_.empty());
}

void CompanyDetailsPage::refreshInspectors()
{
    // Reads the list on the database queue and shows it afterwards. On failure the old list and
    // its cards stay, and listsRefreshed is not emitted.
    DbQueue::of(this).run(
        this, [] { return DatabaseService::instance().getCompanyInspectors(); },
        [this](std::vector<CompanyInspector> list) {
            inspectors_ = std::move(list);
            showInspectors();
            // The instrument cards name their inspectors.
            showInstruments();
            Q_EMIT listsRefreshed();
        },
        [this](const QString& error) { showError(AppLocalizations::of(this).refDbFailed() + error); });
}

void CompanyDetailsPage::refreshInstruments()
{
    // No inspector card shows anything of an instrument, so only the instrument cards are rebuilt
    // here.
    DbQueue::of(this).run(
        this, [] { return DatabaseService::instance().getAllMeasurementInstruments(); },
        [this](std::vector<MeasurementInstrument> list) {
            instruments_ = std::move(list);
            showInstruments();
            Q_EMIT listsRefreshed();
        },
        [this](const QString& error) { showError(AppLocalizations::of(this).refDbFailed() + error); });
}

void CompanyDetailsPage::writeThen(std::function<void()> write, bool inspectors)
{
    // Rereads only after the write has succeeded; the flag picks which list. A failed write shows
    // its error and leaves the cards as they are.
    DbQueue::of(this).run(
        this, [write = std::move(write)] { write(); },
        [this, inspectors] { inspectors ? refreshInspectors() : refreshInstruments(); },
        [this](const QString& error) { showError(AppLocalizations::of(this).refDbFailed() + error); });
}

void CompanyDetailsPage::openInspector(std::optional<CompanyInspector> inspector)
{
    Navigator* nav = navigator();
    if (!nav)
        return;
    // Noted before the inspector is moved into the editor. Only a new inspector gets the focus in
    // the first field.
    const bool created = !inspector;
    auto* editor = new InspectorDetailPage(std::move(inspector));
    if (created)
        editor->focusFirstFieldWhenShown();
    // The list is reread when the editor reports a save, so leaving the editor without saving
    // costs no query.
    connect(editor, &InspectorDetailPage::saved, this, &CompanyDetailsPage::refreshInspectors);
    nav->push(editor);
}

void CompanyDetailsPage::addInspector()
{
    openInspector(std::nullopt);
}

void CompanyDetailsPage::editInspector(std::int64_t id)
{
    // Looks the inspector up in the current list, so the editor opens with the latest values read.
    // An id that is not found opens nothing.
    for (const CompanyInspector& i : inspectors_)
        if (i.id == id)
            return openInspector(i);
}

void CompanyDetailsPage::deleteInspector(std::int64_t id)
{
    // Taken before the question, so the text keeps the same name even if the list is reread while
    // the dialog is open.
    const QString name = inspectorName(inspectors_, id);
    const bool yes = ConfirmDialog::ask(
        this,
        [this, name] {
            // The texts are made inside the function, so each call uses the language of that
            // moment.
            const auto t = AppLocalizations::of(this);
            return ConfirmDialog::Texts{t.deleteInspectorTitle(), t.refDeleteConfirm().arg(name), t.deleteLabel(), {}};
        },
        true);
    if (yes)
        writeThen([id] { DatabaseService::instance().deleteCompanyInspector(id); }, true);
}

void CompanyDetailsPage::openInstrument(std::optional<MeasurementInstrument> instrument)
{
    Navigator* nav = navigator();
    if (!nav)
        return;
    // The function given to push() can run after this page is gone, so it holds a guarded pointer
    // and checks it first.
    const QPointer<CompanyDetailsPage> self(this);
    // The factory gives a plain Page, which offers no saved signal to connect to as the inspector
    // editor does. The refresh therefore goes along with push().
    Page* editor = EntryPoints::instance().makeMeasurementInstrumentPage(instrument);
    if (!instrument)
        editor->focusFirstFieldWhenShown();
    nav->push(editor, [self] {
        if (self)
            self->refreshInstruments();
    });
}

void CompanyDetailsPage::addInstrument()
{
    openInstrument(std::nullopt);
}

void CompanyDetailsPage::editInstrument(std::int64_t id)
{
    // As with the inspectors, the card's id is looked up in the current list and an unknown id
    // opens nothing.
    for (const MeasurementInstrument& m : instruments_)
        if (m.id == id)
            return openInstrument(m);
}

void CompanyDetailsPage::deleteInstrument(std::int64_t id)
{
    QString name;
    // An id that is not found leaves the name empty; the question is then still asked, without a
    // name.
    for (const MeasurementInstrument& m : instruments_)
        if (m.id == id)
            name = m.displayName();
    const bool yes = ConfirmDialog::ask(
        this,
        [this, name] {
            const auto t = AppLocalizations::of(this);
            return ConfirmDialog::Texts{
                t.deleteMeasurementInstrument(), t.refDeleteConfirm().arg(name), t.deleteLabel(), {}};
        },
        true);
    if (yes)
        writeThen([id] { DatabaseService::instance().deleteMeasurementInstrument(id); }, false);
}

void CompanyDetailsPage::exportToExcel()
{
    // Before the first load the draft has no id and the lists are empty, so there is nothing to
    // export.
    if (!loader()->hasShownContent() || !binder_.draft().id)
        return;
    // The values are copied into the step, so edits made while the workbook is being written do
    // not reach it. The company comes from the draft and the layout from layout_, which may be
    // ahead of what is stored.
    workbook_->runExport(
        [company = binder_.draft(), inspectors = inspectors_, instruments = instruments_, layout = layout_] {
            return CompanyDetailsExportService::generateExcel(company, inspectors, instruments, layout);
        });
}

void CompanyDetailsPage::pickAndImport()
{
    // Checked before the file picker opens, so that no file is asked for in vain.
    if (!loader()->hasShownContent())
        return;
    if (const std::optional<QString> path = workbook_->pick())
        runImport(*path);
}

void CompanyDetailsPage::runImport(const QString& path)
{
    // Checked again here because a dropped file comes in directly, without passing
    // pickAndImport().
    if (!loader()->hasShownContent())
        return;
    // What was typed is stored first: the import starts after the queue ran
    // this save, so the workbook's values are the last word.
    binder_.save();
    workbook_->runImport(
        path,
        [](const QString& file) { return CompanyDetailsExportService(DatabaseService::instance()).importExcel(file); },
        [this](const CompanyDetailsImportResult& result) {
            // Anything typed while the import ran goes next; the queue then
            // reads what both stored.
            binder_.save();
            // Brings in the company, both lists and the layout in one read, since a workbook may
            // have changed each of them.
            reload();
            const QPointer<CompanyDetailsPage> self(this);
            // The dialog opens in the next turn of the event loop, after this handler has
            // returned. The result is copied into the function because the reference does not
            // outlive the handler.
            QTimer::singleShot(0, this, [self, result] {
                if (!self)
                    return;
                const auto t = AppLocalizations::of(self);
                // Four lines in a fixed order: company, inspectors, instruments, layout. The two
                // counts are filled in by one arg() call, added first and updated second, so 2
                // added and 1 updated fill the lower and the higher place marker in that order.
                const QStringList lines{result.companyUpdated ? t.refCompanyUpdated() : t.refCompanyUnchanged(),
                                        t.refInspectorsResult().arg(QString::number(result.inspectorsAdded),
                                                                    QString::number(result.inspectorsUpdated)),
                                        t.refInstrumentsResult().arg(QString::number(result.instrumentsAdded),
                                                                     QString::number(result.instrumentsUpdated)),
                                        result.layoutUpdated ? t.refLayoutUpdated() : t.refLayoutUnchanged()};
                ImportResultDialog::show(self, t.importComplete(), lines.join(u'\n'));
            });
        });
}

} // namespace dovalek
