#pragma once

#include <QString>
#include <QStringList>

#include <optional>
#include <vector>

namespace dovalek {

class DatabaseService;

struct StandardsImportResult {
    int added = 0;
    int updated = 0;
    int skipped = 0; // rows with a value whose category is unknown

    bool operator==(const StandardsImportResult&) const = default;
};

// Exchanges the 26 option lists of `standards` as one workbook: sheet
// "Standaarden" with the columns "Categorie", "Weergavenaam", "Waarde". The
// import adds entries and renames existing ones, never deletes.
class StandardsExportService {
public:
    struct Category {
        QString key;
        QString dutch;
        QString english;
    };
    // The 26 categories in their order.
    static const std::vector<Category>& categories();

    explicit StandardsExportService(DatabaseService& database);

    // Writes the workbook into the exports folder and returns its path;
    // `labels` are the 26 category labels, in key order, in the user's language.
    QString generateExcel(const QStringList& labels);

    // Reads the first sheet of the workbook at path and writes its rows in
    // one transaction. Throws on a file that is no .xlsx workbook, an import
    // already running or a database failure; nothing is stored then.
    StandardsImportResult importExcel(const QString& path);

    // The key of a category text: a key or a label, trimmed, any letter case.
    static std::optional<QString> resolveCategory(const QString& text);

private:
    DatabaseService& database_;
};

} // namespace dovalek
