#pragma once

#include "tests/app/base/popover/PopoverTesting.h"
#include "tests/app/gui/views/ViewsTesting.h"

#include <string>

namespace vanto::testing {

// Starts the offscreen views application before the model's fixture would start a plain core one.
struct ViewsApplicationFirst {
    ViewsApplicationFirst() { ensureApplication(); }
};

// A real model over an in-memory history holding one item of each sort, oldest first: a text, code, a link, a
// colour, an image with recognised text and a file, a group of files, a protected card number, an expired
// protected item and a not-saved image.
class RowsTest : private ViewsApplicationFirst, public PopoverTest {
protected:
    RowsTest();

    // The item of each sort as the history holds it now (as added once deleted), by its short name: "text", "code",
    // "link", "color", "image", "files", "secret", "expired", "notSaved".
    ClipItem itemNamed(const std::string& name) const;
    Uuid idNamed(const std::string& name) const { return itemNamed(name).id; }

    std::vector<std::pair<std::string, ClipItem>> sorts;
};

}  // namespace vanto::testing
