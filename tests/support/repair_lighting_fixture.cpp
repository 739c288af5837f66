#include "tests/support/repair_lighting_fixture.h"

#include "app/db/database_service.h"
#include "app/models/company_details.h"
#include "tests/support/report_fixture.h"

#include <QColor>
#include <QDir>
#include <QImage>

namespace dovalek::test {

std::int64_t RepairLightingFixture::fill(DatabaseService& db, const QString& dir) const
{
    const QDir d(dir);
    const std::int64_t id = db.createInspection();
    int photoCount = 0;
    auto newPhoto = [&](const QColor& color) {
        const QString path = d.filePath(QStringLiteral("rl_foto_%1.jpg").arg(++photoCount));
        ReportFixture::writeJpeg(path, photoSize, color);
        return path;
    };

    CompanyDetails company;
    const QString logo = d.filePath(QStringLiteral("rl_logo.png"));
    ReportFixture::writeLogo(logo);
    company.logoPath = logo;
    company.companyName = QStringLiteral("Keurbedrijf Test BV");
    company.herstelWebDomain = QStringLiteral("herstel.example.nl");
    db.saveCompanyDetails(company);

    TitlePage tp;
    tp.inspectionId = id;
    tp.title = QStringLiteral("Noodverlichting inspectie");
    tp.inspectionDate = QStringLiteral("15-02-2026");
    db.insertTitlePage(tp);

    GeneralData g;
    g.inspectionId = id;
    g.clientCompany = QStringLiteral("Voorbeeld BV");
    g.inspectionAddressStreet = QStringLiteral("Industrieweg 42");
    g.inspectorCompany = QStringLiteral("Keurbedrijf Test BV");
    db.insertGeneralData(g);

    InspectionDetail det;
    det.inspectionId = id;
    det.inleiding = QStringLiteral("De noodverlichting is geïnspecteerd.\nTweede regel.");
    db.insertInspectionDetail(det);

    const QStringList statuses{QStringLiteral("G"), QStringLiteral("O"), QStringLiteral("R"), QString()};
    for (int i = 0; i < fittings; ++i) {
        NoodverlichtingInstallation f;
        f.inspectionId = id;
        f.componentNr = i + 1;
        f.name = QStringLiteral("Gang %1").arg(i + 1);
        if (i % 2 == 1)
            f.nameCode = QStringLiteral("NV-%1").arg(i + 1, 2, 10, QLatin1Char('0'));
        f.location = QStringLiteral("Begane grond");
        f.locationA = QStringLiteral("Vleugel %1").arg(i + 1);
        f.merk = QStringLiteral("LichtMerk");
        f.lichtbron = QStringLiteral("LED");
        f.accuType = QStringLiteral("NiMH 3,6 V");
        f.typeNoodverlichting = QStringLiteral("Vluchtwegaanduiding");
        f.typeSteker = QStringLiteral("Wieland");
        f.hoogte = QStringLiteral("2,5 m");
        f.functie = QStringLiteral("Decentraal");
        f.montage = QStringLiteral("Plafond");
        f.chemieVanDeAccu = QStringLiteral("NiMH");
        f.jaarVanAanleg = QStringLiteral("2018");
        f.inspectieDatum = QStringLiteral("15-02-2026");
        f.inspectieInterval = QStringLiteral("1");
        f.status = statuses[i % statuses.size()];
        f.opmerkingOptie = i == 0 ? QStringLiteral("Accu vervangen") : QString();
        if (i == 0)
            f.opmerking = QStringLiteral("Accu houdt het minder dan een uur vol.\n- Accu vervangen\n- Opnieuw testen");
        f.photoAfbeeldingPath = newPhoto(QColor(0x43, 0xA0, 0x47));
        f.photoAfbeeldingDetailPath = newPhoto(QColor(0x1E, 0x88, 0xE5));
        if (i % 2 == 0) {
            f.photoAccuPath = newPhoto(QColor(0xF4, 0x43, 0x36));
            f.photoStekkerAansluitingPath = newPhoto(QColor(0xFF, 0x98, 0x00));
            f.photoTypePlaatjePath = newPhoto(QColor(0x9C, 0x27, 0xB0));
        }
        db.insertNoodverlichtingInstallation(f);
    }

    const QStringList classes{QStringLiteral("Rd"), QStringLiteral("Or"), QStringLiteral("Ge"), QStringLiteral("Bl")};
    for (int i = 0; i < defects; ++i) {
        Defect df;
        df.inspectionId = id;
        df.classification = classes[i % classes.size()];
        df.description = QStringLiteral("Gebrek %1: aansluiting niet volgens de regels uitgevoerd.").arg(i + 1);
        df.toelichting = QStringLiteral("Binnen drie maanden herstellen.");
        df.location = QStringLiteral("HV-01");
        df.locationB = QStringLiteral("Groep %1").arg(i + 1);
        df.installationComponent = QStringLiteral("Eindgroep");
        df.naamCode = QStringLiteral("G%1").arg(i + 1);
        if (i % 3 != 2) {
            df.photo1Path = newPhoto(QColor(0x6D, 0x4C, 0x41));
            df.photo2Path = newPhoto(QColor(0x54, 0x6E, 0x7A));
        }
        const std::int64_t defectId = db.insertDefect(df);
        if (i == 0) {
            DefectAnnotation a;
            a.defectId = defectId;
            a.photoNumber = 1;
            a.x = 0.3;
            a.y = 0.3;
            a.width = 0.4;
            a.height = 0.3;
            a.label = QStringLiteral("Klem");
            a.color = QStringLiteral("Rd");
            db.insertAnnotation(a);
        }
        if (i % 3 == 0) {
            Herstel h;
            h.defectId = defectId;
            h.isHersteld = true;
            h.naam = QStringLiteral("P. Installateur");
            h.datum = QStringLiteral("01-03-2026");
            h.toelichting = QStringLiteral("Aansluiting opnieuw aangedraaid.");
            h.photo1Path = newPhoto(QColor(0x00, 0x96, 0x88));
            h.photo2Path = newPhoto(QColor(0x8B, 0xC3, 0x4A));
            db.insertHerstel(h);
        } else if (i % 3 == 1) {
            db.ensureHerstelToken(defectId); // made by a findings document: not repaired, nothing filled in
        }
    }
    return id;
}

} // namespace dovalek::test
