// A sub-command button: a text button with a picture of its own, one cell
// per button state, built from a left end, a tiled middle and a right end.
#pragma once

#include <memory>

#include "ui/dialog/TextBtn.h"

class CSubCommandBtn : public CVornTextBtn {
    DECLARE_DYNAMIC(CSubCommandBtn)
public:
    static constexpr PictureId kLeftEnds = 469;
    static constexpr PictureId kMiddles = 470;
    static constexpr PictureId kRightEnds = 471;
    static constexpr DWORD kFill = 0x80101010u;
    static constexpr int kLabelTop = 16;

    CSubCommandBtn() = default;
    ~CSubCommandBtn() override;

    void Create(LPCSTR text, int width, int height, int font);
    void Draw(int x, int y, const RECT& clip) override;

    const CPhasedSprite* GetButtonPicture() const { return m_pPicture.get(); }

private:
    void BuildPicture();

    std::unique_ptr<CPhasedSprite> m_pPicture;
};
