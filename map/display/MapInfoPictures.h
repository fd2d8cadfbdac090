// The information pictures that float above facilities, barriers and units
// on the main map: a half-transparent box with the troops as a number, the
// name, one or two value bars and a few icons, filled from the display
// record. Highlighted, the texts change colour.
#pragma once

#include "framework/draw/DIB.h"

class CMapInfoBarDIB;
class CSprite;
class CVornMapData;
class CVornText;

class CMapInfoDIB : public CDIB {
    DECLARE_DYNAMIC(CMapInfoDIB)
public:
    // The box: half-transparent, drawn at half strength over the map.
    static constexpr DWORD kBoxFill = 0x80808000u;

    CMapInfoDIB();
    ~CMapInfoDIB() override;

    // The box, then the parts of the picture on it.
    void Draw(int x, int y, const RECT& clip) override;
    // Steps the blinking bars.
    virtual void Advance(int frames);
    // Fills the picture from the record; false when the box cannot be made.
    virtual BOOL Update(CVornMapData* record);
    virtual void SetHighlight(BOOL on);

protected:
    // Draws the parts over the box.
    virtual void DrawParts(int x, int y, const RECT& clip) = 0;
    static void DrawPart(CDIB* part, int x, int y, const RECT& clip);
    // A text of the picture (made on first use) set to the text in the
    // 16-pixel font, or the 12-pixel one for numbers.
    static void SetPartText(CVornText*& part, LPCSTR text, BOOL number, int colour);
    // An icon picture, or hidden for -1.
    static void SetIcon(CSprite*& part, int picture);
};

// Box 76 x 55 (95 x 55 with a state icon, 116 x 55 for the ward city):
// troops, name, durability and troops bars, state and ward icons.
class CMapBuildingInfoDIB : public CMapInfoDIB {
    DECLARE_DYNAMIC(CMapBuildingInfoDIB)
public:
    CMapBuildingInfoDIB() = default;
    ~CMapBuildingInfoDIB() override;

    void Advance(int frames) override;
    BOOL Update(CVornMapData* record) override;
    void SetHighlight(BOOL on) override;

    CVornText* m_number = nullptr;
    CVornText* m_name = nullptr;
    CMapInfoBarDIB* m_durability = nullptr;
    CMapInfoBarDIB* m_troops = nullptr;
    CSprite* m_stateIcon = nullptr;
    CSprite* m_wardIcon = nullptr;

protected:
    void DrawParts(int x, int y, const RECT& clip) override;
};

// Box 76 x 33: the barrier's durability bar and its name.
class CMapBarrierInfoDIB : public CMapInfoDIB {
    DECLARE_DYNAMIC(CMapBarrierInfoDIB)
public:
    CMapBarrierInfoDIB() = default;
    ~CMapBarrierInfoDIB() override;

    void Advance(int frames) override;
    BOOL Update(CVornMapData* record) override;
    void SetHighlight(BOOL on) override;

    CVornText* m_name = nullptr;
    CMapInfoBarDIB* m_bar = nullptr;

protected:
    void DrawParts(int x, int y, const RECT& clip) override;
};

// Box 76 x 47: troops, name, the troops bar, a state icon (engaged or marked
// as a candidate) and the marker icon after the name.
class CMapUnitInfoDIB : public CMapInfoDIB {
    DECLARE_DYNAMIC(CMapUnitInfoDIB)
public:
    CMapUnitInfoDIB() = default;
    ~CMapUnitInfoDIB() override;

    void Advance(int frames) override;
    BOOL Update(CVornMapData* record) override;
    void SetHighlight(BOOL on) override;

    CVornText* m_number = nullptr;
    CVornText* m_name = nullptr;
    CMapInfoBarDIB* m_troops = nullptr;
    CSprite* m_stateIcon = nullptr;
    CSprite* m_marker = nullptr;
    int m_nameWidth = 0; // half-width characters

protected:
    void DrawParts(int x, int y, const RECT& clip) override;
};
