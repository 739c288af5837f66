/*
 * Drives the dialog that copies sections from one inspection to another, both through its static
 * helpers and through its real buttons. The helper tests check the summary text, the labels and
 * the duplicate search without showing a dialog. The others fill a source and a target inspection
 * in the database, show the dialog, wait for its counts and click on to the end. Without
 * duplicates the copy runs from step 1; with duplicates the dialog goes to step 2, where an action
 * is chosen per entry. Loading, checking and copying finish after the call that started them, so
 * the tests wait on signals before they look at the state.
 */
#include "app/screens/copy_sections_dialog.h"
#include "app/screens/shell/home_page.h"
#include "tests/screens/shell_test_support.h"

#include <QCheckBox>
#include <QComboBox>

using namespace dovalek;

namespace {

using Entry = CopySectionsDialog::DuplicateEntry;
using Section = CopySectionsDialog::Section;

// Returns the id of the new row, so that a test can compare it with the source and target ids the
// duplicate search reports. Fields not set here keep their defaults.
std::int64_t addSwitchboard(std::int64_t inspection, const QString& name, const QString& location)
{
    Switchboard s;
    s.inspectionId = inspection;
    s.name = name;
    s.location = location;
    return DatabaseService::instance().insertSwitchboard(s);
}

// The location is the same for each defect, so the tests vary code and description alone. It comes
// back in the expected label "C1 (Kelder)".
std::int64_t addDefect(std::int64_t inspection, const QString& code, const QString& description)
{
    Defect d;
    d.inspectionId = inspection;
    d.naamCode = code;
    d.location = QStringLiteral("Kelder");
    d.description = description;
    return DatabaseService::instance().insertDefect(d);
}

// The id must belong to an existing inspection, because the lookup result is dereferenced
// unchecked. Project number, address name and title stay at their defaults.
InspectionTileInfo infoOf(std::int64_t id)
{
    InspectionTileInfo info;
    info.inspection = *DatabaseService::instance().getInspection(id);
    return info;
}

} // namespace

// Each test gets its own fixture and home page from init(). home_ is a plain pointer which this
// class hands to the root and never deletes itself; it must not be used after cleanup().
class CopySectionsDialogTest : public QObject {
    Q_OBJECT
private:
    std::unique_ptr<test::ShellFixture> f_;
    HomePage* home_ = nullptr;

    // Shows the dialog with a single source to choose from and returns once the counts are in. On
    // a timeout it only logs a warning and still returns the dialog, so the failure then shows up
    // in the checks of the calling test.
    std::unique_ptr<CopySectionsDialog> open(std::int64_t target, std::int64_t source)
    {
        auto dialog = std::make_unique<CopySectionsDialog>(home_, infoOf(target),
                                                           std::vector<InspectionTileInfo>{infoOf(source)});
        dialog->show();
        // The target counts, then the source counts.
        const bool ready = QTest::qWaitFor([&] {
            // Both conditions are needed: the box text still holds "..." while its count is
            // pending, even if the dialog itself no longer reports loading.
            const QString text = dialog->sectionBox(Section::Switchboards)->text();
            return !dialog->isLoading() && !text.contains(QLatin1String("..."));
        }, 10000);
        if (!ready)
            qWarning("the dialog did not finish loading");
        return dialog;
    }

private Q_SLOTS:
    // Qt Test calls this before each test function and each data row, so no records or widgets
    // carry over between them.
    void init()
    {
        f_ = std::make_unique<test::ShellFixture>();
        home_ = new HomePage;
        f_->root->setHomePage(home_);
    }
    void cleanup() { f_.reset(); }

    // Rows for summary(). A kind with count zero is left out, and without anything to count the
    // brackets go too. The last row mixes the input order to show that the text has a fixed one:
    // marked, replaced, skipped.
    void summary_data()
    {
        QTest::addColumn<QList<int>>("actions");
        QTest::addColumn<QString>("summary");
        const int skip = int(DuplicateCopyAction::skip), marked = int(DuplicateCopyAction::copyMarked),
                  unmarked = int(DuplicateCopyAction::copyUnmarked), replace = int(DuplicateCopyAction::replace);
        QTest::newRow("no duplicates") << QList<int>{} << "Onderdelen overgenomen";
        QTest::newRow("three skipped") << QList<int>{skip, skip, skip} << "Onderdelen overgenomen (3 overgeslagen)";
        QTest::newRow("unmarked is not counted") << QList<int>{unmarked, unmarked} << "Onderdelen overgenomen";
        QTest::newRow("all kinds in order") << QList<int>{skip, replace, marked, unmarked, marked}
                                            << "Onderdelen overgenomen (2 gemarkeerd, 1 vervangen, 1 overgeslagen)";
    }
    void summary()
    {
        QFETCH(QList<int>, actions);
        QFETCH(QString, summary);
        std::vector<Entry> entries;
        // The table carries the actions as plain ints, so they are cast back here. Section, ids
        // and the empty labels are fillers that are the same for each entry; the expected text
        // varies with the action alone.
        for (int a : actions)
            entries.push_back({Section::Defects, 1, 2, {}, {}, DuplicateCopyAction(a)});
        QCOMPARE(CopySectionsDialog::summaryMessage(entries), summary);
    }

    // Fills the records step by step to show the fallbacks: a switchboard without a name is
    // labelled by its location, and the location moves into brackets once there is a name. An
    // inspection without any descriptive text falls back to its id, as in "Inspectie #9".
    void labels()
    {
        Switchboard s;
        s.location = QStringLiteral("Kelder");
        s.locationA = QStringLiteral("Ruimte 2");
        QCOMPARE(CopySectionsDialog::switchboardLabel(s), QStringLiteral("Kelder Ruimte 2"));
        s.name = QStringLiteral("HV1");
        QCOMPARE(CopySectionsDialog::switchboardLabel(s), QStringLiteral("HV1 (Kelder Ruimte 2)"));
        SolarInstallation p;
        p.location = QStringLiteral("Dak");
        QCOMPARE(CopySectionsDialog::solarLabel(p), QStringLiteral("Dak"));
        p.panelSublocation = QStringLiteral("Zuid");
        QCOMPARE(CopySectionsDialog::solarLabel(p), QStringLiteral("Dak - Zuid"));
        InspectionTileInfo info;
        info.inspection.id = 9;
        QCOMPARE(CopySectionsDialog::sourceLabel(info), QStringLiteral("Inspectie #9"));
        info.projectNumber = QStringLiteral("P1");
        info.addressName = QStringLiteral("Stadhuis");
        info.title = QStringLiteral("Keuring");
        QCOMPARE(CopySectionsDialog::sourceLabel(info), QStringLiteral("P1 · Stadhuis · Keuring"));
    }

    void findsTheFirstMatchOfEachSourceRecord()
    {
        DatabaseService& db = DatabaseService::instance();
        const std::int64_t source = db.createInspection();
        const std::int64_t target = db.createInspection();
        const std::int64_t a = addSwitchboard(source, QStringLiteral("HV1"), QStringLiteral("Kelder"));
        // Differs from the first record in case and outer spaces only, and must still match.
        const std::int64_t b = addSwitchboard(source, QStringLiteral(" hv1 "), QStringLiteral("KELDER"));
        addSwitchboard(source, QStringLiteral("OV2"), QStringLiteral("Zolder"));
        const std::int64_t first = addSwitchboard(target, QStringLiteral("HV1"), QStringLiteral("Kelder"));
        // A second equal record in the target. Both source records must be paired with the one
        // added before it, not one with each.
        addSwitchboard(target, QStringLiteral("hv1"), QStringLiteral("kelder"));
        const std::int64_t d = addDefect(source, QStringLiteral("C1"), QStringLiteral("Geen aarding"));
        const std::int64_t dt = addDefect(target, QStringLiteral("c1"), QStringLiteral("geen aarding "));
        // Same code and location but another description, so this defect must not be reported.
        addDefect(source, QStringLiteral("C1"), QStringLiteral("Andere omschrijving"));

        // Expects two switchboard entries, then one defect entry. Two of the five source records,
        // OV2 and the second C1 defect, have no counterpart.
        std::vector<Entry> found = CopySectionsDialog::findDuplicates(db, source, target, true, true, true);
        QCOMPARE(found.size(), std::size_t(3));
        QCOMPARE(found[0].sourceId, a);
        QCOMPARE(found[0].targetId, first);
        QCOMPARE(found[1].sourceId, b);
        QCOMPARE(found[1].targetId, first);
        QCOMPARE(found[1].targetLabel, found[0].targetLabel);
        QCOMPARE(found[2].section, Section::Defects);
        QCOMPARE(found[2].sourceId, d);
        QCOMPARE(found[2].targetId, dt);
        QCOMPARE(found[2].sourceLabel, QStringLiteral("C1 (Kelder)"));

        // With the first flag off the two switchboard entries drop out and just the defect is
        // left, 3 - 2 = 1.
        found = CopySectionsDialog::findDuplicates(db, source, target, false, true, true);
        QCOMPARE(found.size(), std::size_t(1));
    }

    void withoutDuplicatesItCopiesAtOnce()
    {
        DatabaseService& db = DatabaseService::instance();
        const std::int64_t source = db.createInspection();
        const std::int64_t target = db.createInspection();
        addSwitchboard(source, QStringLiteral("HV1"), QStringLiteral("Kelder"));
        addSwitchboard(source, QStringLiteral("OV2"), QStringLiteral("Zolder"));
        auto dialog = open(target, source);
        // A source without defects: count 0, still ticked, not changeable.
        QCheckBox* defects = dialog->sectionBox(Section::Defects);
        QCOMPARE(defects->text(), QStringLiteral("Constateringen (0)"));
        QVERIFY(defects->isChecked());
        QVERIFY(!defects->isEnabled());
        QCOMPARE(dialog->sectionBox(Section::Switchboards)->text(), QStringLiteral("Verdelers (2)"));

        // The spy must exist before the click, or an early signal would be missed. The same holds
        // for the other spies below.
        QSignalSpy finished(dialog.get(), &QDialog::finished);
        dialog->confirmButton()->click();
        QVERIFY(finished.wait(10000));
        // Still step 1: the duplicate page was never entered.
        QCOMPARE(dialog->step(), 1);
        QCOMPARE(dialog->result(), std::optional<QString>(QStringLiteral("Onderdelen overgenomen")));
        QCOMPARE(db.getSwitchboards(target).size(), std::size_t(2));
    }

    // No choice is touched in step 2, so this also pins down that skip is the default action. Of
    // the four source records three are skipped and one is copied, which leaves the target with 3
    // + 1 = 4.
    void skippedDuplicatesStayOutAndTheRestIsCopied()
    {
        DatabaseService& db = DatabaseService::instance();
        const std::int64_t source = db.createInspection();
        const std::int64_t target = db.createInspection();
        for (const char* name : {"A", "B", "C"}) {
            addSwitchboard(source, QString::fromLatin1(name), QStringLiteral("Kelder"));
            addSwitchboard(target, QString::fromLatin1(name), QStringLiteral("Kelder"));
        }
        addSwitchboard(source, QStringLiteral("Nieuw"), QStringLiteral("Zolder"));
        auto dialog = open(target, source);
        QSignalSpy settled(dialog.get(), &CopySectionsDialog::settled);
        dialog->confirmButton()->click();
        QVERIFY(settled.wait(10000));
        QCOMPARE(dialog->step(), 2);
        QCOMPARE(dialog->entries().size(), std::size_t(3));
        // Indexes count from 0, so this asks for the choice box of the third and last entry.
        QVERIFY(dialog->entryChoice(2));

        QSignalSpy finished(dialog.get(), &QDialog::finished);
        dialog->executeButton()->click();
        QVERIFY(finished.wait(10000));
        QCOMPARE(dialog->result(), std::optional<QString>(QStringLiteral("Onderdelen overgenomen (3 overgeslagen)")));
        QStringList names;
        for (const Switchboard& s : db.getSwitchboards(target))
            names << s.name;
        // Sorted so that the comparison does not depend on the order in which the database returns
        // the rows.
        names.sort();
        QCOMPARE(names, (QStringList{"A", "B", "C", "Nieuw"}));
    }

    // Goes to step 2, back to step 1 and through the check again; the second check must build the
    // list anew, giving one entry and not two. Then one action is applied to the whole list.
    void actionForAllAndBackForANewCheck()
    {
        DatabaseService& db = DatabaseService::instance();
        const std::int64_t source = db.createInspection();
        const std::int64_t target = db.createInspection();
        addSwitchboard(source, QStringLiteral("A"), QStringLiteral("Kelder"));
        const std::int64_t old = addSwitchboard(target, QStringLiteral("A"), QStringLiteral("Kelder"));
        auto dialog = open(target, source);
        QSignalSpy settled(dialog.get(), &CopySectionsDialog::settled);
        dialog->confirmButton()->click();
        QVERIFY(settled.wait(10000));
        QCOMPARE(dialog->step(), 2);

        dialog->backButton()->click();
        QCOMPARE(dialog->step(), 1);
        dialog->confirmButton()->click();
        // wait() needs a fresh emission during the wait, so the one from the first check cannot
        // satisfy it.
        QVERIFY(settled.wait(10000));
        QCOMPARE(dialog->entries().size(), std::size_t(1));

        dialog->allActionChoice()->setCurrentIndex(int(DuplicateCopyAction::replace));
        // setCurrentIndex() does not emit activated(), which Qt keeps for a choice by the user, so
        // the signal is emitted by hand. The item indexes equal the enum values.
        dialog->allActionChoice()->activated(int(DuplicateCopyAction::replace));
        dialog->applyAllButton()->click();
        QCOMPARE(dialog->entries()[0].action, DuplicateCopyAction::replace);
        QCOMPARE(dialog->entryChoice(0)->currentIndex(), int(DuplicateCopyAction::replace));
        QSignalSpy finished(dialog.get(), &QDialog::finished);
        dialog->executeButton()->click();
        QVERIFY(finished.wait(10000));
        QCOMPARE(dialog->result(), std::optional<QString>(QStringLiteral("Onderdelen overgenomen (1 vervangen)")));
        const std::vector<Switchboard> after = db.getSwitchboards(target);
        QCOMPARE(after.size(), std::size_t(1));
        // Replacing leaves one switchboard but under a new id: the old row is gone, not updated in
        // place.
        QVERIFY(after[0].id != old);
    }
};

// The class with Q_OBJECT lives in this .cpp, so the moc output has to be included below it.
QTEST_MAIN(CopySectionsDialogTest)
#include "copy_sections_dialog_test.moc"
