/*
 * Writes image and PDF files into a folder and inserts the database rows that point at them, so
 * that one inspection has content for its report sections. The static writers depend on nothing
 * but their arguments; fill calls them and passes the resulting paths to the database service.
 * Order matters in fill: the inspection comes first because its id goes into the rows that belong
 * to it, and an inverter or a pin needs the id returned for its parent. Two base photos are
 * encoded once and then copied for each photo slot, which keeps the number of image encodings
 * fixed however many rows are asked for.
 */
#include "tests/support/report_fixture.h"

#include "app/db/database_service.h"
#include "app/models/company_details.h"

#include <QDir>
#include <QFile>
#include <QPainter>
#include <QPdfWriter>
#include <QRandomGenerator>

#include <algorithm>
#include <cmath>

namespace dovalek::test {

// At 72 dots per inch one drawing unit is one point, so an A4 page is about 595 by 842 units and
// the frame, which ends at 520 by 740, fits. Page size and resolution are set before the painter
// starts, as the first page takes them over at that moment.
void ReportFixture::writePdf(const QString& path, int pages, const QString& text)
{
    QPdfWriter writer(path);
    writer.setPageSize(QPageSize(QPageSize::A4));
    writer.setResolution(72);
    QPainter p(&writer);
    for (int i = 0; i < pages; ++i) {
        // Starting the painter already opened the first page; a new page at i = 0 would leave a
        // blank one in front.
        if (i > 0)
            writer.newPage();
        p.setPen(QPen(Qt::darkBlue, 3));
        p.drawRect(40, 40, 480, 700);
        p.drawLine(40, 300, 520, 300);
        // Text "Plattegrond 1" on the first page gives "Plattegrond 1 - pagina 1". The text is
        // filled in before the page number, so it must not contain a place marker such as %2
        // itself.
        p.drawText(60, 80, QStringLiteral("%1 - pagina %2").arg(text).arg(i + 1));
    }
    p.end();
}

// No format is passed to save, so Qt takes it from the file name's suffix; the path has to end in
// .png to get a PNG.
void ReportFixture::writeLogo(const QString& path)
{
    QImage logo(300, 100, QImage::Format_ARGB32);
    logo.fill(QColor(0x19, 0x76, 0xD2));
    logo.save(path);
}

void ReportFixture::writeJpeg(const QString& path, const QSize& size, const QColor& color)
{
    QImage image(size, QImage::Format_RGB32);
    image.fill(color);
    QPainter p(&image);
    // The line grows with the picture: 6 pixels at a width of 640, and 2 pixels for widths under
    // 300.
    p.setPen(QPen(Qt::white, std::max(2, size.width() / 100)));
    // Half the picture's size, starting at a quarter: for 640 x 480 a 320 x 240 ellipse at (160,
    // 120), which is the centre.
    p.drawEllipse(QRect(QPoint(size.width() / 4, size.height() / 4), size / 2));
    p.end();
    image.save(path, "JPEG", 85);
}

// The same size and seed give the same pixels, because the generator is seeded here and drawn from
// once per pixel in row order. The noise keeps neighbouring pixels different, so the JPEG neither
// compresses nor decodes like a flat colour.
void ReportFixture::writePhoneJpeg(const QString& path, const QSize& size, quint32 seed)
{
    QImage image(size, QImage::Format_RGB32);
    QRandomGenerator random(seed);
    // Kept as doubles so that x / w and y / h below are fractions and not integer divisions that
    // give 0.
    const double w = size.width();
    const double h = size.height();
    for (int y = 0; y < size.height(); ++y) {
        // Writing whole 32-bit pixels through the scan line relies on Format_RGB32.
        auto* line = reinterpret_cast<QRgb*>(image.scanLine(y));
        for (int x = 0; x < size.width(); ++x) {
            // A lit wall with a tiled pattern, then the sensor's noise on every pixel.
            const double light = 0.55 + 0.45 * (1.0 - (x / w) * 0.6 - (y / h) * 0.4);
            const double pattern = 18.0 * std::sin(x * 0.045) * std::cos(y * 0.031) + 10.0 * std::sin((x + y) * 0.011);
            // bounded(25) gives 0 to 24, so the noise runs from -12 to 12.
            const int noise = int(random.bounded(25u)) - 12;
            // The three channels of a pixel share light, pattern and noise, so these vary the
            // brightness and not each channel on its own. The light goes from 1.0 at the top left
            // to about 0.55 at the bottom right; with the bases below the results stay roughly
            // between 26 and 210, and the clamp matters once those constants change.
            const auto channel = [&](double base) { return std::clamp(int(base * light + pattern) + noise, 0, 255); };
            line[x] = qRgb(channel(170), channel(150), channel(120));
        }
    }
    image.save(path, "JPEG", 91);
}

// Returns the id of the new inspection. The folder must exist already, since none of the file
// writers creates it.
std::int64_t ReportFixture::fill(DatabaseService& db, const QString& dir) const
{
    const QDir d(dir);
    const std::int64_t id = db.createInspection();
    const QString photo = d.filePath(QStringLiteral("foto_basis.jpg"));
    const QString defectPhoto = d.filePath(QStringLiteral("foto_gebrek.jpg"));
    // Only these two pictures are encoded, whatever the counts. Different seeds or colours keep
    // the defects' photo distinguishable from the other one.
    if (phoneLikePhotos) {
        writePhoneJpeg(photo, otherPhotoSize, 1);
        writePhoneJpeg(defectPhoto, photoSize, 2);
    } else {
        writeJpeg(photo, otherPhotoSize, QColor(0x1E, 0x88, 0xE5));
        writeJpeg(defectPhoto, photoSize, QColor(0x43, 0xA0, 0x47));
    }
    int photoCount = 0;
    // Every photo its own file, as the photo service stores them.
    auto newPhoto = [&](bool ofDefect = false) {
        // The number runs on through the whole fill, so changing one section renumbers the photos
        // of later ones. The default counts end at foto_14.jpg: 1 for the title page, 4 for
        // switchboards, 2 for solar, 6 for defects and 1 attachment.
        const QString path = d.filePath(QStringLiteral("foto_%1.jpg").arg(++photoCount));
        // QFile::copy does not replace an existing file, so a folder that already holds foto_1.jpg
        // from an earlier fill would keep the old picture.
        QFile::copy(ofDefect ? defectPhoto : photo, path);
        return path;
    };

    CompanyDetails company;
    const QString logo = d.filePath(QStringLiteral("logo.png"));
    writeLogo(logo);
    company.logoPath = logo;
    company.companyName = QStringLiteral("Keurbedrijf Test BV");
    db.saveCompanyDetails(company);

    TitlePage tp;
    tp.inspectionId = id;
    tp.title = QStringLiteral("Inspectierapport NEN 3140");
    tp.inspectionDate = QStringLiteral("15-02-2026");
    tp.photoPath = newPhoto();
    db.insertTitlePage(tp);

    for (int i = 0; i < 3; ++i) {
        MeasurementInstrument m;
        m.registratienummer = QStringLiteral("REG-%1").arg(i + 1);
        m.fabrikant = QStringLiteral("Fabrikant %1").arg(i + 1);
        m.model = QStringLiteral("Model %1").arg(i + 1);
        m.herkalibratieDatum = QStringLiteral("01-0%1-2027").arg(i + 1);
        m.status = QStringLiteral("Actief");
        db.insertMeasurementInstrument(m);
    }
    // Read back because the ids are assigned on insertion. Instruments carry no inspection id, so
    // a database that held some before returns those here too.
    const auto instruments = db.getAllMeasurementInstruments();

    GeneralData g;
    g.inspectionId = id;
    g.clientCompany = QStringLiteral("Voorbeeld BV");
    g.clientAddress = QStringLiteral("Hoofdstraat 1");
    g.clientPostalCity = QStringLiteral("1234 AB Amsterdam");
    g.clientContact = QStringLiteral("Jan de Vries");
    g.inspectionAddressName = QStringLiteral("Kantoorgebouw Noord");
    g.inspectionAddressStreet = QStringLiteral("Industrieweg 42");
    g.inspectionAddressPostalCity = QStringLiteral("5678 CD Rotterdam");
    g.inspectorCompany = QStringLiteral("Keurbedrijf Test BV");
    g.inspectorPhone = QStringLiteral("030-1234567");
    g.inspectors = QStringLiteral("M. Visser, L. Bakker");
    // Two ids as text, the last instrument before the first: with ids 1 to 3 this is "3, 1".
    // Instrument 2 exists but is not referred to.
    g.measurementInstruments = QStringLiteral("%1, %2").arg(*instruments.back().id).arg(*instruments.front().id);
    db.insertGeneralData(g);

    InspectionDetail det;
    det.inspectionId = id;
    det.inleiding = QStringLiteral("In opdracht van Voorbeeld BV is een inspectie uitgevoerd.\nTweede regel.");
    det.aardingsstelsel = QStringLiteral("TN-C-S");
    det.hoofdaansluiting = QStringLiteral("3x80");
    // Several values in one field, here joined by a comma without a space; bijzondereInstallatie
    // below has a space after its comma.
    det.gebouwfunctie = QStringLiteral("Kantoorfunctie,Bijeenkomstfunctie");
    det.bouwjaar = QStringLiteral("1998");
    det.bijzondereInstallatie = QStringLiteral("Zwembad, Sauna");
    det.scopeDescription = QStringLiteral("Periodieke inspectie van de laagspanningsinstallatie.");
    det.inspectionReason = QStringLiteral("Periodieke herkeuring");
    det.methodeVisueleInspectie = QStringLiteral("De installatie is visueel geïnspecteerd.");
    det.methodeCriteria = QStringLiteral("Rood: direct gevaar.\nOranje: op korte termijn herstellen.");
    det.herstelVerklaring = QStringLiteral("De gebreken zijn hersteld.");
    db.insertInspectionDetail(det);

    SteekproefItem sp;
    sp.inspectionId = id;
    sp.beschrijving = QStringLiteral("Wandcontactdozen");
    sp.omvangPartij = 120;
    // The two values that follow add up to this sample, 19 + 1 = 20; change them together.
    sp.steekproef = 20;
    sp.g = 19;
    sp.f = 1;
    db.insertSteekproefItem(sp);

    FinalAssessment fa;
    fa.inspectionId = id;
    fa.eindbeoordeling = QStringLiteral("De installatie voldoet na herstel van de gebreken.");
    fa.volgendInspectie = QStringLiteral("01-03-2031");
    fa.naam1 = QStringLiteral("M. Visser");
    fa.functie1 = QStringLiteral("Inspecteur");
    fa.datum1 = QStringLiteral("15-02-2026");
    // The second person gets a name only, without a function or date.
    fa.naam2 = QStringLiteral("L. Bakker");
    db.insertFinalAssessment(fa);

    for (int i = 0; i < switchboards; ++i) {
        Switchboard b;
        b.inspectionId = id;
        // Padded to two digits, so the first board is HV-01, the location that the defects below
        // use.
        b.name = QStringLiteral("HV-%1").arg(i + 1, 2, 10, QLatin1Char('0'));
        b.location = QStringLiteral("Kelder");
        b.locationA = QStringLiteral("Ruimte %1").arg(i + 1);
        b.shortCircuitCurrent = 6000;
        b.beschermingsklasse = QStringLiteral("I");
        b.photo1Path = newPhoto();
        b.photo2Path = newPhoto();
        // Even boards list their main switches, odd ones use their own fields. At least two
        // switchboards are needed to have both forms in the report.
        if (i % 2 == 0) {
            HoofdschakelaarEntry e1;
            e1.voorbeveiliging = QStringLiteral("gG 80 A");
            e1.hoofdschakelaar = QStringLiteral("63");
            e1.aantalPolen = QStringLiteral("4");
            e1.leidingType = QStringLiteral("YMvK");
            e1.leidingAders = QStringLiteral("5");
            e1.leidingDoorsnede = QStringLiteral("16");
            e1.leidingLengte = QStringLiteral("12");
            // A copy, so the two entries differ only in the main switch value, 63 and 40.
            HoofdschakelaarEntry e2 = e1;
            e2.hoofdschakelaar = QStringLiteral("40");
            b.hoofdschakelaars = {e1, e2};
        } else {
            // The older single main switch in the switchboard's own fields.
            b.protection = QStringLiteral("B 40 A");
            b.mainSwitchCurrent = 40;
            b.mainSwitchPoles = 3;
            b.cableType = QStringLiteral("XMvK");
            b.cableCrossSection = 10;
            b.cableLength = 25;
        }
        db.insertSwitchboard(b);
    }

    SolarInstallation s;
    s.inspectionId = id;
    s.location = QStringLiteral("Dak");
    s.panelCount = 24;
    s.inverterCount = 2;
    s.wattPeak = 9600;
    s.constructionType = QStringLiteral("2020");
    s.roofType = QStringLiteral("Plat dak");
    s.cloudCover = QStringLiteral("Half bewolkt");
    s.photoRoof1Path = newPhoto();
    // The inverters refer to this id, so the installation has to be inserted before them.
    const std::int64_t sid = db.insertSolarInstallation(s);
    for (int i = 0; i < 2; ++i) {
        SolarInverter inv;
        inv.solarInstallationId = sid;
        inv.inverterName = QStringLiteral("Omvormer %1").arg(i + 1);
        inv.inverterBrand = QStringLiteral("SolarMerk");
        inv.inverterType = QStringLiteral("SM-%1000").arg(i + 5);
        inv.location = QStringLiteral("Zolder");
        inv.panelBrand = QStringLiteral("PaneelMerk");
        inv.protection = QStringLiteral("C 16 A");
        // Only the first inverter has a photo, and no file is made for the second. The optional is
        // spelled out because a QString and nullopt have no common type for the conditional.
        inv.photoPath = i == 0 ? std::optional<QString>(newPhoto()) : std::nullopt;
        const std::int64_t iid = db.insertSolarInverter(inv);
        for (int k = 0; k < 2; ++k) {
            SolarStringMeasurement m;
            m.solarInverterId = iid;
            m.strang = QString::number(k + 1);
            m.panelCount = QStringLiteral("12");
            m.uoc = QStringLiteral("410");
            // Not a plain number: the measurement fields are text and can hold a "greater than"
            // reading.
            m.riso = QStringLiteral(">200");
            db.insertSolarStringMeasurement(m);
        }
    }

    const QStringList classes{QStringLiteral("Rd"), QStringLiteral("Or"), QStringLiteral("Ge"), QStringLiteral("Bl")};
    for (int i = 0; i < defects; ++i) {
        Defect df;
        df.inspectionId = id;
        // The classes repeat after four. The default of 3 defects gives Rd, Or and Ge; Bl needs a
        // fourth, and a fifth is Rd again.
        df.classification = classes[i % classes.size()];
        df.description = QStringLiteral("Gebrek %1").arg(i + 1);
        df.location = QStringLiteral("HV-01");
        df.photo1Path = newPhoto(true);
        df.photo2Path = newPhoto(true);
        db.insertDefect(df);
    }

    for (int i = 0; i < pdfDrawings; ++i) {
        Tekening t;
        t.inspectionId = id;
        t.naam = QStringLiteral("Plattegrond %1").arg(i + 1);
        t.bestandPad = d.filePath(QStringLiteral("tekening_%1.pdf").arg(i + 1));
        t.bestandType = QStringLiteral("pdf");
        writePdf(t.bestandPad, 1, t.naam);
        const std::int64_t tid = db.insertTekening(t);
        const QStringList kleuren{QStringLiteral("Rd"), QStringLiteral("Bl"), QStringLiteral("Gr")};
        // The loop count matches the three entries of kleuren, which is indexed by k.
        for (int k = 0; k < 3; ++k) {
            TekeningPin pin;
            pin.tekeningId = tid;
            // The pins run diagonally over the drawing at (0.2, 0.3), (0.5, 0.5) and (0.8, 0.7),
            // so no two of them overlap.
            pin.x = 0.2 + 0.3 * k;
            pin.y = 0.3 + 0.2 * k;
            pin.kleur = kleuren[k];
            // One pin of the first type and two of the other, so both occur on each drawing.
            pin.type = k == 0 ? QStringLiteral("constatering") : QStringLiteral("notitie");
            pin.label = QStringLiteral("Pin %1").arg(k + 1);
            pin.volgnummer = k + 1;
            db.insertTekeningPin(pin);
        }
    }

    for (int i = 0; i < pdfAttachments; ++i) {
        Bijlage b;
        b.inspectionId = id;
        b.naam = QStringLiteral("Meetrapport %1").arg(i + 1);
        b.bestandPad = d.filePath(QStringLiteral("bijlage_%1.pdf").arg(i + 1));
        // Two pages, where a drawing has one, so the default attachment covers a PDF of more than
        // one page.
        writePdf(b.bestandPad, 2, b.naam);
        db.insertBijlage(b);
    }
    // Inserted after the PDF attachments, with an ordinary photo copy as the file.
    for (int i = 0; i < imageAttachments; ++i) {
        Bijlage b;
        b.inspectionId = id;
        b.naam = QStringLiteral("Foto bijlage %1").arg(i + 1);
        b.bestandPad = newPhoto();
        db.insertBijlage(b);
    }
    return id;
}

} // namespace dovalek::test
