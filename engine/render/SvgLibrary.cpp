// librsvg is opened at run time, at the first SVG decoded: its tree (cairo, pango, harfbuzz, glib, libxml2, ICU and
// the X libraries) is most of what a launch would otherwise load before main, for pictures that a headless run never
// draws. SpritePixels calls librsvg, cairo and glib as usual; each function it uses is defined here and forwards to
// the library's own. Cairo and glib are librsvg's own dependencies, so they come with it and are looked up in it.

#include <cairo.h>
#include <librsvg/rsvg.h>

#include "engine/render/SvgLibrary.h"

namespace engine {

const RunTimeLibrary& SvgLibrary() {
    static const RunTimeLibrary library("librsvg-2.so.2");
    return library;
}

}  // namespace engine

// SpritePixels asks whether the library is there before it calls any of these; the failure values only keep a call
// made without it harmless.
#define TB_SVG_FORWARD(Result, Name, Params, Args, Failure) \
    ENGINE_FORWARD(engine::SvgLibrary(), Result, Name, Params, Args, Failure)
#define TB_SVG_FORWARD_VOID(Name, Params, Args) ENGINE_FORWARD_VOID(engine::SvgLibrary(), Name, Params, Args)

TB_SVG_FORWARD(RsvgHandle*, rsvg_handle_new_from_file, (const gchar* file, GError** error), (file, error), nullptr)
TB_SVG_FORWARD(gboolean, rsvg_handle_render_document,
               (RsvgHandle * handle, cairo_t* cr, const RsvgRectangle* viewport, GError** error),
               (handle, cr, viewport, error), FALSE)
TB_SVG_FORWARD_VOID(g_object_unref, (gpointer object), (object))
TB_SVG_FORWARD_VOID(g_error_free, (GError * error), (error))

TB_SVG_FORWARD(cairo_surface_t*, cairo_image_surface_create, (cairo_format_t format, int width, int height),
               (format, width, height), nullptr)
TB_SVG_FORWARD(cairo_t*, cairo_create, (cairo_surface_t * target), (target), nullptr)
TB_SVG_FORWARD(cairo_status_t, cairo_surface_status, (cairo_surface_t * surface), (surface), CAIRO_STATUS_NO_MEMORY)
TB_SVG_FORWARD(const char*, cairo_status_to_string, (cairo_status_t status), (status), "no cairo")
TB_SVG_FORWARD_VOID(cairo_surface_flush, (cairo_surface_t * surface), (surface))
TB_SVG_FORWARD_VOID(cairo_surface_destroy, (cairo_surface_t * surface), (surface))
TB_SVG_FORWARD_VOID(cairo_destroy, (cairo_t * cr), (cr))
TB_SVG_FORWARD(int, cairo_image_surface_get_stride, (cairo_surface_t * surface), (surface), 0)
TB_SVG_FORWARD(unsigned char*, cairo_image_surface_get_data, (cairo_surface_t * surface), (surface), nullptr)
