// Title pages, the default title-page layout and the company's own data.
#include "app/db/record_ops.h"

namespace dovalek {

using S = DatabaseService;
using R = RecordOps;

// Title pages name their inspection as parent through inspection_id and bring no schema function.
// The three tables after it declare no parent, and each points to its own ensure function.
const R::Table R::titlePages{"title_pages", nullptr, true, {{"inspection_id", "inspections", GoneRecord::Inspection}}};
const R::Table R::companyDetails{"company_details", &S::ensureCompanySchema_, false};
const R::Table R::companyInspectors{"company_inspectors", &S::ensureCompanyInspectorsSchema_, false};
const R::Table R::measurementInstruments{"measurement_instruments", &S::ensureMeasurementInstrumentsSchema_, false};

// The list is built on the first call, once even with several threads, and then shared by
// reference. It serves as the starting layout and also as the list of layout columns: reading and
// saving the defaults both walk it. A block added here therefore needs its four columns in
// title_pages and in title_page_defaults.
const TitlePageLayout& S::builtInTitlePageLayout()
{
    static const TitlePageLayout layout = [] {
        struct Block {
            const char* name;
            double x, y, w, h;
        };
        const Block blocks[] = {
            {"title", 0.5, 0.15, 0.8, 0.1},  {"subtitle", 0.5, 0.26, 0.7, 0.07},
            {"photo", 0.5, 0.5, 0.6, 0.35},  {"date", 0.5, 0.78, 0.7, 0.065},
            {"code", 0.5, 0.86, 0.7, 0.065}, {"project", 0.5, 0.93, 0.7, 0.065},
            {"logo", 0.82, 0.07, 0.3, 0.12}, {"address_name", 0.5, 0.72, 0.7, 0.065},
        };
        TitlePageLayout values;
        for (const Block& b : blocks) {
            const QString name = QString::fromLatin1(b.name);
            // Each block gives four entries, so title yields title_x 0.5, title_y 0.15, title_w
            // 0.8 and title_h 0.1, and the eight blocks yield 32.
            values.emplace_back(name + QStringLiteral("_x"), b.x);
            values.emplace_back(name + QStringLiteral("_y"), b.y);
            values.emplace_back(name + QStringLiteral("_w"), b.w);
            values.emplace_back(name + QStringLiteral("_h"), b.h);
        }
        return values;
    }();
    return layout;
}

std::optional<TitlePage> S::getTitlePage(std::int64_t inspectionId)
{
    return R::one<TitlePage>(*this, R::titlePages, QStringLiteral("inspection_id = ?"), {inspectionId});
}
std::int64_t S::insertTitlePage(const TitlePage& r)
{
    return R::insert(*this, R::titlePages, r);
}
void S::updateTitlePage(const TitlePage& r)
{
    R::update(*this, R::titlePages, r);
}
void S::saveChanges(const TitlePage& b, const TitlePage& a)
{
    R::saveChanges(*this, R::titlePages, b, a);
}

// An existing page is returned as it is. Otherwise a new one is filled with the layout and the
// fixed settings, inserted and read back.
TitlePage S::getOrCreateTitlePage(std::int64_t inspectionId)
{
    std::optional<TitlePage> page;
    // Check and insert together, so two calls never make two pages.
    transaction_([&](SqlDatabase&) {
        page = getTitlePage(inspectionId);
        if (page)
            return;
        // A page left open below may read after its inspection was deleted:
        // a title page for no inspection would be a row nothing ever removes.
        requireInspection(inspectionId);
        // The saved defaults are used as a whole when there are any, otherwise the built-in
        // layout. Columns left null in the saved row have been filled in by then.
        const auto defaults = getTitlePageLayoutDefaults();
        TitlePage fresh;
        fresh.inspectionId = inspectionId;
        // The layout is a list of column names and values, so the page is filled as a row and
        // turned back into a record for the insert.
        Row row = fresh.toMap();
        // Both sides of the choice are const lvalues, so the loop runs over a reference and copies
        // neither list.
        for (const auto& [column, value] : defaults ? *defaults : builtInTitlePageLayout())
            row.set(column, value);
        row.set(QStringLiteral("show_scios_logo"), std::int64_t{1});
        row.set(QStringLiteral("date_color_white"), std::int64_t{0});
        row.set(QStringLiteral("code_color_white"), std::int64_t{0});
        row.set(QStringLiteral("project_color_white"), std::int64_t{0});
        row.set(QStringLiteral("layout_locked"), std::int64_t{1});
        insertTitlePage(TitlePage::fromMap(row));
        // Read again so that the caller gets the page as it is stored, with the id the database
        // gave it.
        page = getTitlePage(inspectionId);
    });
    if (!page)
        throw AppException(QStringLiteral("De titelpagina is aangemaakt maar kon niet worden gelezen."));
    return *page;
}

// No row means nothing was saved, and the result is empty so that the caller can choose the
// built-in layout itself.
std::optional<TitlePageLayout> S::getTitlePageLayoutDefaults()
{
    R::Use use(*this, {"title_page_defaults"});
    const auto rows = use.db().query(QStringLiteral("title_page_defaults"), {.limit = 1});
    if (rows.empty())
        return std::nullopt;
    // Starting from the built-in values lets a null column keep its own: a row with only title_x
    // filled changes that one and leaves the other 31.
    TitlePageLayout values = builtInTitlePageLayout();
    for (auto& [column, value] : values) {
        const SqlValue& v = rows.front().value(column);
        if (const auto* d = std::get_if<double>(&v))
            value = *d;
        else if (const auto* n = std::get_if<std::int64_t>(&v))
            value = static_cast<double>(*n);
        else if (!isNull(v))
            throw AppException(QStringLiteral("De standaardindeling van de titelpagina is ongeldig (%1).").arg(column));
    }
    return values;
}

// Only the layout columns of the page are kept as defaults, not its other fields. A null on the
// page is stored as null, and reading turns it into the built-in value.
void S::saveTitlePageLayoutDefaults(const TitlePage& page)
{
    const Row map = page.toMap();
    // The fixed id together with Replace below keeps the defaults in one row: a second save takes
    // the place of the first.
    Row row{{QStringLiteral("id"), std::int64_t{1}}};
    for (const auto& [column, fallback] : builtInTitlePageLayout())
        row.set(column, map.value(column));
    R::Use use(*this, {"title_page_defaults"});
    use.db().insert(QStringLiteral("title_page_defaults"), row, ConflictAlgorithm::Replace);
}

// Company details: the first row of its table.
std::optional<CompanyDetails> S::getCompanyDetails()
{
    R::Use use(*this, R::companyDetails);
    const auto rows = use.db().query(QStringLiteral("company_details"), {.limit = 1});
    if (rows.empty())
        return std::nullopt;
    return CompanyDetails::fromMap(rows.front());
}

// With an id the update goes to that row. Without one it goes to the row that is already there,
// and an insert follows only when the table is empty, so saving a record without id twice leaves
// one row.
void S::saveCompanyDetails(const CompanyDetails& record)
{
    R::Use use(*this, R::companyDetails);
    SqlDatabase& db = use.db();
    // The look-up and the write belong together: with a gap between them, two saves could both
    // find the table empty and both insert.
    db.transaction([&] {
        const QString table = QStringLiteral("company_details");
        if (record.id) {
            db.update(table, record.toMap(), QStringLiteral("id = ?"), {*record.id});
            return;
        }
        // The same first-row query as in getCompanyDetails, reading only the id because that is
        // all the update needs.
        const auto rows = db.query(table, {.limit = 1, .columns = {QStringLiteral("id")}});
        if (rows.empty())
            db.insert(table, record.toMap());
        else
            db.update(table, record.toMap(), QStringLiteral("id = ?"), {rows.front().value(u"id")});
    });
}
void S::saveChanges(const CompanyDetails& b, const CompanyDetails& a)
{
    R::saveChanges(*this, R::companyDetails, b, a);
}

std::vector<CompanyInspector> S::getCompanyInspectors()
{
    return R::list<CompanyInspector>(*this, R::companyInspectors, {}, {}, QStringLiteral("id ASC"));
}
std::int64_t S::insertCompanyInspector(const CompanyInspector& r)
{
    return R::insert(*this, R::companyInspectors, r);
}
void S::updateCompanyInspector(const CompanyInspector& r)
{
    R::update(*this, R::companyInspectors, r);
}
void S::deleteCompanyInspector(std::int64_t id)
{
    R::deleteById(*this, R::companyInspectors, id);
}
void S::saveChanges(const CompanyInspector& b, const CompanyInspector& a)
{
    R::saveChanges(*this, R::companyInspectors, b, a);
}

// The instruments of one inspector come next to each other, and the id fixes the order among them.
std::vector<MeasurementInstrument> S::getAllMeasurementInstruments()
{
    return R::list<MeasurementInstrument>(*this, R::measurementInstruments, {}, {},
                                          QStringLiteral("inspector_id ASC, id ASC"));
}
std::int64_t S::insertMeasurementInstrument(const MeasurementInstrument& r)
{
    return R::insert(*this, R::measurementInstruments, r);
}
void S::updateMeasurementInstrument(const MeasurementInstrument& r)
{
    R::update(*this, R::measurementInstruments, r);
}
void S::deleteMeasurementInstrument(std::int64_t id)
{
    R::deleteById(*this, R::measurementInstruments, id);
}
void S::saveChanges(const MeasurementInstrument& b, const MeasurementInstrument& a)
{
    R::saveChanges(*this, R::measurementInstruments, b, a);
}

} // namespace dovalek
