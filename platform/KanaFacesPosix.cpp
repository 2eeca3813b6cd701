// The faces as fontconfig orders them for Japanese monospace text, asked in the
// process: the toolkit's text drawing has loaded fontconfig's configuration and its
// caches already, where a child program would load them again at every start.
#include "platform/KanaFaces.h"

#include <fontconfig/fontconfig.h>

namespace velto {

std::vector<wxString> KanaFacesForJapanese() {
    FcPattern* pattern = FcNameParse(reinterpret_cast<const FcChar8*>("monospace:lang=ja"));
    if (!pattern)
        return {};
    FcConfigSubstitute(nullptr, pattern, FcMatchPattern);
    FcDefaultSubstitute(pattern);
    // Every font, best for Japanese monospace first; none is left out for adding no
    // coverage to those before it.
    FcResult result = FcResultNoMatch;
    FcFontSet* fonts = FcFontSort(nullptr, pattern, FcFalse, nullptr, &result);
    wxArrayString lines;
    for (int i = 0; fonts && i < fonts->nfont; ++i) {
        FcPattern* font = FcFontRenderPrepare(nullptr, pattern, fonts->fonts[i]);
        if (!font)
            continue;
        if (FcChar8* line = FcPatternFormat(font, reinterpret_cast<const FcChar8*>("%{family}\t%{lang}"))) {
            lines.Add(wxString::FromUTF8(reinterpret_cast<const char*>(line)));
            FcStrFree(line);
        }
        FcPatternDestroy(font);
    }
    if (fonts)
        FcFontSetDestroy(fonts);
    FcPatternDestroy(pattern);
    return ParseKanaFaces(lines);
}

} // namespace velto
