/* The floor of a scrolling title: one CopyArea from a pixmap into a 228 x 20
 * window every 30 ms, nothing else. Runs for the seconds given. */
#include <poll.h>
#include <stdlib.h>
#include <xcb/xcb.h>

int main(int argc, char** argv) {
    const int seconds = argc > 1 ? atoi(argv[1]) : 20;
    xcb_connection_t* c = xcb_connect(NULL, NULL);
    if (xcb_connection_has_error(c)) return 1;
    xcb_screen_t* s = xcb_setup_roots_iterator(xcb_get_setup(c)).data;
    const xcb_window_t w = xcb_generate_id(c);
    const uint32_t back[] = {s->black_pixel};
    xcb_create_window(c, s->root_depth, w, s->root, 0, 0, 228, 20, 0, XCB_WINDOW_CLASS_INPUT_OUTPUT,
                      s->root_visual, XCB_CW_BACK_PIXEL, back);
    xcb_map_window(c, w);
    const xcb_pixmap_t p = xcb_generate_id(c);
    xcb_create_pixmap(c, s->root_depth, p, w, 1200, 20);
    const xcb_gcontext_t g = xcb_generate_id(c);
    const uint32_t noExposures = 0;
    xcb_create_gc(c, g, p, XCB_GC_GRAPHICS_EXPOSURES, &noExposures);
    xcb_flush(c);
    for (int i = 0; i < seconds * 1000 / 30; ++i) {
        xcb_copy_area(c, p, w, g, (int16_t)(i % 1000), 0, 0, 0, 228, 20);
        xcb_flush(c);
        poll(NULL, 0, 30);
    }
    xcb_disconnect(c);
    return 0;
}
