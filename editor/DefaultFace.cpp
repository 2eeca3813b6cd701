/*
 * Tests the candidate faces in order and keeps the first answer, even an empty one.
 */
#include "editor/DefaultFace.h"

#include "editor/CFontDlg.h"
#include "platform/KanaFaces.h"

namespace velto {

wxString DefaultJapaneseFace() {
    static const wxString face = [] {
        // A leading "@" marks the Windows variant of a face for vertical writing.
        for (const wxString& candidate : KanaFacesForJapanese())
            if (!candidate.StartsWith("@") && IsFixedPitchFace(candidate))
                return candidate;
        return wxString();
    }();
    return face;
}

} // namespace velto
