// The change of season over the main map: a flash over the screen, then the
// new season's picture and name in the map's corner pulsing three times
// between the plain picture and two brighter copies, while the map switches
// to the season's land colours and keeps animating behind the dialog.
#pragma once

#include "map/anime/SlideShowDlg.h"

class CMainmapView;
class CSprite;
class CVornText;

// One step of the season picture's pulse: code 16 the plain picture, code 8
// tinted copy (value); the delay until the next step in milliseconds.
struct SeasonPulseStep {
    int code;
    int delay;
    int value;
};
constexpr int kSeasonPulseSteps = 13;
extern const SeasonPulseStep kSeasonPulse[kSeasonPulseSteps];

// What differs by season 0..3: the picture, the name's outline colour, and
// the brightness of the first tinted copy and the step to the next (percent).
struct SeasonLook {
    int picture;
    int outline;
    int tintBase;
    int tintStep;
};
const SeasonLook& GetSeasonLook(int season);

// Every channel of every colour of the bitmap's table with its low three
// bits cleared, scaled to percent and held within 0..255.
void TintPaletteColours(CMemDIB& bitmap, int percent);

class CSeasonChangeAnimeDlg : public CSlideShowDlg {
    DECLARE_DYNAMIC(CSeasonChangeAnimeDlg)
public:
    static constexpr int kTemplateId = 1821;
    static constexpr int kLabelControl = 1159;
    static constexpr int kShowIndex = 4;
    static constexpr int kPulseIndex = 9;
    static constexpr int kTintCopies = 3;
    static constexpr POINT kPicturePlace {26, 31};
    static constexpr POINT kLabelPlace {32, 38};
    static constexpr LONG kLabelDepth = 4;

    // A season outside 0..3 is taken as 0.
    CSeasonChangeAnimeDlg(CMainmapView& view, int season);
    ~CSeasonChangeAnimeDlg() override;

    int CreateControls() override;
    void Refresh() override;
    void OnDestroy() override;
    CDIB* GetControlPicture(int id) override;

    // What tests look at: 0..kTintCopies - 1 the copies, kTintCopies the
    // plain picture, kTintCopies + 1 the label.
    const CVisualObject* GetSeasonObject(int which) const;
    const CSprite* GetTintSprite(int copy) const { return copy >= 0 && copy < kTintCopies ? m_tints[copy] : nullptr; }
    int GetSeason() const { return m_season; }
    int GetPulseStep() const { return m_pulseStep; }
    BOOL HasSwitchedSeason() const { return m_switched; }

private:
    void RunPulseStep(const SeasonPulseStep& step);
    CVisualObject* AddHidden(CDIB* drawable, POINT place, LONG depth);

    CMainmapView& m_view;
    int m_season = 0;
    CVornText* m_label = nullptr;
    CSprite* m_picture = nullptr;
    CSprite* m_tints[kTintCopies] = {};
    CVisualObject* m_labelObject = nullptr;
    CVisualObject* m_pictureObject = nullptr;
    CVisualObject* m_tintObjects[kTintCopies] = {};
    BOOL m_switched = FALSE;
    BOOL m_shownStepRan = FALSE;
    int m_pulseStep = 0;
};

// Runs the change of season over the view, modally.
void RunSeasonChangeDialog(CMainmapView& view, int season);
