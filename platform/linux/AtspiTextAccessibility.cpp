/*
 * Finds the focused element of a process and answers questions about its text and position.
 * focusedElement() runs the Atspi lookup and hands its owned reference to an AtspiElement, which
 * keeps it for later queries. Each query starts a budget from its own limit, so time spent on the
 * lookup or on an earlier query does not count against it. Ranges are a location and a length here
 * but start and end offsets in libatspi, and the methods convert between them. A missing
 * interface, a failed call or spent time gives an empty result.
 */
#include "platform/linux/AtspiAccessibles.h"

#include "platform/linux/AtspiTextAccessibility.h"

namespace vanto {

namespace {

// Windows lie this few levels above their elements at most.
constexpr int ancestorLimit = 64;

// Takes over the outcome of one extents call: frees the error if there is one, and copies the
// rectangle's values before freeing it.
std::optional<QRectF> rectOf(AtspiRect* rect, GError* error) {
    if (error) g_error_free(error);
    if (!rect) return std::nullopt;
    const QRectF out(rect->x, rect->y, rect->width, rect->height);
    g_free(rect);
    return out;
}

// Shared by frame() and windowFrame(); the caller's budget goes on running, so the walk up to the
// window and this call share one limit.
std::optional<QRectF> extents(AtspiAccessible* accessible, const Atspi::Budget& budget) {
    std::unique_ptr<AtspiComponent, Atspi::Unref> component(atspi_accessible_get_component_iface(accessible));
    if (!component || !budget.next()) return std::nullopt;
    GError* error = nullptr;
    AtspiRect* rect = atspi_component_get_extents(component.get(), ATSPI_COORD_TYPE_SCREEN, &error);
    return rectOf(rect, error);
}

class AtspiElement : public TextAccessibility::Element {
public:
    explicit AtspiElement(Atspi::Accessible accessible) : m_accessible(std::move(accessible)) {}

    std::optional<TextAccessibility::Range> selectedRange(TextAccessibility::Limit limit) override {
        const Atspi::Budget budget(limit, limit);
        std::unique_ptr<AtspiText, Atspi::Unref> text(atspi_accessible_get_text_iface(m_accessible.get()));
        if (!text || !budget.next()) return std::nullopt;
        // Only the first selection is read, even where the element has several.
        if (atspi_text_get_n_selections(text.get(), nullptr) > 0 && budget.next()) {
            std::unique_ptr<AtspiRange, decltype(&g_free)> selection(atspi_text_get_selection(text.get(), 0, nullptr),
                                                                     &g_free);
            // Offsets 4 to 9 give location 4 and length 5. An empty selection such as 4 to 4 falls
            // through to the caret, which is reported as a range of length 0.
            if (selection && selection->end_offset > selection->start_offset)
                return TextAccessibility::Range{selection->start_offset,
                                                selection->end_offset - selection->start_offset};
        }
        if (!budget.next()) return std::nullopt;
        const gint caret = atspi_text_get_caret_offset(text.get(), nullptr);
        // Offset 0 is a valid caret before the first character; only a negative one means there is
        // none.
        if (caret < 0) return std::nullopt;
        return TextAccessibility::Range{caret, 0};
    }

    std::optional<QRectF> bounds(TextAccessibility::Range range, TextAccessibility::Limit limit) override {
        const Atspi::Budget budget(limit, limit);
        std::unique_ptr<AtspiText, Atspi::Unref> text(atspi_accessible_get_text_iface(m_accessible.get()));
        if (!text || !budget.next()) return std::nullopt;
        GError* error = nullptr;
        // The end offset is exclusive: location 7 with length 3 asks for 7 to 10, while length 1
        // asks for character 7 alone.
        const auto start = static_cast<gint>(range.location);
        // A single character has extents of its own, which more toolkits answer than those of a range.
        AtspiRect* rect =
            range.length == 1
                ? atspi_text_get_character_extents(text.get(), start, ATSPI_COORD_TYPE_SCREEN, &error)
                : atspi_text_get_range_extents(text.get(), start, static_cast<gint>(range.location + range.length),
                                               ATSPI_COORD_TYPE_SCREEN, &error);
        return rectOf(rect, error);
    }

    std::optional<QString> text(TextAccessibility::Range range, TextAccessibility::Limit limit) override {
        const Atspi::Budget budget(limit, limit);
        std::unique_ptr<AtspiText, Atspi::Unref> text(atspi_accessible_get_text_iface(m_accessible.get()));
        if (!text || !budget.next()) return std::nullopt;
        GError* error = nullptr;
        gchar* characters = atspi_text_get_text(text.get(), static_cast<gint>(range.location),
                                                static_cast<gint>(range.location + range.length), &error);
        // Text that comes with an error is dropped; g_free accepts null, so no check is needed.
        if (error) {
            g_error_free(error);
            g_free(characters);
            return std::nullopt;
        }
        if (!characters) return std::nullopt;
        // Copies the characters into the QString, so the buffer can be freed right after.
        const QString out = QString::fromUtf8(characters);
        g_free(characters);
        return out;
    }

    std::optional<QRectF> frame(TextAccessibility::Limit limit) override {
        return extents(m_accessible.get(), Atspi::Budget(limit, limit));
    }

    // The ancestor right below the application.
    std::optional<QRectF> windowFrame(TextAccessibility::Limit limit) override {
        const Atspi::Budget budget(limit, limit);
        // Takes a reference of its own, because the walk releases `node` at each step while
        // m_accessible must stay valid for later queries.
        Atspi::Accessible node(static_cast<AtspiAccessible*>(g_object_ref(m_accessible.get())));
        for (int level = 0; level < ancestorLimit && budget.next(); ++level) {
            Atspi::Accessible parent(atspi_accessible_get_parent(node.get(), nullptr));
            if (!parent || !budget.next()) return std::nullopt;
            // The role is tested on the parent, so `node` is still the child directly below the
            // application when it matches. An element that is itself that child returns its own
            // extents in the first round.
            if (atspi_accessible_get_role(parent.get(), nullptr) == ATSPI_ROLE_APPLICATION)
                return extents(node.get(), budget);
            // Releases the level just left and keeps the parent as the next node. If no
            // application turns up within the level limit, the result is empty.
            node = std::move(parent);
        }
        return std::nullopt;
    }

private:
    Atspi::Accessible m_accessible;
};

}  // namespace

std::unique_ptr<TextAccessibility::Element> AtspiTextAccessibility::focusedElement(std::int64_t pid, Limit limit) {
    const Atspi::Budget budget(limit, limit);
    if (!Atspi::isReady(budget)) return nullptr;
    const Atspi::Accessible application = Atspi::application(pid, budget);
    if (!application) return nullptr;
    // Not const, so that the reference can move into the element; the one to the application is
    // released on return.
    Atspi::Accessible focused = Atspi::focused(application.get(), budget);
    if (!focused) return nullptr;
    return std::make_unique<AtspiElement>(std::move(focused));
}

}  // namespace vanto
