/*
 * Opens an officer order dialog in a fixed order: the base's controls, then the choices, then a
 * first preview that can already read those choices. Two undo helpers stand beside it. One keeps
 * work values by list position and writes them back in its destructor, the other keeps titles by
 * person and writes them back on request. The map thumbnail is one visual object, made on first
 * use, whose sprite is exchanged afterwards.
 */
#include "orders/base/OrderPersonDlg.h"

#include "framework/draw/MemDIB.h"
#include "framework/draw/VisualObject.h"
#include "game/display/DisplayRequests.h"
#include "map/view/MainmapView.h"
#include "world/records/ChiikiBuildingData.h"
#include "world/records/PersonData.h"

IMPLEMENT_DYNAMIC(COrderPersonDlg, COrderDlg)

// Scoped person list.

ScopedPersonList::~ScopedPersonList()
{
    // The index advances even past a member that is no valid person, since the words are matched
    // by position. After Forget the size is 0 and the loop ends at once.
    int i = 0;
    for (Position pos = GetHeadPosition(); pos && i < static_cast<int>(m_remembered.size()); ++i) {
        CGameData* member = GetNext(pos);
        if (auto* person = DowncastGameObject<CPersonData>(member))
            person->SetWorkValue(m_remembered[static_cast<size_t>(i)]);
    }
}

void ScopedPersonList::Assign(const CGameDataList& persons)
{
    // Words from an earlier Assign are dropped, not written back. The source must be another list,
    // because this one is emptied before reading.
    RemoveAll();
    m_remembered.clear();
    for (Position pos = persons.GetHeadPosition(); pos;) {
        CGameData* member = GetNext(pos);
        Add(member);
        m_remembered.push_back(member ? member->GetWorkValue() : 0);
    }
}

void ScopedPersonList::GetChanged(CGameDataList& changed) const
{
    changed.RemoveAll();
    int i = 0;
    // Remembered words 0, 1, 0 against present words 0, 0, 1 yield the second and third members.
    for (Position pos = GetHeadPosition(); pos && i < static_cast<int>(m_remembered.size()); ++i) {
        CGameData* member = GetNext(pos);
        auto* person = DowncastGameObject<CPersonData>(member);
        if (person && person->GetWorkValue() != m_remembered[static_cast<size_t>(i)])
            changed.Add(person);
    }
}

// Title snapshot.

void ShakuiSnapshot::Take(const CGameDataList& persons)
{
    m_titles.clear();
    for (CGameDataList::Position pos = persons.GetHeadPosition(); pos;)
        if (auto* person = DowncastGameObject<CPersonData>(CGameDataList::GetNext(pos)))
            m_titles.push_back({person, person->GetShakuiIndex()});
}

void ShakuiSnapshot::Restore()
{
    for (const Title& title : m_titles)
        if (IsGameObjectValid(title.person))
            title.person->SetShakui(title.shakui, true);
    // With the titles cleared, a second Restore changes nothing.
    m_titles.clear();
}

// Person-command dialog.

COrderPersonDlg::COrderPersonDlg(OrderDialogLayout* layout, DWORD unused, int commandIndex, int defaultExplanation)
    : COrderDlg(layout, unused, commandIndex, defaultExplanation, TRUE)
{
    // Called from a constructor, this runs the version known to this class, not an override in a
    // derived dialog.
    CreateStandardControls();
}

COrderPersonDlg::~COrderPersonDlg()
{
    // The thumbnail's object goes with the dialog's object list.
    if (m_hWnd)
        DestroyWindow();
    m_objectList.RemoveAll(TRUE);
}

int COrderPersonDlg::CreateControls()
{
    COrderDlg::CreateControls();
    SetupChoices();
    UpdatePreview(false);
    return 1;
}

CChiikiBuildingData* COrderPersonDlg::GetListBase(const CGameDataList& persons)
{
    if (persons.IsEmpty())
        return nullptr;
    auto* first = DowncastGameObject<CPersonData>(persons.GetHead());
    return first ? first->GetBase() : nullptr;
}

bool COrderPersonDlg::ShowMapThumbnail(CGameData* object, const RECT& rect, LONG depth)
{
    auto* view = DynamicDowncast<CMainmapView>(FindMainMapView());
    if (!view)
        return false;
    RECT mapRect {};
    view->GetObjectRect(mapRect, object, SIZE {rect.right - rect.left, rect.bottom - rect.top});
    // Every picture of that part of the map, none dimmed.
    return ShowThumbnailPicture(RenderMapSnapshot(view, mapRect, -1), rect, depth);
}

bool COrderPersonDlg::ShowThumbnailPicture(CMemDIB* picture, const RECT& rect, LONG depth)
{
    if (!picture)
        return false;
    auto* sprite = new CSprite;
    sprite->SetMemDIB(picture); // takes the picture's reference
    sprite->AddRef(); // the visual object's
    if (m_thumbnail) {
        CSprite::Release(m_thumbnail->DetachSprite());
        m_thumbnail->SetSprite(sprite);
        return true;
    }
    const RECT& origin = GetFrameOrigin();
    // The rectangle counts from the frame's corner: a rectangle at 104, 48 in a frame at 264, 236
    // puts the picture at 368, 284.
    m_thumbnail = AddVisualObject(sprite, origin.left + rect.left, origin.top + rect.top, depth, 0);
    if (!m_thumbnail)
        CSprite::Release(sprite);
    return m_thumbnail != nullptr;
}
