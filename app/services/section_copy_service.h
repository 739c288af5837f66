#pragma once

#include "app/db/database_service.h"

#include <QString>

#include <cstdint>
#include <optional>
#include <set>
#include <utility>
#include <vector>

namespace dovalek {

// Takes switchboards, solar installations and defects over from one inspection
// into another: finds the source records that already occur in the target,
// counts what there is, and copies per source record with the action chosen
// for it. Synchronous, for the window's database queue. Its texts are Dutch only.
class SectionCopyService {
public:
    enum class Section { Switchboards, Solar, Defects };
    static constexpr Section kSections[] = {Section::Switchboards, Section::Solar, Section::Defects};
    using Sections = std::set<Section>;

    // An inspection as the copy names it.
    struct CopySource {
        std::int64_t id = 0;
        QString projectNumber;
        QString addressName;
        QString title;
    };

    // One source record that already occurs in the target.
    struct DuplicateEntry {
        Section section;
        std::int64_t sourceId;
        std::int64_t targetId;
        QString sourceLabel;
        QString targetLabel;
        DuplicateCopyAction action = DuplicateCopyAction::skip;
    };

    struct Counts {
        std::int64_t switchboards = 0;
        std::int64_t solar = 0;
        std::int64_t defects = 0;
        std::int64_t of(Section section) const;
    };

    // Source records that a copy has dealt with (copied, or skipped as chosen).
    using Copied = std::set<std::pair<Section, std::int64_t>>;
    struct Outcome {
        Copied copied;
        // The failure that stopped the copy; nothing when it finished.
        std::optional<QString> error;
    };

    explicit SectionCopyService(DatabaseService& db);

    Counts counts(std::int64_t inspectionId);

    // The duplicates of the chosen sections, in section order, then source
    // order; each source record with its first match in the target.
    std::vector<DuplicateEntry> findDuplicates(std::int64_t sourceId, std::int64_t targetId, const Sections& sections);

    // Copies the chosen sections one source record per database call, each
    // with the action of its entry (records without one are copied unmarked).
    // Records in `alreadyCopied` are left alone, so that running it again
    // after a failure never puts a record into the target twice.
    Outcome execute(std::int64_t sourceId, std::int64_t targetId, const Sections& sections,
                    const std::vector<DuplicateEntry>& entries, const Copied& alreadyCopied = {});

    // "Onderdelen overgenomen", with how many were marked, replaced and skipped.
    static QString summaryMessage(const std::vector<DuplicateEntry>& entries);
    static QString sectionKind(Section section);
    static QString actionLabel(DuplicateCopyAction action);
    static QString sourceLabel(const CopySource& source);
    static QString switchboardLabel(const Switchboard& record);
    static QString solarLabel(const SolarInstallation& record);
    static QString defectLabel(const Defect& record);

private:
    DatabaseService& db_;
};

} // namespace dovalek
