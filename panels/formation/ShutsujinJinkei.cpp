/*
 * Draws the two kinds of piece on a formation board: the background cells and the officer markers
 * that stand on them. Each piece prepares a sprite with its looks side by side when its formation
 * or officer is set, and Draw then only picks a column by the current state. The marker also
 * writes the officer's name and tactic over its sprite with one shared text object. The chosen
 * tactic is kept in the officer's work value as a typed id, which two free functions read and
 * produce.
 */
#include "panels/formation/ShutsujinJinkei.h"

#include <cstring>

#include "ui/dialog/PartsBitmapBuilder.h"
#include "world/records/ForceData.h"
#include "world/records/GameProgress.h"
#include "world/records/HeihouData.h"
#include "world/records/JinkeiData.h"
#include "world/records/PersonData.h"
#include "world/store/WorldStore.h"

IMPLEMENT_DYNAMIC(CShutsujinJinkeiBase, CVornPlateCtrl)
IMPLEMENT_DYNAMIC(CShutsujinJinkeiKoma, CVornPlateCtrl)

namespace {

// The first board picture by formation index (0..27); -1 none.
constexpr int kBoardPictures[kJinkeiCount] = {924, 927, 918, 921, 930, 933, 915, 936, 957, 951, 954, 960, 963, 963,
    963, -1, -1, -1, -1, -1, 939, 942, 945, 948, -1, -1, -1, 963};
// A formation owns this many consecutive picture numbers from its table entry on, such as 924, 925
// and 926, in the order of the states plain, member and drop target.
constexpr int kBoardLooks = 3;
constexpr int kMarkerFaces = 2;

constexpr int kNameFont = 1;
constexpr int kTacticFont = 0;
// Where the name and the tactic sit on a marker.
constexpr RECT kNameBox {12, 40, 108, 72};
constexpr RECT kTacticBox {34, 12, 86, 40};

} // namespace

CHeihouData* GetMarkedTactic(const CPersonData* officer)
{
    if (!officer)
        return nullptr;
    const auto id = static_cast<TypedGameDataId>(officer->GetWorkValue());
    // The work value is a plain number that need not name a tactic, so its kind is checked before
    // its index is used for a lookup.
    if (GetTypedIdKind(id) != kGameDataHeihou)
        return nullptr;
    CHeihouData* tactic = GetHeihouByIndex(GetTypedIdIndex(id));
    return IsGameObjectValid(tactic) ? tactic : nullptr;
}

int MarkWordOfTactic(const CHeihouData* tactic)
{
    // The counterpart of GetMarkedTactic: the typed id returned here is what that function takes
    // apart again.
    return IsGameObjectValid(tactic) ? static_cast<int>(tactic->GetTypedId()) : -1;
}

// --- the cell ----------------------------------------------------------------------

CShutsujinJinkeiBase::~CShutsujinJinkeiBase() = default;

int CShutsujinJinkeiBase::GetFirstPicture(int formationIndex)
{
    // The range is tested before the table is read, so an index outside it counts as a formation
    // without pictures.
    return formationIndex >= 0 && formationIndex < kJinkeiCount ? kBoardPictures[formationIndex] : -1;
}

void CShutsujinJinkeiBase::Init()
{
    Set(kWidth, kHeight, kPicture, 0x80000000u, kNoPicture);
    Clear();
}

void CShutsujinJinkeiBase::Clear()
{
    m_picture.reset();
    // A cleared cell stays invisible until SetState gives it a look; building a picture alone does
    // not show it.
    m_state = kHidden;
}

void CShutsujinJinkeiBase::BuildPicture(int formationIndex, int cell)
{
    m_picture.reset();
    const int first = GetFirstPicture(formationIndex);
    // The old picture is already gone here, so a refused formation or cell leaves nothing to draw.
    // Formation 12 has a table entry but is still left without a picture.
    if (formationIndex == 12 || formationIndex == 24 || first < 0 || cell < 0 || cell >= kBoardCells)
        return;
    CPartsBitmapBuilder looks(kBoardLooks * kWidth, kHeight);
    // Cuts the same cell out of each look's full board picture. Cell 5 is column 2, row 1, so its
    // piece starts at 288, 88 in the source; the pieces land at x 0, 144 and 288 of the strip.
    for (int look = 0; look < kBoardLooks; ++look)
        looks.Part(static_cast<PictureId>(first + look), look * kWidth, 0, kWidth, kHeight,
            (cell % kBoardColumns) * kWidth, (cell / kBoardColumns) * kHeight);
    m_picture = looks.FinishPhased(kPictureBlend, 1, kBoardLooks);
}

void CShutsujinJinkeiBase::Draw(int x, int y, const RECT& clip)
{
    // The hidden state has to stop here, since its value 3 is used as a column below and the
    // sprite only has columns 0 to 2.
    if (m_state == kHidden || !m_picture || IsHidden() || !RectMeetsClip(x, y, kWidth, kHeight, clip))
        return;
    m_picture->SetColumn(m_state);
    m_picture->Draw(x, y, clip);
}

// --- the marker --------------------------------------------------------------------

CShutsujinJinkeiKoma::CShutsujinJinkeiKoma()
{
    Set(kWidth, kHeight, kPicture, kPlateColour, kNoPicture);
}

CShutsujinJinkeiKoma::~CShutsujinJinkeiKoma() = default;

// The picture is left in place, and so is the standing-tactic mode, which stays as last set
// through SetStandingTacticMode.
void CShutsujinJinkeiKoma::Reset()
{
    m_officer = nullptr;
    m_formation = nullptr;
    m_dragging = m_hovered = m_commander = false;
    m_grab = {0, 0};
    m_savedDepth = 0;
    m_targetPosition = kBoardNoPosition;
}

void CShutsujinJinkeiKoma::Clear()
{
    Reset();
    Set(kWidth, kHeight, kPicture, kPlateColour, kNoPicture);
    // With the officer already reset to null, this only drops the old picture.
    BuildPicture();
}

void CShutsujinJinkeiKoma::SetOfficer(CPersonData* officer, bool commander)
{
    m_officer = officer;
    m_commander = commander;
    // Both fields must be set first, because the picture depends on whether there is a valid
    // officer and whether he is the commander.
    BuildPicture();
}

void CShutsujinJinkeiKoma::BuildPicture()
{
    m_picture.reset();
    if (!IsGameObjectValid(m_officer))
        return;
    CPartsBitmapBuilder faces(kMarkerFaces * kWidth, kHeight);
    // Unlike the cells, one source picture already holds both faces, so it is copied whole at 240
    // pixels wide; column 0 is the normal face and column 1 the highlighted one.
    faces.Part(m_commander ? kCommanderPicture : kMarkerPicture, 0, 0, kMarkerFaces * kWidth, kHeight);
    m_picture = faces.FinishPhased(kPictureBlend, 1, kMarkerFaces);
}

BOOL CShutsujinJinkeiKoma::HitTest(int x, int y) const
{
    // Leaves out the two top corners, x 0 to 27 and 92 to 119 for y below 30: the point 10, 10
    // misses, while 60, 10 and 10, 30 hit.
    if (y >= 0 && y < kCutHeight && ((x >= 0 && x < kCutWidth) || (x >= kWidth - kCutWidth && x < kWidth)))
        return FALSE;
    return x >= 0 && x < m_width && y >= 0 && y < m_height ? TRUE : FALSE;
}

CHeihouData* CShutsujinJinkeiKoma::GetShownTactic() const
{
    if (!IsGameObjectValid(m_officer))
        return nullptr;
    if (!m_standingTactics)
        return GetMarkedTactic(m_officer);
    if (m_officer->GetFormationRow() == 3)
        return nullptr;
    CHeihouData* own = GetHeihouByIndex(m_officer->GetAssignedTacticIndex());
    return IsGameObjectValid(own) ? own : nullptr;
}

void CShutsujinJinkeiKoma::Draw(int x, int y, const RECT& clip)
{
    if (!IsGameObjectValid(m_officer) || !m_picture || IsHidden() || !RectMeetsClip(x, y, kWidth, kHeight, clip))
        return;
    m_picture->SetColumn(IsHighlighted() ? 1 : 0);
    m_picture->Draw(x, y, clip);
    const char* name = m_officer->GetFullName();
    const int length = name ? static_cast<int>(std::strlen(name)) : 0;
    // The length is in bytes, two for each character, so only names of two, three or four
    // characters are written. With another length the tactic is left out as well.
    if (length != 4 && length != 6 && length != 8)
        return;
    DrawName(x, y, clip, name, length);
    DrawTactic(x, y, clip);
}

void CShutsujinJinkeiKoma::DrawName(int x, int y, const RECT& clip, const char* name, int length)
{
    const int boxWidth = kNameBox.right - kNameBox.left, boxHeight = kNameBox.bottom - kNameBox.top;
    auto put = [&](const char* text, int left, int width) {
        m_text.SetText(text, width, boxHeight, 7, kNameFont, kAlignTextCentre);
        // DrawTactic uses the same text object and may leave another shadow or outline in it, so
        // both are set again for each piece of the name.
        m_text.SetShadowColor(0);
        m_text.SetOutlineColor(-1);
        m_text.Draw(left, y + kNameBox.top, clip);
    };
    if (length == 8) {
        put(name, x + kNameBox.left, boxWidth);
        return;
    }
    // Each character in a cell of its own: three of 32 pixels, or two of 36.
    const int cell = length == 6 ? 32 : 36;
    // Both layouts are centred on the 120 pixel marker: three cells of 32 fill 12 to 108, and two
    // of 36 fill 24 to 96.
    const int first = length == 6 ? kNameBox.left : 24;
    for (int i = 0; i < length / 2; ++i) {
        const char character[3] = {name[2 * i], name[2 * i + 1], '\0'};
        put(character, x + first + i * cell, cell);
    }
}

void CShutsujinJinkeiKoma::DrawTactic(int x, int y, const RECT& clip)
{
    CHeihouData* tactic = GetShownTactic();
    if (!tactic)
        return;
    CString text;
    // Another main force's tactics stay hidden unless the edition shows them.
    CForceData* acting = GetGameProgress().GetActingForce();
    CForceData* force = m_officer->GetForce();
    // If there is no acting force, or the officer has none, he counts as foreign and his tactic is
    // masked.
    const bool ours = acting && force && acting->IsSameMainForce(force);
    if (!ours && (GetGameProgress().GetVXOptions() & 1) == 0)
        text = "＊＊";
    else
        text = tactic->GetName();
    const bool fits = tactic->CanUseInFormationData(m_formation);
    int colour = 13;
    int shadow = 0;
    int outline = -1;
    // Not fitting the formation takes precedence over the highlight, so such a tactic keeps its
    // own colour while the marker is hovered or dragged.
    if (!fits) {
        colour = m_standingTactics ? 15 : 10;
        shadow = m_standingTactics ? 0 : -1;
    } else if (IsHighlighted()) {
        colour = 7;
        outline = 4;
    }
    m_text.SetText(text, kTacticBox.right - kTacticBox.left, kTacticBox.bottom - kTacticBox.top, colour, kTacticFont,
        kAlignTextCentre);
    m_text.SetTextColor(colour);
    m_text.SetShadowColor(shadow);
    m_text.SetOutlineColor(outline);
    m_text.Draw(x + kTacticBox.left, y + kTacticBox.top, clip);
}
