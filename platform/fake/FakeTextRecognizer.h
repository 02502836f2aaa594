#pragma once

#include "platform/TextRecognizer.h"

#include <atomic>
#include <mutex>
#include <optional>
#include <string>

namespace vanto {

// Answers every image with the text the test set (none by default) and counts the calls; any thread.
class FakeTextRecognizer : public TextRecognizer {
public:
    std::optional<std::string> recognizeText(const Bytes&) override {
        ++calls;
        std::lock_guard lock(m_mutex);
        return m_text;
    }

    void setText(std::optional<std::string> text) {
        std::lock_guard lock(m_mutex);
        m_text = std::move(text);
    }

    std::atomic<int> calls = 0;

private:
    std::mutex m_mutex;
    std::optional<std::string> m_text;
};

}  // namespace vanto
