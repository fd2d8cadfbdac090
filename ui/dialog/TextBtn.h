// The game's text buttons. A text button draws its picture (four frames:
// normal, highlighted, down, disabled) or the framework's fill, then its
// label in the text, shadow and outline colours of its state, shifted by the
// pressed offset while it is down. The parts button builds its background
// from a left, a middle and a right picture; the second-label button shows
// one more text.
#pragma once

#include "framework/draw/TextBtn.h"

class CVornText;

class CVornTextBtn : public CTextBtn {
    DECLARE_DYNAMIC(CVornTextBtn)
public:
    static constexpr int kStateCount = 8;
    static constexpr DWORD kDefaultFrameMap = 0x33332210;
    static constexpr int kDefaultFrameCount = 4;
    static constexpr LONG kNoOverride = static_cast<LONG>(0x80000000u);
    // Button flag bits (the look of the control).
    static constexpr int kFlagHighlight = 1;
    static constexpr int kFlagDown = 2;
    static constexpr int kFlagDisabled = 4;
    static constexpr int kFlagSecondHighlight = 8;

    CVornTextBtn();
    ~CVornTextBtn() override;

    // The label is a CVornText laid out with (text, colour, 0, 0, font).
    CTextBase* CreateTextSprite(LPCSTR text, int colour, int font) override;
    // The button's slots after the sprite's.
    virtual BOOL HitTestButton(int x, int y) const;
    // 0..7: highlighted 1 + down 2 + disabled 4.
    virtual int GetEightWayState() const;
    // 0 normal, 1 highlighted, 2 down, 3 disabled, 4 disabled and highlighted.
    virtual int GetFiveWayState() const;
    // Binds the sprite to the button's picture (one row of frame-count
    // frames) at the current state's frame, with the button's blend; false
    // without a picture.
    virtual BOOL SetupPicture(CPhasedSprite* sprite) const;
    virtual int GetCurrentFrame() const;
    virtual int GetButtonFrameCount() const { return m_frameCount; }

    // A colour of 0 or more becomes the text colour of every state; the
    // button takes the size; the label is made in the font over the fill colour.
    void SetTextSized(LPCSTR text, int width, int height, int colour, int font, DWORD fill);
    void SetText(LPCSTR text, int colour, int font, DWORD fill);
    void SetStateColors(const int (&colours)[kStateCount]);
    void SetOutlineColors(const int (&colours)[kStateCount]);
    // Records of five colours A..E fill the states with A, B, C, C, D, E, D, E.
    void SetColorRecord(const int (&record)[5]);
    void SetShadowRecord(const int (&record)[5]);
    void SetOutlineRecord(const int (&record)[5]);
    void SetAllShadowColors(int colour);
    void SetAllOutlineColors(int colour);
    void SetFrameInfo(int frameCount, DWORD frameMap);
    // enabled 1: the explanation shown while enabled; 0: while disabled.
    void SetExplanationId(int message, BOOL enabled);
    int GetExplanationId() const;
    void SetPressedOffset(int x, int y) { m_pressedOffset = {x, y}; }
    void SetLabelPosition(LONG x, LONG y) { m_labelPosition = {x, y}; }

    // A picture bound to the button (CDIB::SetPicture) sets its size to one frame.
    void OnChanged() override;
    void Draw(int x, int y, const RECT& clip) override;
    BOOL HitTest(int x, int y) const override { return HitTestButton(x, y); }

    int m_explanationId[2] = {-1, -1}; // enabled, disabled
    int m_textColours[kStateCount];
    int m_shadowColours[kStateCount];
    int m_outlineColours[kStateCount];
    POINT m_pressedOffset {2, 2};
    POINT m_labelPosition {kNoOverride, kNoOverride};
    int m_frameCount = kDefaultFrameCount;
    DWORD m_frameMap = kDefaultFrameMap;

protected:
    // The label's place for a button at (x, y): the override, else the
    // framework's place less 1; shifted while down.
    POINT LabelPlace(int x, int y) const;
    bool IsPressedLook() const;
    // Draws the label in the state's colours (a disabled button's style word is put back after).
    void DrawLabel(CTextBase* label, int x, int y, const RECT& clip);

    mutable CPhasedSprite* m_pFrames = nullptr; // owned: the picture's frames
};

class CVornText2Btn : public CVornTextBtn {
    DECLARE_DYNAMIC(CVornText2Btn)
public:
    CVornText2Btn() = default;
    ~CVornText2Btn() override;

    // Replaces the second label (none for a null text) at an offset from the button.
    void SetSecondLabel(int x, int y, LPCSTR text, int colour, int font);
    void Draw(int x, int y, const RECT& clip) override;

    CVornText* m_pSecondLabel = nullptr; // owned
    POINT m_secondOffset {0, 0};
};

// One row of the parts-style table.
struct PartsButtonStyle {
    PictureId left, middle, right;
    int textX, textY;
    int font; // the label's font
    int reserved; // width kept free of the label
    int pressedX, pressedY;
};
constexpr int kPartsStyleCount = 16;
extern const PartsButtonStyle kPartsButtonStyles[kPartsStyleCount];

// The size of a parts button of the style for a text (n its length in
// bytes); false (size untouched) for a style without a size.
bool GetPartsButtonSize(LPCSTR text, int style, SIZE* size);

class CVornTextPartsBtn : public CVornTextBtn {
    DECLARE_DYNAMIC(CVornTextPartsBtn)
public:
    static constexpr int kExtraParts = 3;

    CVornTextPartsBtn() = default;
    ~CVornTextPartsBtn() override;

    // Label, size, pictures, offsets and pressed offset from a row of the table.
    void SetupFromTable(LPCSTR text, int width, int height, int colour, int style);
    // The same with the row's values but explicit pictures (font 1).
    void Setup(LPCSTR text, int width, int height, PictureId left, PictureId middle, PictureId right);
    // An extra drawable (owned from now on) at an offset; index 0..2.
    void SetPart(int index, CDIB* drawable, int x, int y);

    BOOL SetupPicture(CPhasedSprite* sprite) const override;
    BOOL HitTestButton(int x, int y) const override;
    void Draw(int x, int y, const RECT& clip) override;

    CPhasedSprite* m_pBackground = nullptr; // owned
    PictureId m_parts[3] = {kNoPicture, kNoPicture, kNoPicture};
    int m_textX = 0;
    int m_textY = 0;
    int m_reserved = 0;
    struct ExtraPart {
        CDIB* drawable = nullptr;
        POINT offset {0, 0};
    };
    ExtraPart m_extra[kExtraParts];

private:
    void BuildBackground();
    void DeleteExtraParts();
};
