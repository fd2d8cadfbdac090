/*
 * Draws a map with coloured markers and keeps them in step with an array of owners. Create places
 * the pictures and then hands over to Update, which compares each city's colour with m_shown and
 * replaces only the objects that changed.
 */
#include "startup/CityOwnerMap.h"

#include "framework/draw/VisualObject.h"
#include "ui/dialog/VornDlg.h"

namespace {

// Each city's marker on the map picture.
constexpr POINT kMarkerOffsets[kOwnerMapCities] = {
    {386, 14}, {325, 34}, {263, 35}, {307, 59}, {305, 78}, {263, 88}, {225, 56}, {230, 94}, {364, 72}, {279, 106},
    {271, 128}, {344, 123}, {320, 121}, {263, 148}, {293, 165}, {224, 128}, {189, 139}, {139, 118}, {101, 129},
    {79, 102}, {89, 74}, {329, 167}, {317, 200}, {356, 185}, {387, 185}, {402, 215}, {305, 243}, {236, 152},
    {244, 171}, {230, 190}, {241, 216}, {269, 200}, {259, 257}, {218, 243}, {269, 287}, {221, 280}, {196, 168},
    {181, 209}, {161, 163}, {123, 184}, {97, 222}, {138, 234}, {111, 277}, {72, 268}, {186, 299}, {437, 284},
    {322, 5}, {65, 129}, {345, 291}, {87, 310}};
// City 45's marker offset counts from the main map's corner too: 437 - 344 and 284 - 214 put it at
// (93, 70) within the inset.
constexpr POINT kInsetOffset {344, 214};

} // namespace

bool CityOwnerMap::Create(CVornDlg* dialog, const int* owners, LONG x, LONG y, LONG depth, BOOL inset)
{
    if (!dialog || !owners)
        return false;
    m_dialog = dialog;
    m_x = x;
    m_y = y;
    m_depth = depth;
    m_inset = inset;
    if (m_map.SetPicture(kMapPicture))
        dialog->AddVisualObject(&m_map, x, y, depth, 0);
    if (inset && m_insetMap.SetPicture(kInsetPicture))
        dialog->AddVisualObject(&m_insetMap, x + kInsetOffset.x, y + kInsetOffset.y, depth, 0);
    for (int k = 0; k < kOwnerMapCities; ++k) {
        m_markerReady[k] = m_markers[k].SetPicture(kFirstMarker + static_cast<PictureId>(k)) != FALSE;
        // The array starts as zeros, and 0 is a real owner; without -1 here Update would take the
        // cities of owner 0 as already drawn and skip them.
        m_shown[k] = -1;
    }
    Update(owners);
    return true;
}

POINT CityOwnerMap::GetMarkerPoint(int c) const
{
    return {m_x + kMarkerOffsets[c].x, m_y + kMarkerOffsets[c].y};
}

void CityOwnerMap::Update(const int* owners)
{
    if (!m_dialog || !owners)
        return;
    m_dialog->LockUpdate();
    CVisualObjectList* list = m_dialog->GetObjectList();
    for (int c = 0; c < kOwnerMapCities; ++c) {
        const int owner = owners[c];
        const bool shown = owner >= 0 && owner < kOwnerMapCities && (c != kInsetCity || m_inset);
        // An owner of 255 becomes -1, as does city 45 without the inset, so a change between two
        // hidden states redraws nothing.
        const int colour = shown ? owner : -1;
        if (colour == m_shown[c])
            continue;
        if (m_objects[c]) {
            m_objects[c]->Invalidate();
            list->Remove(m_objects[c], TRUE);
            m_objects[c] = nullptr;
        }
        m_shown[c] = colour;
        if (!shown || !m_markerReady[owner])
            continue;
        const POINT at = GetMarkerPoint(c);
        // The sprite is chosen by owner, not by city, so the cities of one owner share it; one
        // depth step keeps it apart from the map.
        m_objects[c] = m_dialog->AddVisualObject(&m_markers[owner], at.x, at.y, m_depth + 1, 0);
    }
    m_dialog->UnlockUpdate();
}
