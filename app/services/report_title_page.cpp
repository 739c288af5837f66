/*
 * Builds the report's cover as one page-sized block with images and texts as layers. build()
 * starts with the background, then adds the photo, the texts and the logo, leaving out most layers
 * whose data are absent. Each layer's place comes from a frame in page fractions, which rect()
 * converts to page coordinates.
 */
#include "app/services/report_title_page.h"

#include "app/pdf/display_list.h"
#include "app/pdf/image_block.h"
#include "app/pdf/image_decoder.h"
#include "app/pdf/layer_block.h"
#include "app/pdf/paragraph_block.h"

#include <QFileInfo>

#include <memory>

namespace dovalek {

namespace {

bool isSet(const std::optional<QString>& path)
{
    return path && !path->isEmpty();
}

// A folder at that path does not count as a file. The isSet() test has to come first, because the
// optional is dereferenced after it.
bool fileExists(const std::optional<QString>& path)
{
    return isSet(path) && QFileInfo(*path).isFile();
}

// Only the size of `box` is used here; its position reaches the page through the rectangle given
// to add().
BlockPtr image(const QString& path, ImageFit fit, const QRectF& box)
{
    auto block = std::make_shared<ImageBlock>(ImageDecoder::fromFile(path), fit, box.width(), box.height());
    block->naturalSize(); // fail while laying out, before anything is written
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

// Converts the centre to a top left corner. The default title frame (0.5, 0.15, 0.8, 0.1) starts
// at 0.1 of the page width and 0.1 of the page height, and ends at 0.9 and 0.2.
QRectF ReportTitlePage::Frame::rect() const
{
    const double width = w * kPageWidth;
    const double height = h * kPageHeight;
    return QRectF(x * kPageWidth - width / 2.0, y * kPageHeight - height / 2.0, width, height);
}

// Chooses by whether a path is filled in, not by whether its file exists; build() tests the file
// afterwards.
std::optional<QString> ReportTitlePage::backgroundPath(const Input& input)
{
    if (input.titlePage && isSet(input.titlePage->logoTitelpaginaPath))
        return input.titlePage->logoTitelpaginaPath;
    if (input.company && isSet(input.company->logoTitelpaginaPath))
        return input.company->logoTitelpaginaPath;
    return std::nullopt;
}

BlockPtr ReportTitlePage::build(const Input& input)
{
    auto page = std::make_shared<LayerBlock>(kPageHeight);
    const QRectF whole(0, 0, kPageWidth, kPageHeight);

    const auto background = backgroundPath(input);
    if (fileExists(background))
        page->add(whole, image(*background, ImageFit::Cover, whole));
    // Without title page fields the cover is the background at most, even if an address name or a
    // certification logo is available.
    if (!input.titlePage)
        return page;

    const TitlePageFields& tp = *input.titlePage;
    const Layout& l = tp.layout;
    if (fileExists(tp.photoPath))
        page->add(l.photo.rect(), image(*tp.photoPath, ImageFit::Cover, l.photo.rect()));
    // The title layer is added even when its text is empty, unlike the other texts.
    page->add(l.title.rect(), text(tp.title, 22, true, false, TextAlign::Center), VAlign::Center, false);
    if (!tp.subtitle.isEmpty())
        page->add(l.subtitle.rect(), text(tp.subtitle, 14, false, false, TextAlign::Center), VAlign::Center, false);
    // The end date only extends a start date, as in "Datum: 1 mei t/m 3 mei"; on its own it is not
    // shown.
    if (!tp.inspectionDate.isEmpty()) {
        QString date = QStringLiteral("Datum: ") + tp.inspectionDate;
        if (!tp.inspectionDateEnd.isEmpty())
            date += QStringLiteral(" t/m ") + tp.inspectionDateEnd;
        page->add(l.date.rect(), text(date, 10, false, tp.dateColorWhite, TextAlign::Left), VAlign::Top, false);
    }
    if (!tp.identificationCode.isEmpty())
        page->add(l.code.rect(),
                  text(QStringLiteral("Identificatiecode: ") + tp.identificationCode, 10, false, tp.codeColorWhite,
                       TextAlign::Left),
                  VAlign::Top, false);
    if (!tp.projectNumber.isEmpty())
        page->add(l.project.rect(),
                  text(QStringLiteral("Projectnummer: ") + tp.projectNumber, 10, false, tp.projectColorWhite,
                       TextAlign::Left),
                  VAlign::Top, false);
    // The address name is always white; the date, code and project lines each have their own
    // colour switch.
    if (input.inspectionAddressName && !input.inspectionAddressName->isEmpty())
        page->add(l.addressName.rect(), text(*input.inspectionAddressName, 25, false, true, TextAlign::Center),
                  VAlign::Center, false);
    if (tp.showSciosLogo && input.company && fileExists(input.company->logoSciosPath))
        page->add(l.logo.rect(), image(*input.company->logoSciosPath, ImageFit::Contain, l.logo.rect()));
    return page;
}

} // namespace dovalek
