// Loads (or creates) a history key in a process of its own, as a later start of the application would.
//   keyring_helper <service> <account>
// Prints the key in hexadecimal, or "status <n>" for a keyring error (exit code 2).
#include "core/store/KeychainKey.h"
#include "platform/linux/SecretServiceKeyring.h"

#include <cstdio>

int main(int argc, char** argv) {
    if (argc != 3) return 64;
    vanto::SecretServiceKeyring keyring;
    try {
        const vanto::SymmetricKey key = vanto::KeychainKey::loadOrCreate(keyring, argv[1], argv[2], false);
        for (unsigned byte : key.bytes) std::printf("%02x", byte);
        std::printf("\n");
        return 0;
    } catch (const vanto::KeychainError& error) {
        std::printf("status %d\n", error.status());
        return 2;
    }
}
