/*
 * Builds and draws the small boxes over facilities, barriers and units from their display records.
 * Update checks the record's class, sizes the box and fills the texts, bars and icons, making each
 * part on first use and keeping it for later updates. Draw then blends the box into the back
 * buffer and lets DrawParts lay the parts over it at fixed offsets. Advance steps the bars only,
 * and SetHighlight recolours the texts. Each picture holds one reference to every part it made and
 * drops it in its destructor.
 */
#include "map/display/MapInfoPictures.h"

#include <cstdio>
#include <cstring>

#include "map/display/MapDisplayData.h"
#include "map/display/MapSprites.h"
#include "ui/font/VornText.h"
#include "world/records/GameData.h"

IMPLEMENT_DYNAMIC(CMapInfoDIB, CDIB)
IMPLEMENT_DYNAMIC(CMapBuildingInfoDIB, CMapInfoDIB)
IMPLEMENT_DYNAMIC(CMapBarrierInfoDIB, CMapInfoDIB)
IMPLEMENT_DYNAMIC(CMapUnitInfoDIB, CMapInfoDIB)

namespace {

constexpr int kTextColour = 7;
constexpr int kHighlightColour = 6;
constexpr int kNameFont = 1;
constexpr int kNumberFont = 2;
constexpr int kTextHeight = 16;

constexpr int kMerchantIcon = 1245;
constexpr int kTrainingIcon = 1244;
constexpr int kWardIcon = 1243;
constexpr int kEngagedIcon = 1241;
constexpr int kCandidateIcon = 1242;

// Gives back the reference taken with AddRef when the part was made. Clearing the pointer lets the
// next use make the part anew, which SetBar relies on after a failed Setup.
template <class T> void Release(T*& part)
{
    if (part)
        CSprite::Release(part);
    part = nullptr;
}

// A null text is passed over, since a highlight can arrive before the first Update has made the
// texts. OnChanged has to follow the colour change to tell the text about it.
void SetColour(CVornText* text, int colour)
{
    if (text) {
        text->SetTextColor(colour);
        text->OnChanged();
    }
}

// (value, maximum, style, seed) into the bar, made on first use.
BOOL SetBar(CMapInfoBarDIB*& bar, int value, int maximum, int style, DWORD seed)
{
    // An existing bar takes only the new value and maximum; style and seed count only when the bar
    // is made.
    if (bar) {
        bar->SetValue(value, maximum, FALSE);
        return TRUE;
    }
    bar = new CMapInfoBarDIB;
    bar->AddRef();
    // A bar that cannot be set up is dropped again, so the pointer is null and the next Update
    // tries afresh.
    if (!bar->Setup(value, maximum, style, seed)) {
        Release(bar);
        return FALSE;
    }
    return TRUE;
}

// Without troops the bar reads 0, whatever percentage the record still carries.
int Troops(const CVornMapData& record)
{
    return record.m_troops > 0 ? record.m_percentage : 0;
}

} // namespace

// --- the box ------------------------------------------------------------------------------

CMapInfoDIB::CMapInfoDIB()
{
    // Draw splits kBoxFill, 0x80808000, into the colour 0x808000 and the strength 0x80, which is
    // 128. Each Update sets the size again for its own kind of box.
    SetBlank(76, 55, kBoxFill);
}

CMapInfoDIB::~CMapInfoDIB() = default;

void CMapInfoDIB::Draw(int x, int y, const RECT& clip)
{
    CMemDIB* target = GetBackBuffer();
    RECT dest;
    if (IsHidden() || !Destination(x, y, m_width, m_height, clip, target, &dest))
        return;
    // The fill's high byte is its strength.
    target->BlendFillRect(dest.left, dest.top, dest.right - dest.left, dest.bottom - dest.top, m_fillColour & 0xFFFFFF,
        static_cast<int>(m_fillColour >> 24));
    // The parts come after the blend, or the box would tint them. They get the unclipped position
    // and the same clip, as each part clips itself.
    DrawParts(x, y, clip);
}

void CMapInfoDIB::Advance(int)
{
}

BOOL CMapInfoDIB::Update(CVornMapData* record)
{
    return record ? TRUE : FALSE;
}

void CMapInfoDIB::SetHighlight(BOOL)
{
}

void CMapInfoDIB::DrawPart(CDIB* part, int x, int y, const RECT& clip)
{
    if (part)
        part->Draw(x, y, clip);
}

// Makes the text once and refills it on later calls. A number is 60 pixels wide because it is
// drawn 16 pixels into the 76-pixel box; a name takes the full 76.
void CMapInfoDIB::SetPartText(CVornText*& part, LPCSTR text, BOOL number, int colour)
{
    if (!part) {
        part = new CVornText;
        part->AddRef();
    }
    const int width = number ? 60 : 76;
    part->SetTextPlain(text, width, kTextHeight, colour, number ? kNumberFont : kNameFont, kAlignTextLeft);
}

// Hiding keeps the sprite, so an icon that comes and goes with the record's state is not made
// again each time.
void CMapInfoDIB::SetIcon(CSprite*& part, int picture)
{
    if (picture < 0) {
        if (part)
            part->m_blendMode |= BLEND_HIDDEN;
        return;
    }
    if (!part) {
        part = new CSprite;
        part->AddRef();
    }
    // The picture is loaded only when the id differs from the current one. If loading fails the
    // icon is hidden, so that no wrong picture shows.
    if (part->m_pictureId != static_cast<PictureId>(picture) && !part->SetPicture(static_cast<PictureId>(picture))) {
        part->m_blendMode |= BLEND_HIDDEN;
        return;
    }
    part->m_blendMode &= ~BLEND_HIDDEN;
}

// --- facilities -------------------------------------------------------------------------------

CMapBuildingInfoDIB::~CMapBuildingInfoDIB()
{
    Release(m_number);
    Release(m_name);
    Release(m_durability);
    Release(m_troops);
    Release(m_stateIcon);
    Release(m_wardIcon);
}

BOOL CMapBuildingInfoDIB::Update(CVornMapData* record)
{
    auto* building = DynamicDowncast<CVornMapBuildingData>(record);
    if (!building)
        return FALSE;
    // The three marks stay off unless the world object is there and valid; the texts and bars are
    // still filled from the record.
    BOOL ward = FALSE, merchant = FALSE, training = FALSE;
    CGameData* facility = building->GetWorldObject();
    if (facility && facility->IsValid()) {
        merchant = building->IsMerchantCity();
        training = building->GetTrainingKind() >= 0;
        ward = building->IsWardCity();
    }
    // The width follows the rightmost icon: the state icon starts at 75 and the ward icon at 96.
    // The ward city takes 116 even if it has no state icon, which leaves a gap between the two.
    SetBlank(ward ? 116 : merchant || training ? 95 : 76, 55, kBoxFill);
    char number[16];
    std::snprintf(number, sizeof number, "%d", building->m_troops);
    SetPartText(m_number, number, TRUE, kTextColour);
    CString name;
    building->GetNameText(name);
    SetPartText(m_name, name, FALSE, kTextColour);
    const DWORD seed = building->GetTypedId();
    // The troops bar is not tried once the durability bar fails. On either failure the icons keep
    // their former state.
    if (!SetBar(m_durability, building->m_durability, building->m_maxDurability, 1, seed)
        || !SetBar(m_troops, Troops(*building), 100, 0, seed))
        return FALSE;
    // A merchant city that also has a training kind shows the merchant icon, as there is room for
    // one state icon.
    SetIcon(m_stateIcon, merchant ? kMerchantIcon : training ? kTrainingIcon : -1);
    SetIcon(m_wardIcon, ward ? kWardIcon : -1);
    return TRUE;
}

void CMapBuildingInfoDIB::DrawParts(int x, int y, const RECT& clip)
{
    DrawPart(m_number, x + 16, y, clip);
    DrawPart(m_durability, x, y + 16, clip);
    DrawPart(m_troops, x, y + 29, clip);
    DrawPart(m_name, x, y + 39, clip);
    DrawPart(m_stateIcon, x + 75, y + 17, clip);
    DrawPart(m_wardIcon, x + 96, y + 17, clip);
}

void CMapBuildingInfoDIB::Advance(int frames)
{
    if (m_durability)
        m_durability->Advance(frames);
    if (m_troops)
        m_troops->Advance(frames);
}

// Update writes the texts in the plain colour again, so a highlight must be set anew after each
// Update.
void CMapBuildingInfoDIB::SetHighlight(BOOL on)
{
    SetColour(m_number, on ? kHighlightColour : kTextColour);
    SetColour(m_name, on ? kHighlightColour : kTextColour);
}

// --- barriers --------------------------------------------------------------------------------

CMapBarrierInfoDIB::~CMapBarrierInfoDIB()
{
    Release(m_name);
    Release(m_bar);
}

BOOL CMapBarrierInfoDIB::Update(CVornMapData* record)
{
    auto* building = DynamicDowncast<CVornMapBuildingData>(record);
    if (!building)
        return FALSE;
    // The name starts at 17 and is 16 high, which gives the height of 33.
    SetBlank(76, 33, kBoxFill);
    CString name;
    building->GetNameText(name);
    SetPartText(m_name, name, FALSE, kTextColour);
    return SetBar(m_bar, building->m_durability, building->m_maxDurability, 1, building->GetTypedId());
}

void CMapBarrierInfoDIB::DrawParts(int x, int y, const RECT& clip)
{
    DrawPart(m_bar, x, y, clip);
    DrawPart(m_name, x, y + 17, clip);
}

void CMapBarrierInfoDIB::Advance(int frames)
{
    if (m_bar)
        m_bar->Advance(frames);
}

void CMapBarrierInfoDIB::SetHighlight(BOOL on)
{
    SetColour(m_name, on ? kHighlightColour : kTextColour);
}

// --- units ------------------------------------------------------------------------------------

CMapUnitInfoDIB::~CMapUnitInfoDIB()
{
    Release(m_number);
    Release(m_name);
    Release(m_troops);
    Release(m_stateIcon);
    Release(m_marker);
}

BOOL CMapUnitInfoDIB::Update(CVornMapData* record)
{
    auto* unit = DynamicDowncast<CVornMapUnitData>(record);
    if (!unit)
        return FALSE;
    SetBlank(76, 47, kBoxFill);
    char number[16];
    std::snprintf(number, sizeof number, "%d", unit->m_troops);
    SetPartText(m_number, number, TRUE, kTextColour);
    CString name;
    unit->GetNameText(name);
    SetPartText(m_name, name, FALSE, kTextColour);
    // Counts bytes, not pixels. DrawParts moves the marker 8 pixels for each, so a name of 6 bytes
    // puts it at x + 48.
    m_nameWidth = static_cast<int>(std::strlen(name));
    if (!SetBar(m_troops, Troops(*unit), 100, 0, unit->GetTypedId()))
        return FALSE;
    // Busy goes before candidate when a unit has both flags.
    SetIcon(m_stateIcon,
        unit->TestFlags(kDisplayBusy)            ? kEngagedIcon
            : unit->TestFlags(kDisplayCandidate) ? kCandidateIcon
                                                 : -1);
    // The unit records keep no marker byte: the marker stays hidden.
    SetIcon(m_marker, -1);
    return TRUE;
}

void CMapUnitInfoDIB::DrawParts(int x, int y, const RECT& clip)
{
    DrawPart(m_stateIcon, x + 2, y, clip);
    DrawPart(m_number, x + 16, y + 4, clip);
    DrawPart(m_troops, x, y + 20, clip);
    DrawPart(m_name, x, y + 31, clip);
    DrawPart(m_marker, x + 8 * m_nameWidth, y + 31, clip);
}

void CMapUnitInfoDIB::Advance(int frames)
{
    if (m_troops)
        m_troops->Advance(frames);
}

void CMapUnitInfoDIB::SetHighlight(BOOL on)
{
    SetColour(m_number, on ? kHighlightColour : kTextColour);
    SetColour(m_name, on ? kHighlightColour : kTextColour);
}
