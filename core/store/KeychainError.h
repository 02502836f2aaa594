#pragma once

#include <cstdint>
#include <exception>
#include <string>

namespace vanto {

// A failure of the keyring holding the history key, as a status number.
class KeychainError : public std::exception {
public:
    static KeychainError unexpectedStatus(std::int32_t status) { return KeychainError(status); }

    std::int32_t status() const { return m_status; }
    const char* what() const noexcept override { return m_description.c_str(); }

    friend bool operator==(const KeychainError& a, const KeychainError& b) { return a.m_status == b.m_status; }

private:
    explicit KeychainError(std::int32_t status)
        : m_status(status), m_description("Keyring error, status " + std::to_string(status)) {}

    std::int32_t m_status;
    std::string m_description;
};

}  // namespace vanto
