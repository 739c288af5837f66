#pragma once

#include "app/models/tekening.h"
#include "app/screens/drawings/file_list_page.h"

#include <vector>

namespace dovalek {

// The drawings of one inspection, ordered by name: add an image or a PDF, open
// one to place pins, rename or delete it (with its pins).
class TekeningenListPage : public FileListPage {
    Q_OBJECT
public:
    explicit TekeningenListPage(std::int64_t inspectionId, QWidget* parent = nullptr);

    const std::vector<Tekening>& tekeningen() const { return tekeningen_; }

    void reload() override;
    void openRow(std::int64_t id) override;
    void renameRow(std::int64_t id) override;
    void deleteRow(std::int64_t id) override;
    void retranslate() override;

protected:
    FileCheck::Kind checkKind() const override { return FileCheck::Kind::Drawing; }
    QStringList filters() const override;
    QString folder() const override { return QStringLiteral("tekeningen"); }
    QString extensionFor(const QString& picked) const override;
    Inserter inserter() const override;
    void added(std::int64_t id) override;

private:
    const Tekening* find(std::int64_t id) const;

    std::vector<Tekening> tekeningen_;
    // The drawing just added, opened once the list that holds it has loaded.
    std::optional<std::int64_t> openWhenLoaded_;
};

} // namespace dovalek
