/*
 * Draws one person's card from parts prepared beforehand: InitLayout fixes the card's size and its
 * labels, SetGameObject turns a record into name, chart and face, and Draw puts them together.
 * InitLayout has to run before Draw, which tests the size against the clip and places the labels
 * by the positions stored there.
 */
#include "ui/dialog/CardItemCtrl.h"

#include "framework/draw/PictureCache.h"
#include "ui/dialog/PartsBitmapBuilder.h"
#include "ui/dialog/PhasedSprites.h"
#include "world/records/PersonData.h"

IMPLEMENT_DYNAMIC(CVornCardItemCtrl, CSprite)

namespace {

constexpr WORD kCardFont = 1;

struct Label {
    const char* text;
    POINT at;
    int colour;
};
const Label kLabels[CVornCardItemCtrl::kLabelCount] = {
    {"統率", {116, 27}, 6},
    {"政治", {162, 60}, 25},
    {"智力", {116, 94}, 4},
    {"武力", {76, 60}, 2},
};

} // namespace

CVornCardItemCtrl::~CVornCardItemCtrl()
{
    CSprite::Release(m_pFace);
}

void CVornCardItemCtrl::InitLayout()
{
    m_width = kWidth;
    m_height = kHeight;
    for (int i = 0; i < kLabelCount; ++i) {
        m_labels[i].Setup(kLabels[i].text, kLabels[i].colour, 0, 0, kCardFont);
        m_labelAt[i] = kLabels[i].at;
    }
}

void CVornCardItemCtrl::SetGameObject(CGameData* record)
{
    // The old face is owned here, so it is released first; the null keeps the early return for a
    // record that is no person from leaving a pointer to a released picture.
    CSprite::Release(m_pFace);
    m_pFace = nullptr;
    m_pRecord = record;
    const CPersonData* person = DowncastGameObject<CPersonData>(record);
    if (!person) {
        m_name.SetText("", kNameSize.cx, kNameSize.cy, -1, kCardFont, kAlignTextCentre);
        return;
    }
    m_name.SetText(person->GetFullName(), kNameSize.cx, kNameSize.cy, -1, kCardFont, kAlignTextCentre);
    m_chart.SetFromPerson(person, kChartTemplate);
    m_pFace = NewSmallFaceDrawable(person->GetFaceNumber(), 0);
}

void CVornCardItemCtrl::Draw(int x, int y, const RECT& clip)
{
    if (IsHidden() || !RectMeetsClip(x, y, m_width, m_height, clip))
        return;
    // Asked at each drawing, so a record that has become invalid since SetGameObject shows the
    // empty half (1) with nothing drawn on it.
    const bool valid = IsGameObjectValid(m_pRecord);
    CPhasedSprite background;
    if (LoadPhasedSprite(&background, kBackgroundPicture, 1, 2, 0, valid ? 0 : 1))
        background.Draw(x, y, clip);
    if (!valid)
        return;
    m_name.Draw(x + kNameAt.x, y + kNameAt.y, clip);
    if (m_pFace)
        m_pFace->Draw(x + kFaceAt.x, y + kFaceAt.y, clip);
    for (int i = 0; i < kLabelCount; ++i)
        m_labels[i].Draw(x + m_labelAt[i].x, y + m_labelAt[i].y, clip);
    m_chart.Draw(x + kChartAt.x, y + kChartAt.y, clip);
    // Drawn after the chart at the same position, so that the frame lies over it.
    DrawPictureAt(kChartFramePicture, x + kChartAt.x, y + kChartAt.y, clip, kChartFrameBlend);
}
