// Real lines, each judged by reading it (tests/data/sensitive/labelled-lines.tsv): a line that holds a password or a
// card number is protected with no piece of the secret readable in its label; a line that holds none is left as
// text. Every line that the detector reads otherwise is listed.
#include "Findings.h"

#include <gtest/gtest.h>

#include <fstream>
#include <sstream>
#include <string>
#include <vector>

using namespace vanto;
using namespace vanto::testing;
namespace Detector = vanto::SensitiveDataDetector;

namespace {

struct Row {
    bool isProtected;
    std::string secret;
    std::string source;
    std::string line;
};

std::vector<Row> rows() {
    std::ifstream file(VANTO_TEST_DATA "/labelled-lines.tsv");
    std::vector<Row> out;
    for (std::string text; std::getline(file, text);) {
        if (text.empty() || text[0] == '#') continue;
        std::istringstream fields(text);
        Row row;
        std::string judgement;
        std::getline(fields, judgement, '\t');
        std::getline(fields, row.secret, '\t');
        std::getline(fields, row.source, '\t');
        std::getline(fields, row.line);
        row.isProtected = judgement == "protected";
        out.push_back(std::move(row));
    }
    return out;
}

}  // namespace

TEST(LabelledLines, SecretsAreProtectedAndTextIsLeftAsText) {
    const std::vector<Row> table = rows();
    ASSERT_GE(table.size(), 200u);
    std::string wrong;
    int protectedRows = 0;
    for (const Row& row : table) {
        const std::vector<SensitiveMatch> found = Detector::matches(row.line, SensitiveKinds::protectedByDefault());
        const std::string label = Detector::label(row.line, found);
        protectedRows += row.isProtected;
        if (row.isProtected && (found.empty() || !hidesSecret(row.line, row.secret, label)))
            wrong += "\n  missed (" + row.source + "): " + row.line + "\n    label: " + label;
        else if (!row.isProtected && !found.empty())
            wrong += "\n  masked (" + row.source + "): " + row.line + "\n    label: " + label;
    }
    EXPECT_GT(protectedRows, 50);
    EXPECT_EQ(wrong, "") << wrong;
}
