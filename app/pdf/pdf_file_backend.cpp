#include "app/pdf/pdf_file_backend.h"

#include "app/pdf/pdf_painter.h"
#include "app/platform/file_writing.h"
#include "app/utils/app_exception.h"

#include <QSaveFile>

#include <cerrno>
#include <optional>

namespace dovalek {

namespace {

// Passes the document on to the file in large blocks, each written whole, and
// keeps the first failure. Qt's buffered file takes a short write on a full
// disk for a success, which would put a cut-off document in the target's place.
class PdfWholeWrites : public QIODevice {
public:
    explicit PdfWholeWrites(QFileDevice& file)
        : file_(file)
    {
        open(QIODevice::WriteOnly | QIODevice::Unbuffered);
    }

    // Writes what is still held; the failure, if any write failed.
    std::optional<FileFailure> finish()
    {
        pass();
        return failure_;
    }

protected:
    qint64 readData(char*, qint64) override { return -1; }
    qint64 writeData(const char* data, qint64 size) override
    {
        if (failure_)
            return -1;
        held_.append(data, qsizetype(size));
        if (held_.size() >= kBlock)
            pass();
        return failure_ ? -1 : size;
    }

private:
    static constexpr qsizetype kBlock = 1 << 20;

    void pass()
    {
        if (!failure_ && !held_.isEmpty())
            failure_ = writeWhole(file_, held_);
        held_.clear();
    }

    QFileDevice& file_;
    QByteArray held_;
    std::optional<FileFailure> failure_;
};

} // namespace

PdfFileBackend::PdfFileBackend(QString path)
    : path_(std::move(path))
{
}

void PdfFileBackend::render(const DisplayList& list)
{
    constexpr FailureWords cannotWrite{"Kan %1 niet schrijven: %2", "Cannot write %1: %2"};
    QSaveFile file(path_);
    errno = 0;
    if (!file.open(QIODevice::WriteOnly | QIODevice::Unbuffered))
        throw FileFailure::of(file, errno).exception(cannotWrite, path_);
    PdfWholeWrites out(file);
    // A failure leaves the target as it was; one of the file is told by its cause.
    try {
        omitted_ = PdfPainter::paint(list, &out, &omittedInEnglish_);
    } catch (const AppException&) {
        if (const std::optional<FileFailure> failure = out.finish())
            throw failure->exception(cannotWrite, path_);
        throw;
    }
    if (const std::optional<FileFailure> failure = out.finish()) {
        file.cancelWriting();
        throw failure->exception(cannotWrite, path_);
    }
    errno = 0;
    if (!file.commit())
        throw FileFailure::of(file, errno).exception(cannotWrite, path_);
}

} // namespace dovalek
