// libheif's functions as the HEIF reader calls them. The library is opened on the first HEIF read
// rather than linked: with the decoders it loads (libde265, libx265, dav1d, libaom) it takes
// about ten milliseconds to load, a tenth of a show's start, and most shows read no HEIF file.
#pragma once

#include <libheif/heif.h>

struct HeifLibrary {
    decltype(&heif_context_alloc) context_alloc;
    decltype(&heif_context_free) context_free;
    decltype(&heif_context_set_maximum_image_size_limit) context_set_maximum_image_size_limit;
    decltype(&heif_context_read_from_memory_without_copy) context_read_from_memory_without_copy;
    decltype(&heif_context_get_primary_image_handle) context_get_primary_image_handle;
    decltype(&heif_image_handle_release) image_handle_release;
    decltype(&heif_image_handle_get_width) image_handle_get_width;
    decltype(&heif_image_handle_get_height) image_handle_get_height;
    decltype(&heif_image_handle_get_ispe_width) image_handle_get_ispe_width;
    decltype(&heif_image_handle_get_ispe_height) image_handle_get_ispe_height;
    decltype(&heif_image_handle_has_alpha_channel) image_handle_has_alpha_channel;
    decltype(&heif_image_handle_is_premultiplied_alpha) image_handle_is_premultiplied_alpha;
    decltype(&heif_decoding_options_alloc) decoding_options_alloc;
    decltype(&heif_decoding_options_free) decoding_options_free;
    decltype(&heif_decode_image) decode_image;
    decltype(&heif_image_release) image_release;
    decltype(&heif_image_get_plane_readonly) image_get_plane_readonly;
    decltype(&heif_image_get_width) image_get_width;
    decltype(&heif_image_get_height) image_get_height;
    decltype(&heif_image_get_bits_per_pixel) image_get_bits_per_pixel;
};

// Opens the library by its file name (a soname) and finds every function; null when it cannot be
// opened or lacks one of them. What it opens stays open.
const HeifLibrary* LoadHeifLibrary(const char* soname);

// The library the program was built against, opened once on first use; null when it cannot be
// opened, and a HEIF file then fails to read as a damaged one does.
const HeifLibrary* OpenHeifLibrary();
