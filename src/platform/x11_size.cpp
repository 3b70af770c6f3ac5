// The size of an X window as the X server shows it. Apart from the rest of the platform layer:
// Xlib's headers define names (None, Font) that the game's own use.
#if defined(__linux__)
#include <SDL.h>
#include <SDL_syswm.h>
#include <dlfcn.h>

// False (sizes untouched) when the window is not an X window or the server cannot say. Xlib is
// reached through the copy SDL loaded: the game does not link it.
bool X11ShownSize(SDL_Window *win, int *w, int *h) {
#if defined(SDL_VIDEO_DRIVER_X11)
  SDL_SysWMinfo info;
  SDL_VERSION(&info.version);
  if (!win || !SDL_GetWindowWMInfo(win, &info) || info.subsystem != SDL_SYSWM_X11) return false;
  using GetAttributes = Status (*)(Display *, Window, XWindowAttributes *);
  static GetAttributes get = nullptr;
  if (!get) {
    void *x11 = dlopen("libX11.so.6", RTLD_NOW | RTLD_NOLOAD);
    if (!x11) return false;
    get = (GetAttributes)dlsym(x11, "XGetWindowAttributes");
    dlclose(x11);  // SDL holds it still
    if (!get) return false;
  }
  XWindowAttributes a;
  if (!get(info.info.x11.display, info.info.x11.window, &a) || a.width <= 0 || a.height <= 0) return false;
  *w = a.width;
  *h = a.height;
  return true;
#else
  (void)win, (void)w, (void)h;
  return false;
#endif
}
#endif
