/*
 * Keeps one client size for the whole process and scales from it at each call, so pixel values
 * handed out earlier do not follow a later setClient.
 */
#include "app/Size.h"

#include <cmath>
#include <limits>

#include "platform/Loose.h"

namespace {
double width = std::numeric_limits<double>::quiet_NaN();
double height = std::numeric_limits<double>::quiet_NaN();
} // namespace

double Size::ClientWidth()
{
    return width;
}

double Size::ClientHeight()
{
    return height;
}

void Size::setClient(double w, double h)
{
    width = w;
    height = h;
}

void Size::clear()
{
    setClient(std::numeric_limits<double>::quiet_NaN(), std::numeric_limits<double>::quiet_NaN());
}

int Size::GetHeight(double v)
{
    // A 720×1280 client has ratio 0.5625, so the width decides: 720 / 640 * 20 is 22.5, cut to 22.
    const double ratio = width / height;
    // Divide first, then multiply: the order decides the last bit before truncation.
    const double product = ratio >= 0.6666666666666666 ? (height / 960) * v : (width / 640) * v;
    return Loose::toInt32(product);
}

int Size::GetWidth(double v)
{
    return GetHeight(v);
}
