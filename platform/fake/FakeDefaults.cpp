#include "platform/fake/FakeDefaults.h"

#include "core/text/Utf8.h"

#include <stdexcept>

namespace vanto {

FakeDefaults::FakeDefaults(std::string domain) : FakeDefaults(std::make_shared<Domains>(), std::move(domain)) {}

FakeDefaults::FakeDefaults(std::shared_ptr<Domains> domains, std::string domain)
    : m_domains(std::move(domains)), m_domain(std::move(domain)) {}

std::optional<DefaultsValue> FakeDefaults::value(const std::string& key) const {
    const auto domain = m_domains->find(m_domain);
    if (domain == m_domains->end()) return std::nullopt;
    const auto entry = domain->second.find(key);
    if (entry == domain->second.end()) return std::nullopt;
    return entry->second;
}

void FakeDefaults::set(const std::string& key, const DefaultsValue& value) {
    if (!Utf8::isValid(key) || !isStorable(value))
        throw std::invalid_argument("a defaults value that cannot be stored, for " + m_domain);
    (*m_domains)[m_domain][key] = value;
    m_writes.push_back(key);
}

void FakeDefaults::remove(const std::string& key) {
    const auto domain = m_domains->find(m_domain);
    if (domain != m_domains->end() && domain->second.erase(key) > 0) m_writes.push_back(key);
}

std::optional<DefaultsDictionary> FakeDefaults::entries() const {
    const auto domain = m_domains->find(m_domain);
    if (domain == m_domains->end()) return std::nullopt;
    return domain->second;
}

void FakeDefaults::removeDomain() {
    m_domains->erase(m_domain);
}

std::unique_ptr<Defaults> FakeDefaults::domain(const std::string& name) const {
    return std::unique_ptr<Defaults>(new FakeDefaults(m_domains, name));
}

}  // namespace vanto
