#pragma once

#include "app/models/noodverlichting_installation.h"
#include "app/ui/register_page.h"

#include <cstdint>
#include <functional>
#include <vector>

class QToolButton;

namespace dovalek {

// The emergency-lighting register of one inspection: the fittings in their
// stored order, reordering by the handle, new, copy, delete (one or all), the
// workbook export and import, the remote import, and the fitting editor beside
// the list from 800 px.
class NoodverlichtingListPage : public RegisterPage {
    Q_OBJECT
public:
    explicit NoodverlichtingListPage(std::int64_t inspectionId, QWidget* parent = nullptr);

    std::int64_t inspectionId() const { return inspectionId_; }
    const std::vector<NoodverlichtingInstallation>& fittings() const { return fittings_; }

    void reload() override;
    void retranslate() override;
    // Every change reloads by itself; coming back from a page above (the remote
    // import closed by back) leaves the list as it is. The editor in the pane
    // still reads its fitting again.
    void resumed() override { resumeEditor(); }

    void createInstallation();
    void copyInstallation(std::int64_t id);
    void deleteInstallation(std::int64_t id);
    void deleteAllInstallations();
    void exportExcel();
    void importExcel();
    void openImportLog();

    // The editor's save: the row follows the stored record.
    void installationSaved(const NoodverlichtingInstallation& saved);

Q_SIGNALS:
    // A workbook export or import ended (either way).
    void exportFinished();
    void importFinished();

protected:
    DetailView* makeEditor(std::int64_t id) override;
    Page* makeRecordPage(std::int64_t id) override;
    RecordRef recordOf(std::int64_t key) const override;

private:
    void show(std::vector<NoodverlichtingInstallation> fittings);
    void updateActions();
    void rowButton(std::int64_t id, const QString& key);
    // Runs a write on the queue, then reloads (and then `done`); a failure shows "Fout: ".
    void write(std::function<void()> job, std::function<void()> done = {});

    std::int64_t inspectionId_;
    std::vector<NoodverlichtingInstallation> fittings_;
    QToolButton* remoteButton_ = nullptr;
    QToolButton* importButton_ = nullptr;
    QToolButton* exportButton_ = nullptr;
    QToolButton* deleteAllButton_ = nullptr;
    bool exporting_ = false;
    bool importing_ = false;
};

} // namespace dovalek
