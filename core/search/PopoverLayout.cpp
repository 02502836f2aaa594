#include "core/search/PopoverLayout.h"

#include "core/search/SearchIndex.h"

namespace vanto {

namespace {

// The file name a file manager shows: the path's last component ("/a/b/" gives "b").
std::string lastPathComponent(const URL& url) {
    std::string path = url.filePath().value_or(url.text());
    while (path.size() > 1 && path.back() == '/') path.pop_back();
    std::size_t slash = path.rfind('/');
    return slash == std::string::npos || path.size() == 1 ? path : path.substr(slash + 1);
}

std::string contentPart(const ClipItem& item) {
    const ClipContent& content = item.content;
    switch (content.kind()) {
        case ClipKind::text:
        case ClipKind::code:
            return content.asRichText()->plain;
        case ClipKind::link:
            return *content.asLink();
        case ClipKind::color:
            return content.asColor()->searchableText();
        case ClipKind::media: {
            const MediaInfo& media = *content.asMedia();
            if (!media.isGroup()) return media.name;
            std::string names;
            for (const URL& url : media.allFileURLs()) {
                if (!names.empty()) names += ' ';
                names += lastPathComponent(url);
            }
            return names;
        }
        case ClipKind::secret:
            return {};
    }
    return {};
}

}  // namespace

std::string PopoverLayout::searchableText(const ClipItem& item) {
    std::string text = contentPart(item);
    text += ' ';
    if (item.customTitle) text += *item.customTitle;
    text += ' ';
    if (item.sourceAppName) text += *item.sourceAppName;
    return text;
}

}  // namespace vanto
