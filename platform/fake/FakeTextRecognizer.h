#pragma once

#include "platform/TextRecognizer.h"

#include <atomic>
#include <map>
#include <mutex>
#include <optional>
#include <string>

namespace vanto {

// Answers each image the test gave an answer for with that answer, and every other image with the text the test
// set (none by default); counts the calls; any thread.
class FakeTextRecognizer : public TextRecognizer {
public:
    std::optional<std::string> recognizeText(const Bytes& image) override {
        ++calls;
        std::lock_guard lock(m_mutex);
        const auto answer = m_answers.find(image);
        return answer != m_answers.end() ? answer->second : m_text;
    }

    void setText(std::optional<std::string> text) {
        std::lock_guard lock(m_mutex);
        m_text = std::move(text);
    }
    // The answer for this very image.
    void setText(const Bytes& image, std::optional<std::string> text) {
        std::lock_guard lock(m_mutex);
        m_answers[image] = std::move(text);
    }

    std::atomic<int> calls = 0;

private:
    std::mutex m_mutex;
    std::optional<std::string> m_text;
    std::map<Bytes, std::optional<std::string>> m_answers;
};

}  // namespace vanto
