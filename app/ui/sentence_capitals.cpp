#include "app/ui/sentence_capitals.h"

#include "app/ui/input_bound.h"

#include <QLineEdit>
#include <QStringView>
#include <QValidator>

#include <utility>

namespace dovalek {

namespace {

// Turns a lower-case letter typed at the start of a sentence into a capital;
// what was already there or pasted elsewhere stays as it is.
class SentenceCapitalsValidator final : public QValidator {
public:
    SentenceCapitalsValidator(qsizetype startSize, QObject* parent)
        : QValidator(parent)
        , size_(startSize)
    {
    }
    State validate(QString& input, int& pos) const override
    {
        // Only a letter just typed: deleting never changes what stays.
        const bool grew = input.size() > std::exchange(size_, input.size());
        const int typed = pos - 1;
        if (!grew || typed < 0 || typed >= input.size() || !input.at(typed).isLower())
            return Acceptable;
        int before = typed - 1;
        while (before >= 0 && input.at(before).isSpace())
            --before;
        const bool startsSentence = before < 0
                                    || (before < typed - 1 && QStringView(u".!?").contains(input.at(before)));
        if (startsSentence)
            input[typed] = input.at(typed).toUpper();
        return Acceptable;
    }

private:
    mutable qsizetype size_;
};

} // namespace

void capitaliseSentences(QLineEdit* edit)
{
    setInputValidator(edit, new SentenceCapitalsValidator(edit->text().size(), edit));
}

} // namespace dovalek
