// The pieces of a formation board: a cell of the 3 x 3 board, which shows
// its third of the formation's picture in one of three looks, and the marker
// of one officer standing on it, with his name and tactic. The sortie dialog
// lays them out and drags the markers; the unit panel shows a unit's members
// with the same markers, their standing tactics included.
#pragma once

#include <memory>

#include "ui/dialog/PlateCtrl.h"
#include "ui/font/VornText.h"

class CHeihouData;
class CJinkeiData;
class CPersonData;

// Board positions: cell n stands in row n / 3 (0 front) and column n % 3.
constexpr int kBoardColumns = 3;
constexpr int kBoardCells = 9;
constexpr int kBoardNoPosition = 9;

// Template kinds of the board's controls.
constexpr int kKindBoardMarker = 66; // "B"
constexpr int kKindBoardCell = 67; // "C"

class CShutsujinJinkeiBase : public CVornPlateCtrl {
    DECLARE_DYNAMIC(CShutsujinJinkeiBase)
public:
    static constexpr int kWidth = 144;
    static constexpr int kHeight = 88;
    // Looks: a plain cell, a member position, the drop target, hidden.
    enum State { kPlain = 0, kMember = 1, kDropTarget = 2, kHidden = 3 };

    CShutsujinJinkeiBase() = default;
    ~CShutsujinJinkeiBase() override;

    // The first of a formation's three board pictures; -1 for none.
    static int GetFirstPicture(int formationIndex);

    void Init();
    void Clear();
    // The cell's third of the formation's three pictures side by side; no
    // picture for formations 12 and 24 or one without pictures.
    void BuildPicture(int formationIndex, int cell);
    void Draw(int x, int y, const RECT& clip) override;

    int GetState() const { return m_state; }
    void SetState(int state) { m_state = state; }
    bool HasPicture() const { return m_picture != nullptr; }

private:
    int m_state = kHidden;
    std::unique_ptr<CPhasedSprite> m_picture;
};

class CShutsujinJinkeiKoma : public CVornPlateCtrl {
    DECLARE_DYNAMIC(CShutsujinJinkeiKoma)
public:
    static constexpr int kWidth = 120;
    static constexpr int kHeight = 80;
    static constexpr DWORD kPlateColour = 0x80804080u;
    static constexpr PictureId kMarkerPicture = 966;
    static constexpr PictureId kCommanderPicture = 967;
    // The cut top corners that answer no hit test.
    static constexpr int kCutHeight = 30;
    static constexpr int kCutWidth = 28;

    CShutsujinJinkeiKoma();
    ~CShutsujinJinkeiKoma() override;

    // Everything but the picture back to its start.
    void Reset();
    // Reset, then no picture (no officer).
    void Clear();
    void SetOfficer(CPersonData* officer, bool commander);
    void BuildPicture();
    BOOL HitTest(int x, int y) const override;
    void Draw(int x, int y, const RECT& clip) override;

    // The tactic the marker shows: the officer's own set tactic in
    // standing-tactic mode (none while he has no row in a field unit), else
    // the one chosen in the dialog (his mark word); null for none.
    CHeihouData* GetShownTactic() const;

    CPersonData* GetOfficer() const { return m_officer; }
    CJinkeiData* GetFormation() const { return m_formation; }
    void SetFormation(CJinkeiData* formation) { m_formation = formation; }
    bool IsCommander() const { return m_commander; }
    bool HasPicture() const { return m_picture != nullptr; }
    bool IsHighlighted() const { return m_dragging || m_hovered; }
    void SetStandingTacticMode(bool on) { m_standingTactics = on; }

    bool m_dragging = false;
    bool m_hovered = false;
    POINT m_grab {0, 0};
    LONG m_savedDepth = 0;
    int m_targetPosition = kBoardNoPosition;

private:
    void DrawName(int x, int y, const RECT& clip, const char* name, int length);
    void DrawTactic(int x, int y, const RECT& clip);

    CPersonData* m_officer = nullptr;
    CJinkeiData* m_formation = nullptr;
    bool m_commander = false;
    bool m_standingTactics = false;
    std::unique_ptr<CPhasedSprite> m_picture;
    CVornText m_text;
};

// The chosen tactic an officer's mark word holds (a typed id); null for none.
CHeihouData* GetMarkedTactic(const CPersonData* officer);
// The mark word's value for a tactic: its typed id, or -1 for none.
int MarkWordOfTactic(const CHeihouData* tactic);
