// The officer card: one person's name, small face and the radar chart of
// his four abilities with their labels, on a background whose second half
// shows an empty card.
#pragma once

#include "ui/dialog/RadarChartCtrl.h"
#include "ui/font/VornText.h"

class CGameData;

class CVornCardItemCtrl : public CSprite {
    DECLARE_DYNAMIC(CVornCardItemCtrl)
public:
    static constexpr int kWidth = 200;
    static constexpr int kHeight = 120;
    static constexpr int kLabelCount = 4; // leadership, politics, intelligence, war
    static constexpr PictureId kBackgroundPicture = 30; // two halves: a card, an empty card
    static constexpr PictureId kChartFramePicture = 31;
    static constexpr BlendMode kChartFrameBlend = 0x5102;
    static constexpr POINT kNameAt {8, 7};
    static constexpr SIZE kNameSize {64, 16};
    static constexpr POINT kFaceAt {7, 28};
    static constexpr POINT kChartAt {107, 43};
    static constexpr int kChartTemplate = 0;

    CVornCardItemCtrl() = default;
    ~CVornCardItemCtrl() override;

    void InitLayout();
    // Shows the record (a person; not owned) or, when it is not valid, an empty card.
    void SetGameObject(CGameData* record);
    void Draw(int x, int y, const RECT& clip) override;

    CGameData* GetGameObject() const { return m_pRecord; }
    const CVornText& GetName() const { return m_name; }
    const CDIB* GetFace() const { return m_pFace; }
    const CRadarChartCtrl& GetChart() const { return m_chart; }
    POINT GetLabelPosition(int label) const { return m_labelAt[label]; }

private:
    CVornText m_name;
    CVornText m_labels[kLabelCount];
    POINT m_labelAt[kLabelCount] {};
    CRadarChartCtrl m_chart;
    CGameData* m_pRecord = nullptr;
    CDIB* m_pFace = nullptr; // owned
};
