#include "platform/fake/FakePasteboard.h"

namespace vanto {

std::vector<std::string> FakePasteboard::types() {
    std::vector<std::string> types;
    for (const Representation& representation : m_content) types.push_back(representation.type);
    return types;
}

std::optional<Bytes> FakePasteboard::data(const std::string& type) {
    reads.push_back(type);
    for (const Representation& representation : m_content) {
        if (representation.type == type) return representation.data;
    }
    return std::nullopt;
}

bool FakePasteboard::write(const std::vector<Representation>& content) {
    writes.push_back(content);
    ++m_changeCount;
    if (refusesWrites) return false;
    m_content = content;
    m_owner.reset();
    return true;
}

void FakePasteboard::clear() {
    m_content.clear();
    m_owner.reset();
    ++m_changeCount;
}

void FakePasteboard::copy(std::vector<Representation> content, std::optional<WindowId> owner) {
    m_content = std::move(content);
    m_owner = owner;
    ++m_changeCount;
}

Pasteboard::Representation textRepresentation(std::string type, std::string_view text) {
    return {std::move(type), Bytes(text.begin(), text.end())};
}

}  // namespace vanto
