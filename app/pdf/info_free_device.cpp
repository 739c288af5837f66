/*
 * Holds back the bytes written to it until release(), then forwards those and all later ones to
 * the target device. release() ends the holding, lets blankInfo() edit the held bytes and sends
 * them on through pass(), which writeData() uses directly from then on. blankInfo() sees only what
 * was held, so the whole dictionary must be written before release() is called.
 */
#include "app/pdf/info_free_device.h"

#include <algorithm>
#include <array>
#include <cstring>
#include <utility>

namespace dovalek {

namespace {

bool infoFreeIsSpace(char c)
{
    return c == ' ' || c == '\n' || c == '\r' || c == '\t' || c == '\f' || c == '\0';
}

bool infoFreeIsDelimiter(char c)
{
    return infoFreeIsSpace(c) || std::strchr("()<>[]{}/%", c) != nullptr;
}

bool isInfoKey(const QByteArray& name)
{
    static const std::array<const char*, 9> keys = {"Title",    "Author",       "Subject", "Keywords", "Creator",
                                                    "Producer", "CreationDate", "ModDate", "Trapped"};
    return std::any_of(keys.begin(), keys.end(), [&](const char* key) { return name == key; });
}

} // namespace

InfoFreeDevice::InfoFreeDevice(QIODevice* target)
    : target_(target)
{
    open(QIODevice::WriteOnly | QIODevice::Unbuffered);
}

bool InfoFreeDevice::blankInfo(QByteArray& bytes)
{
    const qsizetype producer = bytes.indexOf("/Producer");
    if (producer < 0)
        return false;
    // The nearest `<<` before the key is taken as the dictionary's start, and the walk below
    // begins just after it.
    const qsizetype start = bytes.lastIndexOf("<<", producer);
    if (start < 0)
        return false;
    // The dictionary's end, read as the writer writes it: names for keys,
    // strings or names for values, nothing else.
    const char* b = bytes.constData();
    const qsizetype n = bytes.size();
    qsizetype i = start + 2;
    bool keyNext = true;
    while (true) {
        if (i >= n)
            return false;
        const char c = b[i];
        if (infoFreeIsSpace(c)) {
            ++i;
        } else if (c == '>' && i + 1 < n && b[i + 1] == '>') {
            break;
        } else if (c == '/') {
            qsizetype j = i + 1;
            while (j < n && !infoFreeIsDelimiter(b[j]))
                ++j;
            // Only names in key position are checked; a name in value position, such as /True
            // after /Trapped, is accepted as it is.
            if (keyNext && !isInfoKey(QByteArray(b + i + 1, j - i - 1)))
                return false;
            keyNext = !keyNext;
            i = j;
        } else if (keyNext) {
            return false;
        } else if (c == '(') {
            // Parentheses nest, and a backslash hides the byte after it: in (a\)b(c)) the depth
            // goes 1, 2, 1, 0 and the escaped one does not count. An unclosed string runs to the
            // end, where the loop's first check returns false.
            int depth = 1;
            for (++i; i < n && depth > 0; ++i) {
                if (b[i] == '\\')
                    ++i;
                else if (b[i] == '(')
                    ++depth;
                else if (b[i] == ')')
                    --depth;
            }
            keyNext = true;
        } else if (c == '<') {
            const qsizetype close = bytes.indexOf('>', i + 1);
            if (close < 0)
                return false;
            i = close + 1;
            keyNext = true;
        } else {
            return false;
        }
    }
    if (!keyNext)
        return false;
    // Writing starts only after the whole dictionary has been read, so every return of false
    // leaves bytes unchanged.
    std::fill(bytes.begin() + start + 2, bytes.begin() + i, ' ');
    return true;
}

bool InfoFreeDevice::release()
{
    holding_ = false;
    QByteArray held = std::exchange(held_, QByteArray());
    blankInfo(held);
    return pass(held.constData(), held.size());
}

qint64 InfoFreeDevice::readData(char*, qint64)
{
    return -1;
}

qint64 InfoFreeDevice::writeData(const char* data, qint64 size)
{
    if (holding_) {
        held_.append(data, qsizetype(size));
        // Held bytes count as written, so a refusal by the target shows up only in the result of
        // release().
        return size;
    }
    return pass(data, size) ? size : -1;
}

bool InfoFreeDevice::pass(const char* data, qint64 size)
{
    while (size > 0) {
        // The target may take only part of the data; zero counts as failure, or the loop could
        // spin forever.
        const qint64 n = target_->write(data, size);
        if (n <= 0)
            return false;
        data += n;
        size -= n;
    }
    return true;
}

} // namespace dovalek
