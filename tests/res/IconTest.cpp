/*
 * Turns each program icon into an image and samples two pixels: the top-left corner has to be
 * transparent and the centre must not be.
 */
#include <gtest/gtest.h>
#include <wx/bitmap.h>
#include <wx/icon.h>
#include <wx/image.h>

#include "res/Icon.h"

namespace velto {
namespace {

bool transparentAt(const wxImage& image, int x, int y) {
    // An alpha channel decides when there is one, and only full transparency counts. Otherwise the
    // pixel must match the mask colour in all three channels.
    if (image.HasAlpha())
        return image.GetAlpha(x, y) == wxIMAGE_ALPHA_TRANSPARENT;
    return image.HasMask() && image.GetRed(x, y) == image.GetMaskRed() &&
           image.GetGreen(x, y) == image.GetMaskGreen() && image.GetBlue(x, y) == image.GetMaskBlue();
}

TEST(ProgramIcons, OneIconPerSizeWithATransparentCornerAndAnOpaquePage) {
    const wxIconBundle icons = ProgramIcons();
    ASSERT_EQ(icons.GetIconCount(), 3u);
    for (int size : {16, 32, 48}) {
        const wxIcon icon = icons.GetIconOfExactSize(wxSize(size, size));
        ASSERT_TRUE(icon.IsOk()) << size;
        wxBitmap bitmap;
        bitmap.CopyFromIcon(icon);
        const wxImage image = bitmap.ConvertToImage();
        ASSERT_EQ(image.GetWidth(), size);
        EXPECT_TRUE(transparentAt(image, 0, 0)) << size;
        EXPECT_FALSE(transparentAt(image, size / 2, size / 2)) << size;
    }
}

} // namespace
} // namespace velto
