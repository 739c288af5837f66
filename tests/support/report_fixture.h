#pragma once

#include <QImage>
#include <QString>

#include <cstdint>

namespace dovalek {
class DatabaseService;
}

namespace dovalek::test {

// Fills a database with one inspection whose every report section holds
// something: two switchboards (one with two main switches, one with the older
// single main switch), a solar installation with two inverters, a PDF drawing
// with pins, an image attachment and a PDF attachment. Files go into `dir`.
struct ReportFixture {
    int switchboards = 2;
    int defects = 3;
    int pdfDrawings = 1;
    int pdfAttachments = 1;
    int imageAttachments = 1;
    QSize photoSize = QSize(640, 480);      // the defects' photos
    QSize otherPhotoSize = QSize(640, 480); // every other photo

    std::int64_t fill(DatabaseService& db, const QString& dir) const;

    // A PDF file of `pages` pages, each with a line of text and a frame.
    static void writePdf(const QString& path, int pages, const QString& text);
    static void writeJpeg(const QString& path, const QSize& size, const QColor& color);
    // The fixtures' company logo: a plain blue 300 x 100 PNG.
    static void writeLogo(const QString& path);
};

} // namespace dovalek::test
