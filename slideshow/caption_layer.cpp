/*
 * Lays caption lines out from the bottom of a show area upward, cutting each line that is too wide
 * to a prefix plus "…", draws them once into a small surface and keeps two one-byte masks: the
 * text's coverage, and that coverage grown by a square to make the outline. MakeCaptionLayer must
 * run before the blend functions, which only read the masks and the place rectangle they cover.
 * BlendCaption clips the place to the target surface and hands each row to BlendCaptionRow, which
 * darkens by the outline mask and then lightens by the text mask.
 */
#include "slideshow/caption_layer.h"

#include <algorithm>
#include <cstddef>
#include <string>
#include <string_view>

#include "platform/gdi/font.h"
#include "platform/gdi/text_drawing.h"

namespace {

constexpr char kEllipsis[] = "\xE2\x80\xA6";  // "…"

// The outline's reach around each glyph, and the caption's distance from the area's edges.
int OutlineRadius(int lineHeight) {
    // With lineHeight 30 the radius is 3; below 20 the division gives 0, so the floor of 1 keeps
    // an outline at every size.
    return std::max(1, lineHeight / 10);
}
int Margin(int lineHeight) {
    return lineHeight / 2;
}

TextRequest CaptionText(int lineHeight) {
    TextRequest request;
    // A negative height asks GDI for the character height rather than the cell height.
    request.font.lfHeight = -lineHeight;
    request.font.lfWeight = FW_BOLD;
    request.font.lfCharSet = SHIFTJIS_CHARSET;  // the Japanese default face: it has every glyph
    request.font.lfQuality = ANTIALIASED_QUALITY;
    request.textColor = RGB(255, 255, 255);
    request.bkMode = TRANSPARENT;
    return request;
}

SIZE Measure(TextRequest request, std::string_view text) {
    request.text = text;
    SIZE size{0, 0};
    MeasureText(request, &size);
    return size;
}

// The length of the first `count` characters of UTF-8 text, never splitting one.
std::size_t CharactersLength(std::string_view text, std::size_t count) {
    // Only lead bytes (not of the form 10xxxxxx) start a character, and the loop stops on the lead
    // byte that begins the character after the first `count`: for "aéb" (é two bytes) and count 2
    // it returns 3; a count at or past the text's characters returns its whole size.
    std::size_t at = 0;
    for (std::size_t seen = 0; at < text.size(); ++at) {
        if ((static_cast<unsigned char>(text[at]) & 0xC0) != 0x80 && seen++ == count)
            break;
    }
    return at;
}

std::size_t CharacterCount(std::string_view text) {
    return static_cast<std::size_t>(std::count_if(text.begin(), text.end(), [](char c) {
        return (static_cast<unsigned char>(c) & 0xC0) != 0x80;
    }));
}

// The line as it fits `width`: whole, or its longest beginning followed by "…" that does.
std::string FittedLine(const TextRequest& request, const std::string& line, int width) {
    if (Measure(request, line).cx <= width)
        return line;
    // Fewer characters never measure wider, so the longest beginning that fits is found by
    // halving.
    std::size_t fits = 0;
    std::size_t tooMany = CharacterCount(line);
    // The loop keeps this rule: `fits` characters plus "…" fit (0 only as a lower bound, checked
    // at the end) and `tooMany` do not; for a 10-character line the middles go 5, then 2 or 7,
    // until the two are adjacent.
    while (tooMany - fits > 1) {
        const std::size_t middle = (fits + tooMany) / 2;
        const std::string cut = line.substr(0, CharactersLength(line, middle)) + kEllipsis;
        (Measure(request, cut).cx <= width ? fits : tooMany) = middle;
    }
    const std::string cut = line.substr(0, CharactersLength(line, fits)) + kEllipsis;
    // If even "…" alone is wider than width, the empty result makes MakeCaptionLayer stop taking
    // lines.
    return Measure(request, cut).cx <= width ? cut : std::string();
}

// The largest value within `radius` along rows, then along columns: a square grown around every
// pixel of text.
std::vector<std::uint8_t> Grown(const std::vector<std::uint8_t>& mask, int width, int height,
                                int radius) {
    // Two one-dimensional passes read 2r+1 values per pixel each instead of (2r+1)² for the
    // square; windows are cut at the mask's edges.
    std::vector<std::uint8_t> across(mask.size());
    for (int y = 0; y < height; ++y) {
        const std::uint8_t* in = mask.data() + static_cast<std::size_t>(y) * width;
        std::uint8_t* out = across.data() + static_cast<std::size_t>(y) * width;
        for (int x = 0; x < width; ++x) {
            const int from = std::max(0, x - radius);
            const int to = std::min(width, x + radius + 1);
            out[x] = *std::max_element(in + from, in + to);
        }
    }
    std::vector<std::uint8_t> grown(mask.size());
    for (int y = 0; y < height; ++y) {
        const int from = std::max(0, y - radius);
        const int to = std::min(height, y + radius + 1);
        for (int x = 0; x < width; ++x) {
            std::uint8_t most = 0;
            for (int k = from; k < to; ++k)
                most = std::max(most, across[static_cast<std::size_t>(k) * width + x]);
            grown[static_cast<std::size_t>(y) * width + x] = most;
        }
    }
    return grown;
}

// a × b / 255, rounded, for bytes.
std::uint32_t Scale(std::uint32_t a, std::uint32_t b) {
    // Adding 128, then adding the quotient by 256 before the final shift, gives division by 255
    // with rounding: 255 × 255 + 128 is 65153, and (65153 + 254) >> 8 = 255.
    const std::uint32_t product = a * b + 128;
    return (product + (product >> 8)) >> 8;
}

std::uint32_t Blend(std::uint32_t pixel, std::uint8_t text, std::uint8_t outline) {
    // Alpha always comes out opaque. Each of the three low bytes is darkened by the outline's
    // share, then raised toward white by the text's share of what is left, so text lands on its
    // outline: c = 200 with outline 255 becomes 0, and text 255 makes it 255.
    std::uint32_t out = 0xFF000000u;
    for (int shift = 0; shift <= 16; shift += 8) {
        std::uint32_t c = (pixel >> shift) & 0xFF;
        c -= Scale(c, outline);
        c += Scale(255 - c, text);
        out |= c << shift;
    }
    return out;
}

}  // namespace

// H = 1080 gives 30; any H below 288 gives under 8 and is raised to 8. W is not used.
int CaptionLineHeight(int, int H) {
    return std::max(8, H / 36);
}

CaptionLayer MakeCaptionLayer(const std::vector<CString>& lines, int W, int H, int lineHeight,
                              int clearTop) {
    CaptionLayer caption;
    caption.areaWidth = W;
    caption.areaHeight = H;
    // With lineHeight 30: margin 15 and radius 3, so the last line ends 15 pixels above the area's
    // bottom and lines may be at most W − 30 wide.
    const int margin = Margin(lineHeight);
    const int radius = OutlineRadius(lineHeight);
    const int bottom = H - margin;
    const TextRequest request = CaptionText(lineHeight);
    // From the last line up, as long as the lines stay below clearTop.
    std::vector<std::string> shown;
    int top = bottom;
    int widest = 0;
    for (auto line = lines.rbegin(); line != lines.rend(); ++line) {
        if (line->IsEmpty())
            continue;
        std::string fitted = FittedLine(request, line->str(), W - 2 * margin);
        const SIZE size = Measure(request, fitted);
        // Breaking rather than skipping keeps the shown lines a contiguous tail of the input; a
        // line whose "…" alone is too wide, or a measured height of zero, ends it the same way.
        // The radius keeps the outline below clearTop too.
        if (fitted.empty() || size.cy <= 0 || top - size.cy - radius < clearTop)
            break;
        top -= size.cy;
        widest = std::max(widest, static_cast<int>(size.cx));
        // Inserting at the front keeps shown in input order, top line first.
        shown.insert(shown.begin(), std::move(fitted));
    }
    // Here place stays all zero, so Empty() holds while the area size is still set.
    if (shown.empty())
        return caption;
    // The text block plus the outline's radius on every side, in area coordinates, clamped to the
    // area.
    caption.place = RECT{std::max(0, margin - radius), std::max(0, top - radius),
                         std::min(W, margin + widest + radius), std::min(H, bottom + radius)};
    const int width = caption.place.right - caption.place.left;
    const int height = caption.place.bottom - caption.place.top;
    if (width <= 0 || height <= 0)
        return CaptionLayer{};
    Surface drawn;
    drawn.Resize(width, height);
    TextRequest draw = request;
    // Offsets into the small surface; unless clamping moved place, draw.x equals radius.
    draw.x = margin - caption.place.left;
    draw.y = top - caption.place.top;
    for (const std::string& line : shown) {
        draw.text = line;
        DrawTextOnSurface(drawn, draw);
        // Advancing by the same measured height that moved top above puts each line where the
        // layout counted it.
        draw.y += Measure(request, line).cy;
    }
    caption.text.resize(drawn.pixels.size());
    // The text is drawn white, so each colour byte holds its coverage; the byte at bits 8 to 15 is
    // taken.
    std::transform(drawn.pixels.begin(), drawn.pixels.end(), caption.text.begin(),
                   [](std::uint32_t pixel) { return static_cast<std::uint8_t>(pixel >> 8); });
    // Each window contains its own pixel, so the outline is at least the text everywhere;
    // BlendCaptionRow relies on this.
    caption.outline = Grown(caption.text, width, height, radius);
    return caption;
}

void BlendCaptionRow(const CaptionLayer& caption, int y, std::uint32_t* row, int left, int width) {
    const RECT& place = caption.place;
    if (y < place.top || y >= place.bottom)
        return;
    const int from = std::max<int>(place.left, left);
    const int to = std::min<int>(place.right, left + width);
    // place.right − place.left is the masks' row stride, the width they were made with.
    const std::size_t maskRow =
        static_cast<std::size_t>(y - place.top) * static_cast<std::size_t>(place.right - place.left);
    for (int x = from; x < to; ++x) {
        const std::size_t at = maskRow + static_cast<std::size_t>(x - place.left);
        // A zero outline means a zero text too, and Blend would keep the colour but force alpha
        // opaque; skipping leaves the pixel as it was.
        if (caption.outline[at] != 0)
            row[x - left] = Blend(row[x - left], caption.text[at], caption.outline[at]);
    }
}

void BlendCaption(const CaptionLayer& caption, Surface& surface, int areaLeft, int areaTop) {
    if (caption.Empty())
        return;
    const RECT& place = caption.place;
    // left and right are the place's columns in surface coordinates, cut to the surface's width;
    // left − areaLeft turns them back into area columns for BlendCaptionRow.
    const int left = std::max<int>(0, areaLeft + place.left);
    const int right = std::min<int>(surface.width, areaLeft + place.right);
    if (left >= right)
        return;
    for (int y = place.top; y < place.bottom; ++y) {
        const int surfaceY = areaTop + y;
        if (surfaceY < 0 || surfaceY >= surface.height)
            continue;
        BlendCaptionRow(caption, y, surface.Row(surfaceY) + left, left - areaLeft, right - left);
    }
    // The marked rectangle is the whole place moved to surface coordinates, not the clipped part.
    surface.MarkChanged(areaLeft + place.left, areaTop + place.top, areaLeft + place.right,
                        areaTop + place.bottom);
}
