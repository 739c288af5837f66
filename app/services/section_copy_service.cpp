/*
 * Finds the records of one inspection that already occur in another, and copies whole sections
 * across record by record. findDuplicates() gives entries that are preset to skip; the caller can
 * change their actions and pass them to execute(), which ties them to the source records by
 * section and id. execute() reports the records it has dealt with even when it fails, and that set
 * can be passed in again to continue the copy. The static functions make the Dutch labels and the
 * summary text.
 */
#include "app/services/section_copy_service.h"

#include "app/utils/error_text.h"

#include <QStringList>

#include <map>

namespace dovalek {

namespace {

using Section = SectionCopyService::Section;
using CopyEntry = SectionCopyService::DuplicateEntry;

// Head "Kast 1" with location "Kelder" gives "Kast 1 (Kelder)"; without a head the location stands
// alone, without brackets.
QString joinLabel(const QString& head, const QString& location)
{
    return head.isEmpty() ? location : head + QStringLiteral(" (") + location + QLatin1Char(')');
}

template <typename Record, typename Label>
void collect(std::vector<CopyEntry>& out, Section section, const std::vector<Record>& sources,
             const std::vector<Record>& targets, Label label)
{
    for (const Record& s : sources) {
        for (const Record& t : targets) {
            if (!s.matchesForDuplicate(t))
                continue;
            // An entry refers to both records by id, so a pair in which either id is absent gives
            // none. The preset action is skip: a duplicate is copied only after another action has
            // been chosen for it.
            if (s.id && t.id)
                out.push_back({section, *s.id, *t.id, label(s), label(t), DuplicateCopyAction::skip});
            // The first match ends the search, so a source record has at most one entry. Two
            // source records can still point to the same target record.
            break;
        }
    }
}

// Copies the section's records one per call, each with the action of its
// entry; the section was read once, by the caller.
template <typename Record, typename Copy>
void copyEach(Section section, const std::vector<Record>& records, const std::vector<CopyEntry>& entries,
              SectionCopyService::Copied& copied, Copy copy)
{
    // A later entry for the same record wins, as it always did.
    std::map<std::int64_t, const CopyEntry*> entryOf;
    // Ids are unique only within a section: switchboard 7 and defect 7 can both have an entry, so
    // the other sections are filtered out. The map holds pointers into `entries`, which must stay
    // unchanged during the loop.
    for (const CopyEntry& e : entries) {
        if (e.section == section)
            entryOf[e.sourceId] = &e;
    }
    for (const Record& record : records) {
        const std::int64_t id = record.id.value_or(0);
        // The set holds the records of an earlier run as well as those handled so far in this one.
        if (copied.count({section, id}))
            continue;
        DuplicateCopyAction action = DuplicateCopyAction::copyUnmarked;
        DatabaseService::ReplaceTargets replace;
        // An entry for source 7 and target 12 with the action replace gives the actions {7:
        // replace} and the targets {7: 12}. With copyMarked the action is passed on but the
        // targets stay empty.
        if (const auto it = entryOf.find(id); it != entryOf.end()) {
            action = it->second->action;
            if (action == DuplicateCopyAction::replace)
                replace[id] = it->second->targetId;
        }
        // A skipped record causes no database call, but is still recorded below as dealt with.
        if (action != DuplicateCopyAction::skip)
            copy(std::vector<Record>{record}, DatabaseService::CopyActions{{id, action}}, replace);
        // Must come after the copy: if that throws, the record stays out of the set and is tried
        // again in the next run. `copied` refers to the caller's set, so the progress made before
        // an exception is kept.
        copied.insert({section, id});
    }
}

} // namespace

std::int64_t SectionCopyService::Counts::of(Section section) const
{
    switch (section) {
    case Section::Switchboards: return switchboards;
    case Section::Solar: return solar;
    case Section::Defects: return defects;
    }
    // Not reached for the three declared sections; it gives any other value a defined result.
    return 0;
}

SectionCopyService::SectionCopyService(DatabaseService& db)
    : db_(db)
{
}

SectionCopyService::Counts SectionCopyService::counts(std::int64_t inspectionId)
{
    // The values follow the field order of Counts. All three have the same type, so a different
    // order there would swap the numbers without an error.
    return {db_.countSwitchboards(inspectionId), db_.countSolarInstallations(inspectionId),
            db_.countDefects(inspectionId)};
}

std::vector<SectionCopyService::DuplicateEntry>
SectionCopyService::findDuplicates(std::int64_t sourceId, std::int64_t targetId, const Sections& sections)
{
    std::vector<DuplicateEntry> entries;
    // The records of a section are read only if it was chosen, once for each inspection. The fixed
    // order of these tests sets the order of the entries, and the label function has to fit the
    // record type.
    if (sections.count(Section::Switchboards))
        collect(entries, Section::Switchboards, db_.getSwitchboards(sourceId), db_.getSwitchboards(targetId),
                &SectionCopyService::switchboardLabel);
    if (sections.count(Section::Solar))
        collect(entries, Section::Solar, db_.getSolarInstallations(sourceId), db_.getSolarInstallations(targetId),
                &SectionCopyService::solarLabel);
    if (sections.count(Section::Defects))
        collect(entries, Section::Defects, db_.getDefects(sourceId), db_.getDefects(targetId),
                &SectionCopyService::defectLabel);
    return entries;
}

SectionCopyService::Outcome SectionCopyService::execute(std::int64_t sourceId, std::int64_t targetId,
                                                        const Sections& sections,
                                                        const std::vector<DuplicateEntry>& entries,
                                                        const Copied& alreadyCopied)
{
    Outcome outcome;
    // Starting from the given set makes the result cumulative: the caller can pass it straight
    // into the next attempt.
    outcome.copied = alreadyCopied;
    // An exception ends the whole copy, including the sections not yet started. It is returned as
    // text in the outcome instead of being thrown on, so that `copied` reaches the caller too.
    try {
        // One record per call, so that a failure leaves a clear line between
        // what was copied and what was not; each section is read once.
        for (Section section : sections) {
            // A std::set is walked in the order of the enum, so the switchboards go first and the
            // defects last, however the caller filled it.
            switch (section) {
            case Section::Switchboards:
                // The sections differ in record type and database call, so the lambda supplies the
                // call while copyEach() keeps the shared rules on actions and progress.
                copyEach(section, db_.getSwitchboards(sourceId), entries, outcome.copied,
                         [&](const auto& one, const auto& actions, const auto& replace) {
                             db_.copySwitchboardsToInspection(one, targetId, actions, replace);
                         });
                break;
            case Section::Solar:
                copyEach(section, db_.getSolarInstallations(sourceId), entries, outcome.copied,
                         [&](const auto& one, const auto& actions, const auto& replace) {
                             db_.copySolarInstallationsToInspection(one, targetId, actions, replace);
                         });
                break;
            case Section::Defects:
                copyEach(section, db_.getDefects(sourceId), entries, outcome.copied,
                         [&](const auto& one, const auto& actions, const auto& replace) {
                             db_.copyDefectsToInspection(one, targetId, actions, replace);
                         });
                break;
            }
        }
    } catch (...) {
        outcome.error = errorText(std::current_exception());
    }
    return outcome;
}

QString SectionCopyService::summaryMessage(const std::vector<DuplicateEntry>& entries)
{
    // Counts the chosen actions, not what execute() did, so the text suits only a copy that has
    // finished.
    int marked = 0;
    int replaced = 0;
    int skipped = 0;
    for (const DuplicateEntry& e : entries) {
        // Each comparison adds 0 or 1. Entries with copyUnmarked are not counted, as the summary
        // does not mention them.
        marked += e.action == DuplicateCopyAction::copyMarked;
        replaced += e.action == DuplicateCopyAction::replace;
        skipped += e.action == DuplicateCopyAction::skip;
    }
    // Zero counts are left out: 2 marked, 0 replaced and 1 skipped gives "Onderdelen overgenomen
    // (2 gemarkeerd, 1 overgeslagen)".
    QStringList parts;
    if (marked > 0)
        parts << QString::number(marked) + QStringLiteral(" gemarkeerd");
    if (replaced > 0)
        parts << QString::number(replaced) + QStringLiteral(" vervangen");
    if (skipped > 0)
        parts << QString::number(skipped) + QStringLiteral(" overgeslagen");
    if (parts.isEmpty())
        return QStringLiteral("Onderdelen overgenomen");
    return QStringLiteral("Onderdelen overgenomen (") + parts.join(QStringLiteral(", ")) + QLatin1Char(')');
}

QString SectionCopyService::sectionKind(Section section)
{
    switch (section) {
    case Section::Switchboards: return QStringLiteral("Verdeler");
    case Section::Solar: return QStringLiteral("Zonnestroom-installatie");
    case Section::Defects: return QStringLiteral("Constatering");
    }
    return {};
}

QString SectionCopyService::actionLabel(DuplicateCopyAction action)
{
    switch (action) {
    case DuplicateCopyAction::skip: return QStringLiteral("Niet overnemen");
    case DuplicateCopyAction::copyMarked: return QStringLiteral("Overnemen en markeren");
    case DuplicateCopyAction::copyUnmarked: return QStringLiteral("Overnemen zonder markeren");
    case DuplicateCopyAction::replace: return QStringLiteral("Overnemen en bestaand vervangen");
    }
    return {};
}

QString SectionCopyService::sourceLabel(const CopySource& source)
{
    QStringList parts;
    if (!source.projectNumber.isEmpty())
        parts << source.projectNumber;
    if (!source.addressName.isEmpty())
        parts << source.addressName;
    // The title, or the id in its place, is always added, so the label is never empty: id 7 with
    // only a project number P12 gives "P12 · Inspectie #7".
    parts << (source.title.isEmpty() ? QStringLiteral("Inspectie #") + QString::number(source.id) : source.title);
    return parts.join(QStringLiteral(" · "));
}

QString SectionCopyService::switchboardLabel(const Switchboard& record)
{
    return joinLabel(record.name, record.locationFull());
}

QString SectionCopyService::solarLabel(const SolarInstallation& record)
{
    const QString location = record.locationFull();
    // The sublocation is added only when filled in, so that no loose dash is left at the end.
    return record.panelSublocation.isEmpty() ? location : location + QStringLiteral(" - ") + record.panelSublocation;
}

QString SectionCopyService::defectLabel(const Defect& record)
{
    return joinLabel(record.naamCode, record.locationFull());
}

} // namespace dovalek
