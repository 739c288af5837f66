#include "app/utils/text_characters.h"

namespace dovalek {

namespace {

bool pairStartsAt(QStringView text, qsizetype i)
{
    return text[i].isHighSurrogate() && i + 1 < text.size() && text[i + 1].isLowSurrogate();
}

} // namespace

qsizetype characterCount(QStringView text)
{
    qsizetype count = 0;
    for (qsizetype i = 0; i < text.size(); ++i, ++count) {
        if (pairStartsAt(text, i))
            ++i;
    }
    return count;
}

QStringView leftCharacters(QStringView text, qsizetype count)
{
    qsizetype end = 0;
    for (qsizetype taken = 0; taken < count && end < text.size(); ++taken)
        end += pairStartsAt(text, end) ? 2 : 1;
    return text.first(end);
}

QStringView leftWholeUnits(QStringView text, qsizetype units)
{
    if (text.size() <= units)
        return text;
    qsizetype end = units < 0 ? 0 : units;
    if (end > 0 && pairStartsAt(text, end - 1))
        --end;
    return text.first(end);
}

} // namespace dovalek
