#pragma once

#include "platform/TextAccessibility.h"

#include <algorithm>
#include <functional>
#include <map>
#include <utility>
#include <vector>

namespace vanto {

// An application whose focused element answers what the test set, each call taking `callTime`; a call that would
// take longer than its limit times out and answers nothing. `spend` moves the test's clock by the time a call took.
class FakeTextAccessibility : public TextAccessibility {
public:
    struct Answers {
        std::optional<Range> range;
        // By (location, length).
        std::map<std::pair<std::int64_t, std::int64_t>, QRectF> bounds;
        std::optional<QRectF> frame;
        std::optional<QRectF> windowFrame;
        // The whole text; a range beyond it answers nothing.
        std::optional<QString> text = std::nullopt;
    };

    std::unique_ptr<Element> focusedElement(std::int64_t pid, Limit limit) override {
        askedProcesses.push_back(pid);
        if (!call(limit) || !focused) return nullptr;
        return std::make_unique<FakeElement>(*this);
    }

    // None: the application names no focused element.
    std::optional<Answers> focused;
    Limit callTime{0};
    std::function<void(Limit)> spend;
    // The limit of every call, in order.
    std::vector<Limit> limits;
    std::vector<std::int64_t> askedProcesses;

private:
    class FakeElement : public Element {
    public:
        explicit FakeElement(FakeTextAccessibility& owner) : m_owner(owner) {}
        std::optional<Range> selectedRange(Limit limit) override {
            return m_owner.call(limit) ? m_owner.focused->range : std::nullopt;
        }
        std::optional<QRectF> bounds(Range range, Limit limit) override {
            if (!m_owner.call(limit)) return std::nullopt;
            const auto found = m_owner.focused->bounds.find({range.location, range.length});
            return found == m_owner.focused->bounds.end() ? std::nullopt : std::optional(found->second);
        }
        std::optional<QString> text(Range range, Limit limit) override {
            if (!m_owner.call(limit) || !m_owner.focused->text) return std::nullopt;
            const QString& all = *m_owner.focused->text;
            if (range.location < 0 || range.length < 0 || range.location + range.length > all.size())
                return std::nullopt;
            return all.mid(qsizetype(range.location), qsizetype(range.length));
        }
        std::optional<QRectF> frame(Limit limit) override {
            return m_owner.call(limit) ? m_owner.focused->frame : std::nullopt;
        }
        std::optional<QRectF> windowFrame(Limit limit) override {
            return m_owner.call(limit) ? m_owner.focused->windowFrame : std::nullopt;
        }

    private:
        FakeTextAccessibility& m_owner;
    };

    // Whether the call is answered within its limit.
    bool call(Limit limit) {
        limits.push_back(limit);
        if (spend) spend(std::min(callTime, limit));
        return callTime <= limit;
    }
};

}  // namespace vanto
