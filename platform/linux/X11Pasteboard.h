#pragma once

#include "platform/Pasteboard.h"
#include "platform/linux/X11PasteboardReader.h"

#include <xcb/xcb.h>
#include <QFutureWatcher>
#include <QSocketNotifier>

#include <chrono>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <unordered_map>
#include <vector>

namespace vanto {

// The X11 CLIPBOARD (or the PRIMARY selection), on X connections of its own.
//
// Reading: content is transferred the ICCCM way on a reader thread with its own connection (X11PasteboardReader),
// so that an owner that hangs or floods never holds up the main thread. Qt's clipboard is not used for it: it
// answers from a target list that it refreshes only once its own event loop has seen the owner change, and it folds
// several targets into one name. Content of this process (ours, or a text field's Copy through Qt) is served to the
// reader by the main thread's event loop like any other client's.
//
// Writing: the clipboard takes the selection itself with a fresh server time and serves the content from memory
// (large content in pieces). Qt's clipboard would use the time of the last event its loop handled, and the X
// server ignores an owner change older than the current owner's: a write right after another client's copy
// would silently not happen.
//
// Counting: X11 counts no changes. The connection selects XFixes selection-owner events, and each notification is
// one change. Reading the count first makes a round trip, so a copy whose event was still on its way is counted
// before the caller acts. Our own writes and clears count at once, and the notification they cause (the owner is
// our window, the time our set time) is not counted again. The same notifications tell a listener of changes, so
// that nobody needs to poll (a server without XFixes tells of none). While nobody listens and no content of ours is
// being served, the connection is read only when asked (a count, a write): the notifications of an owner that
// changes without end then wait there, instead of waking the application for each.
//
// Needs a Qt application (for its event loop). Main thread only.
class X11Pasteboard : public Pasteboard {
public:
    enum class Selection { clipboard, primary };

    // How long the X server may take to answer.
    static constexpr std::chrono::milliseconds serverTimeout{5000};
    // Larger content is handed to readers in pieces of at most this size (less when the server takes no requests
    // that large).
    static constexpr std::size_t pieceSize = 1 << 20;

    explicit X11Pasteboard(Selection selection = Selection::clipboard);
    ~X11Pasteboard() override;
    X11Pasteboard(const X11Pasteboard&) = delete;
    X11Pasteboard& operator=(const X11Pasteboard&) = delete;

    std::int64_t changeCount() override;
    std::int64_t heardChangeCount() override;
    bool listenForChanges(std::function<void()> changed) override;
    void read(Seconds timeout, std::function<void(Content&)> read, std::function<void()> done) override;
    std::optional<WindowId> ownerWindow() override;
    // Also offers UTF-8 text under all three text targets ("text/plain;charset=utf-8", "UTF8_STRING",
    // "text/plain"), x-kde-passwordManagerHint = "secret" beside the concealed or the transient marker, and an image in
    // another format than PNG (GIF excepted: it may be animated) as "image/png" too. The PNG is made on another thread;
    // readers asking for it before it is ready are answered once it is (refused when the image cannot be read).
    using Pasteboard::write;
    bool write(const std::vector<Representation>& content, ReaderTest mayRead) override;
    // Does nothing while the content is someone else's.
    void clear() override;
    void setOnRead(std::function<void(WindowId reader, Read read)> handler) override { m_onRead = std::move(handler); }

private:
    struct EventDeleter {
        void operator()(xcb_generic_event_t* event) const { std::free(event); }
    };
    using Event = std::unique_ptr<xcb_generic_event_t, EventDeleter>;
    using Clock = std::chrono::steady_clock;
    using Data = std::shared_ptr<const Bytes>;

    struct Offer {
        std::string type;
        xcb_atom_t atom;
        Data data;
    };
    // A reader taking large content piece by piece.
    struct Transfer {
        xcb_window_t requestor;
        xcb_atom_t property;
        xcb_atom_t type;
        Data data;
        std::size_t offset = 0;
        bool isComplete = false;
    };
    // An owner change of ours whose notification has not arrived yet.
    struct OwnChange {
        xcb_window_t owner;
        xcb_timestamp_t time;
    };

    bool isOwnedByUs();
    xcb_window_t currentOwner();
    xcb_timestamp_t serverTime();
    void takeSelection(xcb_window_t owner);
    xcb_atom_t atom(const std::string& name);
    // Handles events until one that `wanted` accepts arrives (returned) or the deadline passes (null).
    Event waitFor(const std::function<bool(xcb_generic_event_t*)>& wanted, Clock::time_point deadline);
    void drainEvents();
    // What the event loop runs: the events that came, read from the socket or already in xcb's queue.
    void handleEvents(bool readsSocket);
    void tellOfChange();
    // Reads the connection as events come only while someone listens or content of ours is being served.
    void readOnlyWhenNeeded();
    void handle(xcb_generic_event_t* event);
    void serve(const xcb_selection_request_event_t& request);
    void notify(const xcb_selection_request_event_t& request, xcb_atom_t property);
    void convertToPng(Data image);
    void pngConverted(const Bytes& png);
    void refuseWaiting();
    // How a request was answered: refused, refused for a target not offered, with the target list, with another of
    // the protocol's own targets or a marker, or with content (whole, or the first of its pieces).
    enum class Answer { refused, missing, targets, protocol, content, contentInPieces };
    Answer answer(const xcb_selection_request_event_t& request, xcb_atom_t property);
    void wasRead(xcb_window_t requestor, Read read);
    void sendPiece(Transfer& transfer);

    xcb_connection_t* m_connection = nullptr;
    xcb_window_t m_window = 0;
    xcb_atom_t m_selectionAtom = 0;
    xcb_atom_t m_targetsAtom = 0;
    xcb_atom_t m_timestampAtom = 0;
    xcb_atom_t m_incrAtom = 0;
    xcb_atom_t m_clockAtom = 0;
    std::uint8_t m_xfixesEventBase = 0;
    std::size_t m_pieceSize = pieceSize;
    std::unique_ptr<QSocketNotifier> m_notifier;
    QMetaObject::Connection m_beforeSleep;
    std::unique_ptr<X11PasteboardReader> m_reader;

    std::int64_t m_changeCount = 0;
    std::function<void()> m_changed;
    // A change is counted and its listener not told yet.
    bool m_isChangeUntold = false;
    std::vector<OwnChange> m_ownChanges;
    // What we offer while we own the selection, and since when.
    std::vector<Offer> m_offers;
    // Who may be handed the offers; anyone when empty.
    ReaderTest m_mayRead;
    xcb_timestamp_t m_ownedSince = XCB_CURRENT_TIME;
    std::vector<Transfer> m_transfers;
    // The PNG being made of the content's image; readers that asked for it meanwhile.
    xcb_atom_t m_pendingPng = XCB_ATOM_NONE;
    std::vector<xcb_selection_request_event_t> m_waitingForPng;
    std::unique_ptr<QFutureWatcher<Bytes>> m_pngConversion;

    // The names of what we offer.
    std::unordered_map<std::string, xcb_atom_t> m_atoms;
    std::function<void(WindowId, Read)> m_onRead;
};

}  // namespace vanto
