/*
 * Copies a rectangle of an SDL window surface to its X11 window through Xlib, using a display and
 * window borrowed from SDL and a graphics context of its own. open must succeed before put can
 * work, and close releases what was made here. The XImage is built at the first put and reused
 * while the surface keeps its pixels and layout. Without KADRO_X11, open and put just return
 * false.
 */
#include "platform/x11_present.h"

#if KADRO_X11
#include <SDL2/SDL_syswm.h>
#include <X11/Xlib.h>
#include <X11/Xutil.h>
#endif

namespace x11_present {

#if KADRO_X11
namespace {

struct X11 {
    Display* display = nullptr;
    Window window = 0;
    Visual* visual = nullptr;
    int depth = 0;
    GC gc = nullptr;
    XImage* image = nullptr;  // over the surface's own pixels, as last seen
    void* pixels = nullptr;
    int w = 0, h = 0, pitch = 0;
};
X11 x;

void drop_image() {
    // XDestroyImage also frees the data pointer, hence the order: clear it first.
    if (!x.image) return;
    x.image->data = nullptr;  // the surface's pixels stay SDL's
    XDestroyImage(x.image);
    x.image = nullptr;
}

}  // namespace

bool open(SDL_Window* window) {
    close();
    SDL_SysWMinfo info;
    // SDL checks this version field, so it must be filled in before the query.
    SDL_VERSION(&info.version);
    if (!SDL_GetWindowWMInfo(window, &info) || info.subsystem != SDL_SYSWM_X11) return false;
    XWindowAttributes a;
    if (!XGetWindowAttributes(info.info.x11.display, info.info.x11.window, &a)) return false;
    x.display = info.info.x11.display;
    x.window = info.info.x11.window;
    x.visual = a.visual;
    x.depth = a.depth;
    x.gc = XCreateGC(x.display, x.window, 0, nullptr);
    if (!x.gc) x = X11{};
    return x.gc != nullptr;
}

// Needs the X connection still open if a context exists; does nothing harmful when repeated.
void close() {
    drop_image();
    if (x.gc) XFreeGC(x.display, x.gc);
    x = X11{};
}

bool put(SDL_Surface* s, const SDL_Rect& r) {
    if (!x.gc || !s || r.w <= 0 || r.h <= 0) return false;
    // A resized or reallocated surface would leave the image pointing at old pixels.
    if (!x.image || x.pixels != s->pixels || x.w != s->w || x.h != s->h || x.pitch != s->pitch) {
        drop_image();
        x.image = XCreateImage(x.display, x.visual, x.depth, ZPixmap, 0, static_cast<char*>(s->pixels),
                               s->w, s->h, 32, s->pitch);
        if (!x.image) return false;
        // Laid out as SDL laid the surface out for this visual, in this machine's order.
        x.image->byte_order = SDL_BYTEORDER == SDL_BIG_ENDIAN ? MSBFirst : LSBFirst;
        x.pixels = s->pixels;
        x.w = s->w;
        x.h = s->h;
        x.pitch = s->pitch;
        if (x.image->bits_per_pixel != s->format->BitsPerPixel) {
            drop_image();
            return false;
        }
    }
    XPutImage(x.display, x.window, x.gc, x.image, r.x, r.y, r.x, r.y, unsigned(r.w), unsigned(r.h));
    XFlush(x.display);
    return true;
}

#else

bool open(SDL_Window*) { return false; }
void close() {}
bool put(SDL_Surface*, const SDL_Rect&) { return false; }

#endif

}  // namespace x11_present
