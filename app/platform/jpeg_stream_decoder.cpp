#include "app/platform/jpeg_stream_decoder.h"

#include <QIODevice>

#include <algorithm>
#include <cmath>
#include <csetjmp>
#include <cstdio>
#include <memory>
#include <new>

#include <jpeglib.h>

namespace dovalek {

namespace {

// Everything a decode holds lives here, outside the frames that libjpeg's
// error jump leaves, so that no destructor is ever skipped.
struct JpegStreamState {
    jpeg_decompress_struct info{};
    jpeg_error_mgr errors{};
    jpeg_source_mgr source{};
    std::jmp_buf jump{};
    QIODevice* device = nullptr;
    JOCTET chunk[JpegStreamDecoder::kChunkBytes];
    bool created = false;
    bool ranOut = false; // the device ended before libjpeg had what it needed
    bool shortOfData = false; // libjpeg warned of data missing after the device ended
    bool scansWhole = true; // every coefficient of a multi-scan image refined to its last bit
    std::unique_ptr<JSAMPLE[]> cmykRow;
    char message[JMSG_LENGTH_MAX] = {};
    QImage image;
};

JpegStreamState* jpegStreamState(j_decompress_ptr info)
{
    return static_cast<JpegStreamState*>(info->client_data);
}

void jpegStreamInit(j_decompress_ptr)
{
}

boolean jpegStreamFill(j_decompress_ptr info)
{
    JpegStreamState* s = jpegStreamState(info);
    const qint64 got = s->device->read(reinterpret_cast<char*>(s->chunk), qint64(sizeof(s->chunk)));
    if (got <= 0) {
        // A made-up end marker lets libjpeg finish as it asks; the decode is
        // refused all the same, since the rest of the image would be grey.
        s->ranOut = true;
        s->chunk[0] = JOCTET(0xFF);
        s->chunk[1] = JOCTET(JPEG_EOI);
        s->source.next_input_byte = s->chunk;
        s->source.bytes_in_buffer = 2;
        return TRUE;
    }
    s->source.next_input_byte = s->chunk;
    s->source.bytes_in_buffer = size_t(got);
    return TRUE;
}

void jpegStreamSkip(j_decompress_ptr info, long count)
{
    JpegStreamState* s = jpegStreamState(info);
    while (count > long(s->source.bytes_in_buffer)) {
        count -= long(s->source.bytes_in_buffer);
        s->source.bytes_in_buffer = 0;
        jpegStreamFill(info);
    }
    if (count > 0) {
        s->source.next_input_byte += count;
        s->source.bytes_in_buffer -= size_t(count);
    }
}

void jpegStreamTerm(j_decompress_ptr)
{
}

[[noreturn]] void jpegStreamError(j_common_ptr info)
{
    auto* s = static_cast<JpegStreamState*>(info->client_data);
    (*info->err->format_message)(info, s->message);
    std::longjmp(static_cast<JpegStreamState*>(info->client_data)->jump, 1);
}

void jpegStreamMessage(j_common_ptr)
{
    // Warnings of damaged data: the image shows as far as it reads.
}

// A warning once the device has ended is libjpeg filling in what it lacked
// (the scan's remaining blocks); one before it is damaged data, shown as read.
void jpegStreamEmit(j_common_ptr info, int level)
{
    auto* s = static_cast<JpegStreamState*>(info->client_data);
    if (level < 0) {
        ++info->err->num_warnings;
        if (s->ranOut)
            s->shortOfData = true;
    }
}

// Whether every scan a progressive file needs arrived: each coefficient of
// each component refined down to its last bit.
bool jpegStreamRefined(const jpeg_decompress_struct& info)
{
    if (!info.coef_bits)
        return false;
    for (int c = 0; c < info.num_components; ++c) {
        for (int k = 0; k < DCTSIZE2; ++k) {
            if (info.coef_bits[c][k] != 0)
                return false;
        }
    }
    return true;
}

// As Qt's reader turns Adobe's inverted CMYK into RGB.
void jpegStreamCmykRow(const JSAMPLE* in, QRgb* out, JDIMENSION width)
{
    for (JDIMENSION i = 0; i < width; ++i, in += 4) {
        const int k = in[3];
        out[i] = qRgb(k * in[0] / 255, k * in[1] / 255, k * in[2] / 255);
    }
}

// The steps between setjmp and the jump back: no object with a destructor
// is made here.
bool jpegStreamHeader(JpegStreamState& s)
{
    if (setjmp(s.jump))
        return false;
    jpeg_read_header(&s.info, TRUE);
    return true;
}

bool jpegStreamDecode(JpegStreamState& s, QSize out)
{
    if (setjmp(s.jump))
        return false;
    // As Qt's reader: the eighth of the stored size that covers `out`.
    const double asked = std::max(double(out.width()) / s.info.image_width, double(out.height()) / s.info.image_height);
    s.info.scale_num = unsigned(std::clamp(int(std::ceil(asked * 8 - 1e-9)), 1, 8));
    s.info.scale_denom = 8;
    // Grey stays grey until scaled, as in Qt's reader, to the same level.
    const bool grey = s.info.num_components == 1;
    const bool cmyk = s.info.jpeg_color_space == JCS_CMYK || s.info.jpeg_color_space == JCS_YCCK;
    s.info.out_color_space = grey ? JCS_GRAYSCALE : cmyk ? JCS_CMYK : JCS_EXT_BGRX; // BGRX: Format_RGB32 in memory
    jpeg_start_decompress(&s.info);
    s.image = QImage(int(s.info.output_width), int(s.info.output_height),
                     grey ? QImage::Format_Grayscale8 : QImage::Format_RGB32);
    if (s.image.isNull())
        return false;
    if (cmyk) {
        s.cmykRow.reset(new (std::nothrow) JSAMPLE[size_t(s.info.output_width) * 4]);
        if (!s.cmykRow)
            return false;
    }
    while (s.info.output_scanline < s.info.output_height) {
        const int y = int(s.info.output_scanline);
        JSAMPROW row = cmyk ? s.cmykRow.get() : s.image.scanLine(y);
        if (jpeg_read_scanlines(&s.info, &row, 1) != 1)
            break;
        if (cmyk)
            jpegStreamCmykRow(row, reinterpret_cast<QRgb*>(s.image.scanLine(y)), s.info.output_width);
    }
    // Before the finish frees them: whether the scans read were all there are.
    if (jpeg_has_multiple_scans(&s.info))
        s.scansWhole = s.info.progressive_mode && jpegStreamRefined(s.info);
    jpeg_finish_decompress(&s.info);
    return true;
}

} // namespace

bool JpegStreamDecoder::takes(const ImageLayout& layout)
{
    return layout.format == ImageLayout::Format::Jpeg;
}

QImage JpegStreamDecoder::read(QIODevice* device, QSize stored, QSize out, Problem* problem, QString* detail)
{
    auto s = std::make_unique<JpegStreamState>();
    s->device = device;
    s->info.client_data = s.get();
    s->info.err = jpeg_std_error(&s->errors);
    s->errors.error_exit = jpegStreamError;
    s->errors.output_message = jpegStreamMessage;
    s->errors.emit_message = jpegStreamEmit;
    if (problem)
        *problem = Problem::None;
    auto fail = [&](Problem why) {
        if (s->created)
            jpeg_destroy_decompress(&s->info);
        if (problem)
            *problem = why;
        if (detail)
            *detail = QString::fromLatin1(s->message);
        return QImage();
    };
    if (setjmp(s->jump))
        return fail(Problem::NoMemory);
    jpeg_create_decompress(&s->info);
    s->created = true;
    s->source.init_source = jpegStreamInit;
    s->source.fill_input_buffer = jpegStreamFill;
    s->source.skip_input_data = jpegStreamSkip;
    s->source.resync_to_restart = jpeg_resync_to_restart;
    s->source.term_source = jpegStreamTerm;
    s->info.src = &s->source;
    if (!jpegStreamHeader(*s))
        return fail(s->ranOut ? Problem::CutShort : Problem::Damaged);
    if (QSize(int(s->info.image_width), int(s->info.image_height)) != stored)
        return fail(Problem::Different);
    const QSize target = out.boundedTo(stored).expandedTo(QSize(1, 1));
    if (!jpegStreamDecode(*s, target))
        return fail(s->ranOut ? Problem::CutShort : s->message[0] ? Problem::Damaged : Problem::NoMemory);
    // Ending where libjpeg looks for the next marker leaves the image whole
    // when the scans read were all there are (a camera that lost the end
    // marker); ending inside a scan, or before a later one, does not.
    if (s->ranOut && (s->shortOfData || s->info.arith_code || !s->scansWhole))
        return fail(Problem::CutShort);
    jpeg_destroy_decompress(&s->info);
    QImage image = std::move(s->image);
    if (image.size() != target)
        image = image.scaled(target, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
    return image;
}

} // namespace dovalek
