// What a drop receives when a row is dragged out of the panel.
#include "tests/app/base/popover/PopoverTesting.h"
#include "tests/support/NamedPipe.h"

#include <QFile>
#include <QUrl>

#include <fstream>

using namespace vanto;
using namespace vanto::testing;

namespace {

// Puts one item into the history, asks the model's drag provider for its QMimeData and flattens
// that into one string, so a drop's formats, their order and their contents are compared in a
// single check. The helpers build items and stored bytes, the fixture prepares an empty folder,
// and describe() does the flattening. The first test runs a table of items through this path with
// a new model for each; the second changes an item's format before dragging and then opens the
// file that the drag points to.
ClipItem withContent(ClipContent content, const std::string& key) {
    return ClipItem{.content = std::move(content), .contentKey = key, .copiedAt = Date{800000000.0}};
}

ClipItem mediaItem(const std::string& name, const std::string& type, std::optional<URL> file = std::nullopt) {
    return withContent(
        ClipContent::media({.name = name, .art = MediaInfo::Art::photo, .typeIdentifier = type, .fileURL = file}),
        "image:" + name);
}

ClipHistory::Blob bytes(const std::string& text) {
    return std::make_shared<const Bytes>(text.begin(), text.end());
}

class PopoverDragTest : public PopoverTest {
protected:
    // The temporary folder is made inside it, as inside the runtime folder; fresh, so names are not taken.
    PopoverDragTest() {
        // Removing comes first because create_directories accepts a folder that already exists and
        // would leave its old files in place. remove_all accepts a missing folder too, so a first
        // run passes.
        std::filesystem::remove_all(folder);
        std::filesystem::create_directories(folder);
    }

    // Every format offered with what it holds: "text/plain=hello; text/uri-list=https://example.com/".
    static std::string describe(const QMimeData& data) {
        std::string out;
        for (const QString& format : data.formats()) {
            if (!out.empty()) out += "; ";
            out += format.toStdString() + "=";
            if (format == "text/uri-list") {
                // Read as parsed URLs, since the raw list carries line breaks. Each URL adds a
                // trailing space and the next line removes the last one; without its check an
                // empty list would lose the '=' instead.
                for (const QUrl& url : data.urls()) out += url.toString(QUrl::FullyEncoded).toStdString() + " ";
                if (!data.urls().isEmpty()) out.pop_back();
            } else {
                out += data.data(format).toStdString();
            }
        }
        return out.empty() ? "nothing" : out;
    }
};

TEST_F(PopoverDragTest, EachKindOfItemGivesItsOwnForm) {
    const std::filesystem::path existing = folder / "report.pdf";
    std::ofstream(existing) << "pdf";
    const URL existingURL = URL::fileURL(existing.string());
    // The pipe exists under a file's name, so a check for mere existence would accept it. The
    // expected result is the stored bytes, as for a missing file.
    const NamedPipe pipe(folder / "clip.pdf");
    const URL pipeURL = URL::fileURL(pipe.path().string());
    ColorValue uncopied = *ColorValue::parse("#336699");
    // With the copied text gone, the drag has to build the hex form from the colour itself.
    uncopied.original.reset();
    ClipItem secret =
        withContent(ClipContent::secret(Secret{.maskedLabel = "Password", .value = "hunter2"}), "secret:1");
    const ClipItem placeholder = ClipItem::notSavedPlaceholder(false, 20'000'000, {}, {}, Date{800000000.0});

    struct Case {
        const char* name;
        ClipItem item;
        ClipHistory::Blob blob;
        std::string expected;
    };
    // A null blob means no stored bytes. Stored media is offered twice: as bytes under the MIME
    // type, and as a URL of a copy in the temporary folder. The item named shot has an
    // unrecognised type, so it is offered as image/png and its copy becomes shot.png.
    const std::vector<Case> cases = {
        {"text as plain text only",
         withContent(ClipContent::text({.plain = "hello", .html = Bytes{'<', 'b', '>'}}), "t"), nullptr,
         "text/plain=hello"},
        {"code as plain text", withContent(ClipContent::code({.plain = "let x = 1;"}), "c"), nullptr,
         "text/plain=let x = 1;"},
        {"a link with a scheme as it is", linkItem("https://example.com/a?b=1"), nullptr,
         "text/uri-list=https://example.com/a?b=1; text/plain=https://example.com/a?b=1"},
        {"a link copied as a bare host gets https", linkItem("example.com/docs"), nullptr,
         "text/uri-list=https://example.com/docs; text/plain=https://example.com/docs"},
        {"and one with a port", linkItem("localhost:8080"), nullptr,
         "text/uri-list=https://localhost:8080; text/plain=https://localhost:8080"},
        {"a mailto link keeps its scheme", linkItem("mailto:a@b.org"), nullptr,
         "text/uri-list=mailto:a@b.org; text/plain=mailto:a@b.org"},
        {"a link that makes no URL is text", linkItem("example.com/a b"), nullptr, "text/plain=example.com/a b"},
        {"a colour as copied", colorItem("rgb(0, 128, 255)"), nullptr, "text/plain=rgb(0, 128, 255)"},
        {"a colour without its copied text as hex", withContent(ClipContent::color(uncopied), "color:x"), nullptr,
         "text/plain=#336699"},
        {"a file that exists as its URL", mediaItem("report.pdf", "com.adobe.pdf", existingURL), bytes("stored"),
         "text/uri-list=" + existingURL.text()},
        {"a file that is gone as the stored bytes",
         mediaItem("gone.pdf", "com.adobe.pdf", URL::fileURL("/nonexistent/gone.pdf")), bytes("stored"),
         "application/pdf=stored; text/uri-list=file://" + folder.string() + "/temporary/gone.pdf"},
        {"a pipe named like a file as the stored bytes", mediaItem("clip.pdf", "com.adobe.pdf", pipeURL),
         bytes("stored"), "application/pdf=stored; text/uri-list=file://" + folder.string() + "/temporary/clip.pdf"},
        {"an image of an unknown type as PNG", mediaItem("shot", "com.example.unknown"), bytes("png bytes"),
         "image/png=png bytes; text/uri-list=file://" + folder.string() + "/temporary/shot.png"},
        {"an image whose bytes are gone offers its types with nothing in them", mediaItem("lost", "com.compuserve.gif"),
         nullptr, "image/gif=; text/uri-list="},
        {"a protected item gives nothing", secret, nullptr, "nothing"},
        {"a copy too large to keep gives an empty text", placeholder, nullptr, "text/plain="},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        history.clear();
        // A placeholder goes in through its own method and the case's item is dragged; otherwise
        // the drag uses the item that add() returns.
        const ClipItem added =
            c.item.notSaved ? (history.addNotSavedPlaceholder(c.item), c.item) : history.add(c.item, c.blob);
        makeModel();
        const std::unique_ptr<QMimeData> data = model->dragProvider().provide(added);
        EXPECT_EQ(describe(*data), c.expected);
    }
}

TEST_F(PopoverDragTest, TheChosenFormatIsDraggedAndTheTemporaryCopyHoldsTheBytes) {
    add({colorItem("#FF0000")});
    PopoverModel& m = makeModel();
    const ClipItem colour = history.items().front();
    // One step moves from the first format, hex, to rgb, so the drag carries the rewritten colour
    // and not #FF0000.
    m.itemFormats().step(colour, 1);
    EXPECT_EQ(describe(*m.dragProvider().provide(colour)), "text/plain=rgb(255 0 0)");

    // The name holds a parent-folder step and an extension that differs from the type's. The copy
    // drops the '../' and swaps .jpg for .jpeg, giving temporary/photo.jpeg.
    const ClipItem image = history.add(mediaItem("../photo.jpg", "public.jpeg"), bytes("jpeg"));
    const std::unique_ptr<QMimeData> data = m.dragProvider().provide(image);
    ASSERT_EQ(data->urls().size(), 1);
    const QString path = data->urls().front().toLocalFile();
    EXPECT_EQ(path.toStdString(), (folder / "temporary" / "photo.jpeg").string()) << "in the folder, one extension";
    QFile copy(path);
    ASSERT_TRUE(copy.open(QIODevice::ReadOnly));
    EXPECT_EQ(copy.readAll(), QByteArray("jpeg"));
}

}  // namespace
