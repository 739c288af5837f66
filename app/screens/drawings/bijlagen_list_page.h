#pragma once

#include "app/models/bijlage.h"
#include "app/screens/drawings/file_list_page.h"

#include <QHash>

#include <vector>

namespace dovalek {

// The PDF attachments of one inspection in the order added, each with its
// page count once known: add, preview, rename, delete.
class BijlagenListPage : public FileListPage {
    Q_OBJECT
public:
    explicit BijlagenListPage(std::int64_t inspectionId, QWidget* parent = nullptr);

    const std::vector<Bijlage>& bijlagen() const { return bijlagen_; }

    void reload() override;
    // The list stays as it is when the preview closes.
    void resumed() override {}
    void openRow(std::int64_t id) override;
    void renameRow(std::int64_t id) override;
    void deleteRow(std::int64_t id) override;
    void retranslate() override;

Q_SIGNALS:
    // Every attachment of the current list has been counted or has failed.
    void countingFinished();

protected:
    FileCheck::Kind checkKind() const override { return FileCheck::Kind::Attachment; }
    QStringList filters() const override;
    QString folder() const override { return QStringLiteral("bijlagen"); }
    QString extensionFor(const QString&) const override { return QStringLiteral("pdf"); }
    Inserter inserter() const override;

private:
    const Bijlage* find(std::int64_t id) const;
    void refreshItems();
    // Counts the next attachment without a count, one file at a time.
    void countNext(int generation, std::size_t from);

    std::vector<Bijlage> bijlagen_;
    // Counts found so far; a failed file has none and is tried at the next load.
    QHash<std::int64_t, int> pageCounts_;
    int generation_ = 0;
};

} // namespace dovalek
