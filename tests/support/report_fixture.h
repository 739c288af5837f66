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
    QSize photoSize = QSize(640, 480); // the defects' photos
    QSize otherPhotoSize = QSize(640, 480); // every other photo
    // Photos as a phone writes them (texture and sensor noise, quality 91),
    // so that decoding costs what it costs with real photos.
    bool phoneLikePhotos = false;

    std::int64_t fill(DatabaseService& db, const QString& dir) const;

    // A PDF file of `pages` pages, each with a line of text and a frame.
    static void writePdf(const QString& path, int pages, const QString& text);
    static void writeJpeg(const QString& path, const QSize& size, const QColor& color);
    // A photo like a phone's: shading, a pattern and per-pixel noise, at
    // quality 91; 4000 x 3000 gives about 3 to 5 MB, as a phone writes them.
    static void writePhoneJpeg(const QString& path, const QSize& size, quint32 seed);
    // The fixtures' company logo: a plain blue 300 x 100 PNG.
    static void writeLogo(const QString& path);
};

} // namespace dovalek::test
