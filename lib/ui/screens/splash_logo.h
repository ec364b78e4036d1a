#pragma once
// The shipped logo at the size the splash draws it: premultiplied ARGB32 pixels in this
// machine's byte order, made from assets/BKLLogo.png at build time (tools/logo_pixels.cpp).

namespace orlix {

struct ShippedLogo {
    int width;
    int height;
    int bytesPerLine;
    const unsigned char* pixels;
};

extern const ShippedLogo shippedLogo;

} // namespace orlix
