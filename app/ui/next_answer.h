#pragma once

#include <functional>
#include <optional>
#include <utility>

namespace dovalek {

// The test seam of a modal dialog's static entry point: an answer set in
// advance is given to the next question, once, without showing anything, and
// every question is recorded, so a test can check what was asked. UI thread only.
template <typename Answer, typename Question>
class NextAnswer {
public:
    // `onAsked` runs when the answer is taken, after the question was recorded.
    void set(Answer answer, std::function<void()> onAsked = {})
    {
        answer_ = std::move(answer);
        onAsked_ = std::move(onAsked);
    }

    // Records the question; gives the answer set for it, if any, and clears it.
    std::optional<Answer> take(Question question)
    {
        asked_ = std::move(question);
        std::optional<Answer> answer = std::exchange(answer_, std::nullopt);
        if (std::function<void()> onAsked = std::exchange(onAsked_, {}); answer && onAsked)
            onAsked();
        return answer;
    }

    const Question& lastAsked() const { return asked_; }

private:
    std::optional<Answer> answer_;
    std::function<void()> onAsked_;
    Question asked_{};
};

} // namespace dovalek
