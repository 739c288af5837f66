/*
 * Composes the report's cover as a single page-high block of layers. build() picks the background
 * with backgroundPath(), then adds the photo, the texts and the certification logo, each in a
 * rectangle that blockRect() works out from the title page's fractions. Optional parts without a
 * value or file add no layer. The rest of the layout depends on a title page being present, while
 * the background can come from the company alone.
 */
#include "app/reports/report_title_page.h"

#include "app/pdf/display_list.h"
#include "app/pdf/image_block.h"
#include "app/pdf/image_decoder.h"
#include "app/pdf/layer_block.h"
#include "app/pdf/paragraph_block.h"

#include <QFileInfo>

#include <memory>

namespace dovalek {

namespace {

// An empty string counts as not set, just like an absent value.
bool isSet(const std::optional<QString>& path)
{
    return path && !path->isEmpty();
}

// The isSet() test comes first, so an absent path is never dereferenced; a directory does not
// count as a file.
bool fileExists(const std::optional<QString>& path)
{
    return isSet(path) && QFileInfo(*path).isFile();
}

// Only the width and height of the box are used here; its position takes effect when the caller
// passes the same rectangle to the page.
BlockPtr image(const QString& path, ImageFit fit, const QRectF& box)
{
    auto block = std::make_shared<ImageBlock>(ImageDecoder::fromFile(path), fit, box.width(), box.height());
    return block;
}

BlockPtr text(const QString& t, double size, bool bold, bool white, TextAlign align)
{
    TextStyle s;
    s.size = size;
    s.bold = bold;
    s.color = white ? QColor(Qt::white) : QColor(Qt::black);
    return std::make_shared<ParagraphBlock>(t, s, align);
}

} // namespace

// x and y give the centre, so half the size is taken off to reach the top-left corner. With x =
// 0.5 and w = 0.5 the box starts at a quarter of the page width and ends at three quarters.
QRectF ReportTitlePage::blockRect(double x, double y, double w, double h)
{
    const double width = w * kPageWidth;
    const double height = h * kPageHeight;
    return QRectF(x * kPageWidth - width / 2.0, y * kPageHeight - height / 2.0, width, height);
}

std::optional<QString> ReportTitlePage::backgroundPath(const std::optional<CompanyDetails>& company,
                                                       const std::optional<TitlePage>& titlePage)
{
    // The choice looks at whether a path is set, not at whether its file exists: a title page path
    // to a missing file still wins over the company's.
    if (titlePage && isSet(titlePage->logoTitelpaginaPath))
        return titlePage->logoTitelpaginaPath;
    if (company && isSet(company->logoTitelpaginaPath))
        return company->logoTitelpaginaPath;
    return std::nullopt;
}

BlockPtr ReportTitlePage::build(const std::optional<CompanyDetails>& company, const std::optional<GeneralData>& general,
                                const std::optional<TitlePage>& titlePage)
{
    auto page = std::make_shared<LayerBlock>(kPageHeight);
    const QRectF whole(0, 0, kPageWidth, kPageHeight);

    const auto background = backgroundPath(company, titlePage);
    // Kept for later as well: it decides the colour of the address name further down.
    const bool hasBackground = fileExists(background);
    if (hasBackground)
        page->add(whole, image(*background, ImageFit::Cover, whole));
    if (!titlePage)
        return page;

    const TitlePage& tp = *titlePage;
    const QRectF photo = blockRect(tp.photoX, tp.photoY, tp.photoW, tp.photoH);
    if (fileExists(tp.photoPath))
        page->add(photo, image(*tp.photoPath, ImageFit::Cover, photo));
    // The title layer is added even when the title is empty, unlike the texts below.
    page->add(blockRect(tp.titleX, tp.titleY, tp.titleW, tp.titleH), text(tp.title, 22, true, false, TextAlign::Center),
              VAlign::Center, false);
    if (!tp.subtitle.isEmpty())
        page->add(blockRect(tp.subtitleX, tp.subtitleY, tp.subtitleW, tp.subtitleH),
                  text(tp.subtitle, 14, false, false, TextAlign::Center), VAlign::Center, false);
    if (!tp.inspectionDate.isEmpty()) {
        QString date = QStringLiteral("Datum: ") + tp.inspectionDate;
        // The end date only extends a start date: A and B give "Datum: A t/m B", and B alone shows
        // nothing.
        if (!tp.inspectionDateEnd.isEmpty())
            date += QStringLiteral(" t/m ") + tp.inspectionDateEnd;
        page->add(blockRect(tp.dateX, tp.dateY, tp.dateW, tp.dateH),
                  text(date, 10, false, tp.dateColorWhite, TextAlign::Left), VAlign::Top, false);
    }
    if (!tp.identificationCode.isEmpty())
        page->add(blockRect(tp.codeX, tp.codeY, tp.codeW, tp.codeH),
                  text(QStringLiteral("Identificatiecode: ") + tp.identificationCode, 10, false, tp.codeColorWhite,
                       TextAlign::Left),
                  VAlign::Top, false);
    if (!tp.projectNumber.isEmpty())
        page->add(blockRect(tp.projectX, tp.projectY, tp.projectW, tp.projectH),
                  text(QStringLiteral("Projectnummer: ") + tp.projectNumber, 10, false, tp.projectColorWhite,
                       TextAlign::Left),
                  VAlign::Top, false);
    // This text has no colour flag of its own: it is white when a background image was placed and
    // black on a bare page.
    if (general && !general->inspectionAddressName.isEmpty())
        page->add(blockRect(tp.addressNameX, tp.addressNameY, tp.addressNameW, tp.addressNameH),
                  text(general->inspectionAddressName, 25, false, hasBackground, TextAlign::Center), VAlign::Center,
                  false);
    const QRectF logo = blockRect(tp.logoX, tp.logoY, tp.logoW, tp.logoH);
    if (tp.showSciosLogo && company && fileExists(company->logoSciosPath))
        page->add(logo, image(*company->logoSciosPath, ImageFit::Contain, logo));
    return page;
}

} // namespace dovalek
