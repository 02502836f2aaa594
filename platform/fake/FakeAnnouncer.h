#pragma once

#include "platform/Announcer.h"

#include <QString>

#include <vector>

namespace vanto {

// Records what would have been spoken while `listening` is on, as the real one speaks only then.
class FakeAnnouncer : public Announcer {
public:
    struct Post {
        QString text;
        int priority = mediumPriority;
        QWidget* element = nullptr;

        friend bool operator==(const Post&, const Post&) = default;
    };

    bool isListening() override { return listening; }
    void post(const QString& text, int priority = mediumPriority, QWidget* element = nullptr) override {
        if (listening) posts.push_back({text, priority, element});
    }

    // The texts spoken, in order.
    std::vector<QString> texts() const {
        std::vector<QString> out;
        for (const Post& p : posts) out.push_back(p.text);
        return out;
    }

    bool listening = true;
    std::vector<Post> posts;
};

}  // namespace vanto
