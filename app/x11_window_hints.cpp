#include "app/x11_window_hints.h"

#include <QGuiApplication>
#include <QWidget>
#include <QtGui/qtgui-config.h>

#if QT_CONFIG(xcb)
#include <QtGui/qguiapplication_platform.h>
#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <vector>
#include <xcb/xcb.h>

namespace {

// The 0 lets the server create a name it does not know yet, so XCB_ATOM_NONE comes back only when
// the request itself fails.
xcb_atom_t atom(xcb_connection_t *connection, const char *name)
{
    const auto cookie = xcb_intern_atom(connection, 0, static_cast<uint16_t>(strlen(name)), name);
    xcb_intern_atom_reply_t *reply = xcb_intern_atom_reply(connection, cookie, nullptr);
    const xcb_atom_t result = reply ? reply->atom : xcb_atom_t(XCB_ATOM_NONE);
    std::free(reply);
    return result;
}

xcb_connection_t *x11Connection()
{
    // Other platforms may offer the interface too (offscreen does, for its GLX), without a connection.
    if (QGuiApplication::platformName() != QLatin1String("xcb"))
        return nullptr;
    auto *x11 = qGuiApp->nativeInterface<QNativeInterface::QX11Application>();
    return x11 ? x11->connection() : nullptr;
}

// The window a property of type WINDOW names, or none.
xcb_window_t windowProperty(xcb_connection_t *connection, xcb_window_t window, xcb_atom_t property)
{
    const auto cookie = xcb_get_property(connection, 0, window, property, XCB_ATOM_WINDOW, 0, 1);
    xcb_get_property_reply_t *reply = xcb_get_property_reply(connection, cookie, nullptr);
    xcb_window_t named = XCB_WINDOW_NONE;
    // A missing property arrives as a reply of type none and length 0, and a window that is gone
    // gives no reply at all; both end as XCB_WINDOW_NONE.
    if (reply && reply->format == 32 && reply->type == XCB_ATOM_WINDOW
        && xcb_get_property_value_length(reply) >= 4)
        named = *static_cast<const xcb_window_t *>(xcb_get_property_value(reply));
    std::free(reply);
    return named;
}

std::vector<xcb_atom_t> atomList(xcb_connection_t *connection, xcb_window_t window, xcb_atom_t property)
{
    std::vector<xcb_atom_t> atoms;
    // The length counts 32-bit units, so at most 64 atoms are read.
    const auto cookie = xcb_get_property(connection, 0, window, property, XCB_ATOM_ATOM, 0, 64);
    xcb_get_property_reply_t *reply = xcb_get_property_reply(connection, cookie, nullptr);
    if (reply && reply->format == 32 && reply->type == XCB_ATOM_ATOM) {
        const auto *data = static_cast<const xcb_atom_t *>(xcb_get_property_value(reply));
        // The value length is in bytes: 12 bytes make 3 atoms.
        atoms.assign(data, data + xcb_get_property_value_length(reply) / sizeof(xcb_atom_t));
    }
    std::free(reply);
    return atoms;
}

} // namespace

namespace x11hints {

void keepOutOfTaskbar(QWidget *window)
{
    xcb_connection_t *connection = x11Connection();
    if (!window || !connection)
        return;
    // winId() creates the native window if there is none yet, so the property has something to be
    // set on before the first show.
    const auto id = static_cast<xcb_window_t>(window->winId());
    const xcb_atom_t state = atom(connection, "_NET_WM_STATE");
    std::vector<xcb_atom_t> states = atomList(connection, id, state);
    for (const char *name : { "_NET_WM_STATE_SKIP_TASKBAR", "_NET_WM_STATE_SKIP_PAGER" }) {
        const xcb_atom_t wanted = atom(connection, name);
        if (wanted != XCB_ATOM_NONE && std::find(states.begin(), states.end(), wanted) == states.end())
            states.push_back(wanted);
    }
    // Replacing writes the whole list, which is why the present states were read first: one other
    // state becomes three entries, and a repeated call adds no duplicates.
    xcb_change_property(connection, XCB_PROP_MODE_REPLACE, id, state, XCB_ATOM_ATOM, 32,
        static_cast<uint32_t>(states.size()), states.data());
    xcb_flush(connection);
}

bool windowManagerRuns()
{
    xcb_connection_t *connection = x11Connection();
    if (!connection)
        return false;
    const xcb_screen_t *screen = xcb_setup_roots_iterator(xcb_get_setup(connection)).data;
    if (!screen)
        return false;
    // The standard's proof of a live manager: the root names a window that names itself; a
    // manager that has ended leaves the root's property pointing at a window that is gone.
    const xcb_atom_t check = atom(connection, "_NET_SUPPORTING_WM_CHECK");
    const xcb_window_t named = windowProperty(connection, screen->root, check);
    // Without the first test a root that lacks the property would pass, since asking window 0 also
    // yields none and the two would be equal.
    return named != XCB_WINDOW_NONE && windowProperty(connection, named, check) == named;
}

} // namespace x11hints

#else

void x11hints::keepOutOfTaskbar(QWidget *) { }
bool x11hints::windowManagerRuns() { return false; }

#endif
