#include "game/ending/PreEndingDlg.h"

#include "game/ending/OfficerSpeech.h"
#include "ui/message/MessageText.h"
#include "world/records/ForceData.h"
#include "world/records/PersonData.h"
#include "world/store/WorldStore.h"

namespace {

constexpr DWORD kRulerAloneSpeech = 7578;
constexpr DWORD kRulerAndForceSpeech = 7579;
constexpr int kNoSound = 170;

} // namespace

void CPreEndingDlg::ShowFramedPicture(PictureId picture)
{
    LockUpdate();
    m_frameSprite.SetPicture(kCaptionFramePicture);
    AddVisualObject(&m_frameSprite, 240, 176, 5, kCaptionLayer);
    // At equal depth the later object lies in front: the picture over its frame.
    m_pictureSprite.SetPicture(picture);
    AddVisualObject(&m_pictureSprite, 256, 192, 5, kCaptionLayer);
    UnlockUpdate();
}

int CPreEndingDlg::CountMarkedForces()
{
    int count = 0;
    for (int i = 0; i < kForceCount; ++i) {
        const CForceData* force = GetForceByIndex(i);
        if (IsGameObjectValid(force) && force->IsForceMarked())
            ++count;
    }
    return count;
}

void CPreEndingDlg::EndTextPages()
{
    m_bMorePages = 0;
    m_nState = kStateWaitForPages;
}

int CPreEndingDlg::ShowRulerSpeech()
{
    int next;
    if (m_nOfficerCount >= 5) {
        m_strText = GetMessageText(kRulerAndForceSpeech, 2, m_pRuler, m_pForce);
        next = 2;
    } else {
        m_strText = GetMessageText(kRulerAloneSpeech, 1, m_pRuler);
        next = 3;
    }
    IOfficerSpeech* speech = GetOfficerSpeech();
    const int result = speech ? speech->ShowOfficerMessage(m_strText, m_pRuler, kNoSound, 0, 1) : 0;
    m_nState = next;
    return result;
}
