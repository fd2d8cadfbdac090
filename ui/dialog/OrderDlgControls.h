// Three small controls that the order dialogs place from their templates
// (and that the guidance dialog may share): a horizontal separator line, a
// picture button with five state pictures, and a two-state toggle button
// with a caption and an explanation of its own. Each builds its picture once
// into an owned sprite and rebuilds it on every set-up.
#pragma once

#include <memory>

#include "framework/draw/Sprite.h"
#include "ui/font/VornText.h"

// Template kinds (bits 16-23 of an entry's flags) of these controls.
constexpr int kKindOrderSeparator = 70;
constexpr int kKindOrderPictureButton = 71; // 71, 72: pictures 181, 182
constexpr int kKindOrderToggleButton = 73;

// A line 5 pixels high: whole copies of picture 185's top rows side by side,
// the rest blank.
class COrderDlgSeparator : public CSprite {
    DECLARE_DYNAMIC(COrderDlgSeparator)
public:
    static constexpr PictureId kPicture = 185;
    static constexpr int kHeight = 5;

    COrderDlgSeparator() = default;
    ~COrderDlgSeparator() override;

    // A negative width builds nothing.
    void SetWidth(int width);
    void Draw(int x, int y, const RECT& clip) override;

    const CSprite* GetLine() const { return m_pLine.get(); }

private:
    std::unique_ptr<CSprite> m_pLine;
};

// A button whose sheet holds its five state pictures side by side: normal,
// under the pointer, pressed, disabled, disabled under the pointer. The
// button is a quarter of the sheet wide (so a little wider than one state).
class COrderDlgCGButton : public CButtonSprite {
    DECLARE_DYNAMIC(COrderDlgCGButton)
public:
    static constexpr PictureId kFirstPicture = 181;
    static constexpr PictureId kSecondPicture = 182;
    static constexpr int kColumns = 5;
    // Button state bits.
    static constexpr int kHover = 1;
    static constexpr int kPressed = 2;
    static constexpr int kDisabled = 4;

    COrderDlgCGButton() = default;
    ~COrderDlgCGButton() override;

    void SetButtonPicture(PictureId picture);
    // The state picture's column for the button's state.
    int GetStateColumn() const;
    void Draw(int x, int y, const RECT& clip) override;

    const CPhasedSprite* GetStates() const { return m_pStates.get(); }

private:
    std::unique_ptr<CPhasedSprite> m_pStates;
};

// An 80 x 32 button that is on or off. The owning dialog sets the flag and
// redraws; an on toggle looks pressed in whatever the pointer does.
class COrderDlgToggleButton : public CButtonSprite {
    DECLARE_DYNAMIC(COrderDlgToggleButton)
public:
    static constexpr int kWidth = 80;
    static constexpr int kHeight = 32;
    static constexpr int kPhases = 3;
    static constexpr int kCapWidth = 20;
    static constexpr int kCaptionFont = 1;

    COrderDlgToggleButton() = default;
    ~COrderDlgToggleButton() override;

    // The three phases (on; off at rest; off under the pointer) from their
    // caps and middles.
    void Build();
    void SetCaption(LPCSTR text);
    void SetHintMessage(int message) { m_hintMessage = message; }
    int GetHintMessage() const { return m_hintMessage; }
    // The phase for the flag and the state.
    int GetPhase() const;
    void Draw(int x, int y, const RECT& clip) override;

    const CVornText& GetCaption() const { return m_caption; }
    const CPhasedSprite* GetPhases() const { return m_pPhases.get(); }

    BOOL m_on = FALSE;

private:
    std::unique_ptr<CPhasedSprite> m_pPhases;
    CVornText m_caption;
    int m_hintMessage = -1; // -1: the dialog's default explanation
};
