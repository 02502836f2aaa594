#pragma once

#include "core/sensitive/ByteRange.h"
#include "core/sensitive/SensitiveMatch.h"

#include <string_view>
#include <vector>

namespace vanto::SensitiveDataDetector {

// Passwords given on a command line inside one window: a long option named after a password ("--password X",
// "--db-password 'X'"), the password options of common clients ("mysql -pX", "sshpass -p X", "docker login -p X",
// "redis-cli -a X", "mongosh -p X", "ldapsearch -w X") and the "user:password" of curl's "-u" and "--user".
// Each finding covers the password alone.
void commandLinePasswords(std::string_view text, ByteRange window, std::vector<SensitiveMatch>& found);

}  // namespace vanto::SensitiveDataDetector
