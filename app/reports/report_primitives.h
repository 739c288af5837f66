#pragma once

#include "app/pdf/block.h"
#include "app/pdf/display_list.h"
#include "app/pdf/paragraph_block.h"
#include "app/pdf/table_block.h"

#include <QByteArray>
#include <QColor>
#include <QRegularExpression>
#include <QString>
#include <QStringList>

#include <optional>
#include <vector>

namespace dovalek {

// The building blocks every report document is made of: headings, text
// blocks, label/value and checklist rows, tables, the signatory block and the
// logo header, each with its fixed look. Pure functions of their input.
class ReportPrimitives {
public:
    static constexpr double kDefaultLabelWidth = 180.0;

    static const QRegularExpression& listMarkerRegex();
    static const QRegularExpression& subListMarkerRegex();
    static const QRegularExpression& colorTagRegex();

    // The small pieces every report section builds from.
    static TextStyle style(double size, bool bold = false, QColor color = Qt::black);
    static BlockPtr text(const QString& content, const TextStyle& style, TextAlign align = TextAlign::Left);
    static BlockPtr padded(BlockPtr child, double top, double bottom, double left = 0.0);

    static BlockPtr logoHeader(const std::optional<QByteArray>& logo);
    static BlockPtr sectionTitle(const QString& text);
    static BlockPtr subTitle(const QString& text);
    static BlockPtr textBlock(const QString& text);
    static BlockPtr labelValue(const QString& label, const QString& value, double labelWidth = kDefaultLabelWidth);
    static BlockPtr labelValuePair(const QString& label1, const QString& value1, const QString& label2,
                                   const QString& value2);
    static BlockPtr checklistRow(const QString& label, const QString& answer);
    static BlockPtr tableHeader(const QString& text);
    static BlockPtr tableCell(const QString& text);
    static BlockPtr formattedTextBlock(const QString& text, bool preserveLineBreaks = false);
    static BlockPtr richLine(const QString& text);
    // A signature that is not Base64 of an image leaves the box empty and is
    // named in `omitted`.
    static BlockPtr signatoryBlock(const QString& name, const QString& function, const QString& date,
                                   const QString& signature, QStringList* omitted = nullptr);
    // The image of a signature (standard Base64 of a PNG); none for an empty
    // text. A text that is no Base64 of an image gives none as well and is
    // named in `omitted` with its signer.
    static std::optional<ImageSource> signatureImage(const QString& signature, const QString& signer,
                                                     QStringList* omitted);
    static BlockPtr gap(double height);
    // The photo path when it is set and its file exists. A set path without a
    // file is named in `omitted` ("Foto x is niet gevonden") and left out.
    static std::optional<QString> presentPhoto(const std::optional<QString>& path, QStringList* omitted);
    static BlockPtr pageBreak();

    // The standard table: header row on light blue, grey grid, 9 pt cells.
    static TableBlock::Style standardTableStyle();
    static std::shared_ptr<TableBlock> standardTable(const std::vector<double>& weights, const QStringList& headers,
                                                     const std::vector<QStringList>& rows,
                                                     const TableBlock::Style& style = standardTableStyle());
};

} // namespace dovalek
